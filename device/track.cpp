/*
 * Turns GPX or JSON text into a polyline and finds the point at a given distance along it. Load
 * reads a file and calls Parse, which picks the reader from the first character. GpxReader goes
 * through the text once, keeping a stack of open elements and one list for each kind of point; the
 * JSON reader walks a parsed value. Both build their result with the Track constructor, which adds
 * up the distances that At later searches. Bad input comes back as an error in the Result, and the
 * first fault ends the read.
 */
#include "device/track.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "device/geo_distance.h"

namespace device {
namespace {

constexpr std::uintmax_t kMaxTrackFileBytes = 32u << 20;

engine::Error Invalid(std::string message) {
  return engine::Error(engine::ErrorKind::kInvalidArgument, std::move(message));
}

// The result is a view into the caller's text, not a copy. The casts matter because isspace is
// undefined for a negative char, such as a UTF-8 byte where char is signed.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Locale-independent: "33.5", "-7.6", "+1e2"; nothing else around the number.
std::optional<double> ParseNumber(std::string_view s) {
  s = Trim(s);
  // from_chars accepts a leading minus but not a plus.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The end check refuses leftovers such as "12m". from_chars also reads "inf" and "nan", which
  // isfinite turns away.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool InRange(double lat, double lon) {
  return lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180;
}

// Drops a namespace prefix, so "gpx:trkpt" and "trkpt" are treated alike.
std::string_view LocalName(std::string_view name) {
  auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
         c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

// A minimal XML reader: elements, attributes, text, comments, CDATA,
// processing instructions and a DOCTYPE without internal subset. Enough to
// read GPX from any exporter; anything malformed stops it with the line.
class GpxReader {
 public:
  // Keeps only a view, so the text must outlive the reader. The parse state is never reset: use
  // one reader for one Read().
  explicit GpxReader(std::string_view text) : text_(text) {}

  engine::Result<Track> Read() {
    Track track;
    if (!ReadDocument(track)) return error_;
    return track;
  }

 private:
  // False, with error_ set, when the text is no GPX track.
  bool ReadDocument(Track& out) {
    // Each round takes the text up to the next '<' and then one piece of markup, which moves pos_
    // past itself or fails.
    while (pos_ < text_.size()) {
      size_t lt = text_.find('<', pos_);
      if (lt == std::string_view::npos) {
        // White space may follow the root element. Text left over inside an open element gets past
        // this test and is reported below as an element that is never closed.
        if (!Trim(text_.substr(pos_)).empty() && stack_.empty())
          return Bad("text after the end of the document");
        AddText(text_.substr(pos_));
        pos_ = text_.size();
        break;
      }
      AddText(text_.substr(pos_, lt - pos_));
      Advance(lt);
      if (!ReadMarkup()) return false;
    }
    if (!stack_.empty()) return Bad("<" + stack_.back() + "> is never closed");
    if (!seen_root_) return Bad("no GPX element");
    // The lists are not merged: a file with 500 track points and 2 waypoints gives a track of 500
    // points.
    const auto& points = !trkpt_.empty() ? trkpt_ : !rtept_.empty() ? rtept_ : wpt_;
    if (points.empty()) {
      error_ = Invalid("GPX: no <trkpt>, <rtept> or <wpt> points");
      return false;
    }
    out = Track(points);
    return true;
  }

  // Returns false in every case, so a caller can fail with "return Bad(...)".
  bool Bad(const std::string& what) {
    error_ = Invalid("GPX line " + std::to_string(line_) + ": " + what);
    return false;
  }

  // Moves forward and counts the newlines passed, which keeps line_ right for messages. Code that
  // changes pos_ directly must step over characters that cannot be newlines, or count them itself
  // as SkipSpace does. `to` must not lie before pos_.
  void Advance(size_t to) {
    line_ += std::count(text_.begin() + pos_, text_.begin() + to, '\n');
    pos_ = to;
  }

  bool Starts(std::string_view prefix) const { return text_.substr(pos_).starts_with(prefix); }

  bool SkipPast(std::string_view end, const char* what) {
    size_t at = text_.find(end, pos_);
    if (at == std::string_view::npos) return Bad(std::string("unterminated ") + what);
    Advance(at + end.size());
    return true;
  }

  // Only text inside a point's elevation is kept. It is appended because a comment or CDATA
  // section can split it: "12<!-- x -->3" is collected as "123".
  void AddText(std::string_view text) {
    if (in_ele_) ele_text_ += text;
  }

  bool ReadMarkup() {
    // The order matters: comments and CDATA sections also begin with "<!", so they must be tested
    // before the general declaration.
    if (Starts("<?")) return SkipPast("?>", "processing instruction");
    if (Starts("<!--")) return SkipPast("-->", "comment");
    if (Starts("<![CDATA[")) {
      size_t start = pos_ + 9;
      size_t at = text_.find("]]>", start);
      if (at == std::string_view::npos) return Bad("unterminated CDATA section");
      AddText(text_.substr(start, at - start));
      Advance(at + 3);
      return true;
    }
    if (Starts("<!")) {
      if (seen_root_) return Bad("declaration inside the document");
      size_t gt = text_.find('>', pos_);
      // A '[' before the first '>' opens an internal subset. Its own declarations contain '>', so
      // skipping to the first one would stop in the middle.
      size_t bracket = text_.find('[', pos_);
      if (bracket != std::string_view::npos && (gt == std::string_view::npos || bracket < gt))
        return Bad("DOCTYPE with an internal subset is not supported");
      return SkipPast(">", "declaration");
    }
    if (Starts("</")) return ReadEndTag();
    return ReadStartTag();
  }

  bool ReadName(std::string& name) {
    size_t start = pos_;
    while (pos_ < text_.size() && IsNameChar(text_[pos_])) ++pos_;
    name.assign(text_.substr(start, pos_ - start));
    return !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0])) && name[0] != '-' &&
           name[0] != '.';
  }

