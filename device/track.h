// A walk for the location replay: a polyline of latitude/longitude points
// (with altitude), read from GPX or from a JSON list of points. Parsing is
// strict about structure and numbers and reports the first fault with its
// line (GPX) or point index (JSON); a track always has at least one point.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace device {

struct TrackPoint {
  double latitude = 0;
  double longitude = 0;
  double altitude = 0;
};

class Track {
 public:
  Track() = default;
  explicit Track(std::vector<TrackPoint> points);

  // GPX 1.0/1.1: the <trkpt> of every track in document order; without
  // any, the <rtept>; without those, the <wpt>. <ele> gives the altitude.
  static engine::Result<Track> FromGpx(std::string_view text);
  // [{"lat": .., "lon": .., "alt": ..}, ...] or {"points": [...]}; "alt"
  // (or "ele") is optional.
  static engine::Result<Track> FromJson(std::string_view text);
  // GPX when the text starts with '<', JSON otherwise.
  // A text that is no track fails with "invalid-argument", saying where.
  static engine::Result<Track> Parse(std::string_view text);
  // "not-found" for a file that cannot be read; messages name the file.
  static engine::Result<Track> Load(const std::filesystem::path& path);

  const std::vector<TrackPoint>& Points() const { return points_; }
  bool Empty() const { return points_.empty(); }
  double LengthMeters() const { return cumulative_.empty() ? 0 : cumulative_.back(); }
  // The point `meters` along the polyline, clamped to its ends.
  TrackPoint At(double meters) const;

 private:
  std::vector<TrackPoint> points_;
  std::vector<double> cumulative_;  // metres from the first point to each point
};

}  // namespace device