  void SkipSpace() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) {
      if (text_[pos_] == '\n') ++line_;
      ++pos_;
    }
  }

  bool ReadEndTag() {
    pos_ += 2;
    std::string name;
    if (!ReadName(name)) return Bad("bad end tag");
    SkipSpace();
    if (pos_ >= text_.size() || text_[pos_] != '>')
      return Bad("end tag </" + name + "> not closed");
    ++pos_;
    if (stack_.empty()) return Bad("</" + name + "> without a start tag");
    if (stack_.back() != name) return Bad("</" + name + "> closes <" + stack_.back() + ">");
    // Popped before Closed runs, so Closed sees the same stack depth as Opened did for this
    // element. ReadStartTag keeps to this too: it pushes after Opened, and does not push a
    // self-closing element at all.
    stack_.pop_back();
    return Closed(name);
  }

  bool ReadStartTag() {
    ++pos_;
    std::string name;
    if (!ReadName(name)) return Bad("bad start tag");
    std::map<std::string, std::string> attributes;
    for (;;) {
      SkipSpace();
      if (pos_ >= text_.size()) return Bad("<" + name + "> not closed");
      char c = text_[pos_];
      if (c == '>' || (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '>')) {
        bool self_closing = c == '/';
        pos_ += self_closing ? 2 : 1;
        if (!Opened(name, attributes)) return false;
        if (self_closing) return Closed(name);
        stack_.push_back(name);
        return true;
      }
      std::string attr;
      if (!ReadName(attr)) return Bad("bad attribute in <" + name + ">");
      SkipSpace();
      if (pos_ >= text_.size() || text_[pos_] != '=')
        return Bad("attribute " + attr + " has no value");
      ++pos_;
      SkipSpace();
      if (pos_ >= text_.size() || (text_[pos_] != '"' && text_[pos_] != '\''))
        return Bad("attribute " + attr + " is not quoted");
      char quote = text_[pos_];
      size_t end = text_.find(quote, pos_ + 1);
      if (end == std::string_view::npos) return Bad("attribute " + attr + " is not closed");
      std::string_view value = text_.substr(pos_ + 1, end - pos_ - 1);
      if (value.find('<') != std::string_view::npos) return Bad("'<' in attribute " + attr);
      if (!attributes.emplace(attr, std::string(value)).second)
        return Bad("attribute " + attr + " given twice");
      Advance(end + 1);
    }
  }

  // Runs before the element is on the stack, so stack_ holds just its ancestors. An empty stack
  // once the root has been seen therefore means a second root.
  bool Opened(const std::string& name, const std::map<std::string, std::string>& attributes) {
    std::string_view local = LocalName(name);
    if (!seen_root_) {
      if (local != "gpx") return Bad("not a GPX document (root is <" + name + ">)");
      seen_root_ = true;
      return true;
    }
    if (stack_.empty()) return Bad("a second root element <" + name + ">");
    if (local == "trkpt" || local == "rtept" || local == "wpt") {
      // There is one slot for the point being read, so points cannot nest.
      if (point_) return Bad("<" + name + "> inside another point");
      auto lat = attributes.find("lat");
      auto lon = attributes.find("lon");
      if (lat == attributes.end() || lon == attributes.end())
        return Bad("<" + name + "> needs lat and lon");
      auto la = ParseNumber(lat->second);
      auto lo = ParseNumber(lon->second);
      if (!la) return Bad("bad latitude \"" + lat->second + "\"");
      if (!lo) return Bad("bad longitude \"" + lon->second + "\"");
      if (!InRange(*la, *lo)) return Bad("coordinates out of range");
      point_ = TrackPoint{*la, *lo, 0};
      // Depth is the number of ancestors. For gpx/trk/trkseg/trkpt it is 3; an <ele> directly
      // inside the point sees a stack of 4 and is read, while one nested deeper, say in
      // <extensions>, sees 5 and is ignored.
      point_depth_ = stack_.size();
      point_kind_ = std::string(local);
      return true;
    }
    if (local == "ele" && point_ && stack_.size() == point_depth_ + 1) {
      in_ele_ = true;
      ele_text_.clear();
    }
    return true;
  }

  bool Closed(const std::string& name) {
    std::string_view local = LocalName(name);
    if (in_ele_ && local == "ele") {
      in_ele_ = false;
      // An empty <ele/> also ends up here and fails, since no number can be read from it.
      auto ele = ParseNumber(ele_text_);
      if (!ele) return Bad("bad elevation \"" + std::string(Trim(ele_text_)) + "\"");
      point_->altitude = *ele;
      return true;
    }
    // The point is stored when its own element closes, by which time a child <ele> has set the
    // altitude.
    if (point_ && stack_.size() == point_depth_ && local == point_kind_) {
      auto& list = point_kind_ == "trkpt" ? trkpt_ : point_kind_ == "rtept" ? rtept_ : wpt_;
      list.push_back(*point_);
      point_.reset();
    }
    return true;
  }

  std::string_view text_;
  size_t pos_ = 0;
  long line_ = 1;
  engine::Error error_;
  std::vector<std::string> stack_;
  bool seen_root_ = false;
  std::optional<TrackPoint> point_;
  size_t point_depth_ = 0;
  std::string point_kind_;
  bool in_ele_ = false;
  std::string ele_text_;
  std::vector<TrackPoint> trkpt_, rtept_, wpt_;
};

}  // namespace

Track::Track(std::vector<TrackPoint> points) : points_(std::move(points)) {
  // cumulative_ has one entry for each point, starting at 0: legs of 100 m and 50 m give 0, 100,
  // 150. The loop reads points_, because the parameter has been moved from.
  cumulative_.reserve(points_.size());
  double total = 0;
  for (size_t i = 0; i < points_.size(); ++i) {
    if (i > 0)
      total += GeoDistance::Meters(points_[i - 1].latitude, points_[i - 1].longitude,
                                   points_[i].latitude, points_[i].longitude);
    cumulative_.push_back(total);
  }
}

TrackPoint Track::At(double meters) const {
  if (points_.empty()) return {};
  if (meters <= 0 || points_.size() == 1) return points_.front();
  if (meters >= cumulative_.back()) return points_.back();
  // Finds the first point beyond the distance, which ends the segment wanted. With 0, 100, 150 and
  // meters = 120, i is 2 and t is (120 - 100) / 50 = 0.4. The early returns above leave distances
  // strictly between the ends, so both i - 1 and i are valid indexes.
  auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), meters);
  size_t i = static_cast<size_t>(it - cumulative_.begin());  // segment i-1 .. i
  const TrackPoint& a = points_[i - 1];
  const TrackPoint& b = points_[i];
  double span = cumulative_[i] - cumulative_[i - 1];
  double t = span > 0 ? (meters - cumulative_[i - 1]) / span : 1;
  TrackPoint p;
  GeoDistance::Interpolate(a.latitude, a.longitude, b.latitude, b.longitude, t, p.latitude,
                           p.longitude);
  p.altitude = a.altitude + (b.altitude - a.altitude) * t;
  return p;
}

engine::Result<Track> Track::FromGpx(std::string_view text) {
  return GpxReader(text).Read();
}

engine::Result<Track> Track::FromJson(std::string_view text) {
  // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
  auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (json.is_discarded()) return Invalid("JSON track: not valid JSON");
  const nlohmann::json* list = &json;
  if (json.is_object()) {
    auto it = json.find("points");
    if (it == json.end()) return Invalid("JSON track: an object needs a \"points\" list");
    list = &*it;
  }
  if (!list->is_array()) return Invalid("JSON track: expected a list of points");
  std::vector<TrackPoint> points;
  for (size_t i = 0; i < list->size(); ++i) {
    const auto& item = (*list)[i];
    auto where = "JSON track point " + std::to_string(i) + ": ";
    if (!item.is_object() || !item.contains("lat") || !item.contains("lon") ||
        !item["lat"].is_number() || !item["lon"].is_number())
      return Invalid(where + "needs numeric \"lat\" and \"lon\"");
    TrackPoint p{item["lat"].get<double>(), item["lon"].get<double>(), 0};
    if (!InRange(p.latitude, p.longitude)) return Invalid(where + "coordinates out of range");
    // Both keys are checked, and "ele" comes last, so it wins when a point has both. A key that is
    // present but not a number, null included, is an error.
    for (const char* key : {"alt", "ele"}) {
      if (!item.contains(key)) continue;
      if (!item[key].is_number()) return Invalid(where + "\"" + key + "\" is not a number");
      p.altitude = item[key].get<double>();
    }
    points.push_back(p);
  }
  if (points.empty()) return Invalid("JSON track: no points");
  return Track(std::move(points));
}

engine::Result<Track> Track::Parse(std::string_view text) {
  std::string_view body = Trim(text);
  // Skips a UTF-8 byte order mark. It does not count as white space, so the text behind it has to
  // be trimmed again.
  if (body.starts_with("\xEF\xBB\xBF")) body = Trim(body.substr(3));
  if (body.starts_with("<")) return FromGpx(body);
  return FromJson(body);
}

engine::Result<Track> Track::Load(const std::filesystem::path& path) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec)
    return engine::Error(engine::ErrorKind::kNotFound, "Cannot read the track " + path.string());
  if (size > kMaxTrackFileBytes) return Invalid("The track " + path.string() + " is too large");
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  // Streaming an empty buffer would set the fail bit on content, so an empty file is skipped here
  // and reaches Parse as empty text, which fails as invalid JSON.
  if (in.is_open() && size > 0) content << in.rdbuf();
  if (!in.is_open() || in.bad())
    return engine::Error(engine::ErrorKind::kUnavailable, "Cannot read the track " + path.string());
  auto track = Parse(content.str());
  if (!track.ok())
    return engine::Error(track.error().Kind(), path.string() + ": " + track.Message());
  return track;
}

}  // namespace device
