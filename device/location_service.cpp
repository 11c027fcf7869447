#include "device/location_service.h"

#include <algorithm>
#include <limits>
#include <map>

#include "device/clock.h"
#include "device/geo_distance.h"

namespace device {

struct LocationServiceState {
  bool enabled = true;
  double startup_seconds = 1;
  bool fails = false;
  float accuracy = 5;

  LocationStatus status = LocationStatus::Stopped;
  bool failed_because_disabled = false;
  double startup_elapsed = 0;
  std::map<long, LocationClaim> claims;

  std::optional<TrackPoint> position;
  std::optional<Track> walk;
  double walk_speed = 0;  // m/s
  double walked = 0;      // metres along the walk

  bool has_fix = false;
  bool fix_this_run = false;
  TrackPoint fix_position;
  LocationFix fix;
  long fix_count = 0;

  void BeginStartup() {
    startup_elapsed = 0;
    fix_this_run = false;
    failed_because_disabled = !enabled;
    status = enabled ? LocationStatus::Initializing : LocationStatus::Failed;
  }

  void Release(long id) {
    if (claims.erase(id) && claims.empty()) {
      status = LocationStatus::Stopped;
      failed_because_disabled = false;
    }
  }

  float FinestDistance() const {
    float finest = std::numeric_limits<float>::max();
    for (const auto& [id, claim] : claims) finest = std::min(finest, claim.UpdateDistanceMeters());
    return finest;
  }

  void Report() {
    fix_position = *position;
    fix.latitude = static_cast<float>(position->latitude);
    fix.longitude = static_cast<float>(position->longitude);
    fix.altitude = position->altitude;
    fix.horizontalAccuracy = accuracy;
    fix.timestamp = Clock::NowSeconds();
    has_fix = fix_this_run = true;
    ++fix_count;
  }
};

namespace {
long g_next_claim = 1;
}

void LocationClaim::Stop() {
  if (auto state = state_.lock()) state->Release(id_);
}

bool LocationClaim::Active() const {
  auto state = state_.lock();
  return state && state->claims.contains(id_);
}

LocationService::LocationService(const DeviceSettings& settings)
    : state_(std::make_shared<LocationServiceState>()) {
  state_->enabled = settings.locationEnabledByUser;
  state_->startup_seconds = settings.locationStartupSeconds;
  state_->fails = settings.locationFails;
  state_->accuracy = settings.locationAccuracyMeters;
  if (settings.hasStartPosition)
    state_->position =
        TrackPoint{settings.startLatitude, settings.startLongitude, settings.startAltitude};
}

LocationService::~LocationService() = default;

bool LocationService::IsEnabledByUser() const {
  return state_->enabled;
}

void LocationService::SetEnabledByUser(bool enabled) {
  auto& s = *state_;
  if (s.enabled == enabled) return;
  s.enabled = enabled;
  if (s.claims.empty()) return;
  if (!enabled) {
    s.status = LocationStatus::Failed;
    s.failed_because_disabled = true;
  } else if (s.failed_because_disabled) {
    s.BeginStartup();
  }
}

LocationClaim LocationService::Start(float desiredAccuracyMeters, float updateDistanceMeters) {
  LocationClaim claim;
  claim.state_ = state_;
  claim.id_ = g_next_claim++;
  claim.accuracy_ = std::max(0.0f, desiredAccuracyMeters);
  claim.distance_ = std::max(0.0f, updateDistanceMeters);
  bool first = state_->claims.empty();
  state_->claims.emplace(claim.id_, claim);
  if (first) state_->BeginStartup();
  return claim;
}

LocationStatus LocationService::Status() const {
  return state_->status;
}
int LocationService::ClaimCount() const {
  return static_cast<int>(state_->claims.size());
}
LocationFix LocationService::LastFix() const {
  return state_->fix;
}
bool LocationService::HasFix() const {
  return state_->has_fix;
}
long LocationService::FixCount() const {
  return state_->fix_count;
}

void LocationService::SetStartup(double seconds, bool fails) {
  state_->startup_seconds = std::max(0.0, seconds);
  state_->fails = fails;
}

void LocationService::SetPosition(double latitude, double longitude, double altitude) {
  state_->walk.reset();
  state_->position = TrackPoint{latitude, longitude, altitude};
}

void LocationService::Walk(Track track, double speedKmh) {
  auto& s = *state_;
  if (track.Empty()) return;
  s.position = track.At(0);
  s.walked = 0;
  s.walk_speed = std::max(0.0, speedKmh) / 3.6;
  s.walk = std::move(track);
}

void LocationService::WalkTo(double latitude, double longitude, double speedKmh) {
  auto& s = *state_;
  if (!s.position) {
    SetPosition(latitude, longitude);
    return;
  }
  TrackPoint from = *s.position;
  Walk(Track({from, TrackPoint{latitude, longitude, from.altitude}}), speedKmh);
}

bool LocationService::IsWalking() const {
  const auto& s = *state_;
  return s.walk && s.walk_speed > 0 && s.walked < s.walk->LengthMeters();
}

std::optional<TrackPoint> LocationService::Position() const {
  return state_->position;
}

void LocationService::Tick(double dt) {
  auto& s = *state_;
  dt = std::max(0.0, dt);
  if (s.walk) {
    s.walked = std::min(s.walk->LengthMeters(), s.walked + s.walk_speed * dt);
    s.position = s.walk->At(s.walked);
  }
  if (s.claims.empty()) return;
  if (s.status == LocationStatus::Initializing) {
    s.startup_elapsed += dt;
    if (s.startup_elapsed + 1e-9 < s.startup_seconds) return;
    s.status = s.fails ? LocationStatus::Failed : LocationStatus::Running;
  }
  if (s.status != LocationStatus::Running || !s.position) return;
  if (!s.fix_this_run) {
    s.Report();
    return;
  }
  double moved = GeoDistance::Meters(s.fix_position.latitude, s.fix_position.longitude,
                                     s.position->latitude, s.position->longitude);
  if (moved > 0 && moved >= s.FinestDistance()) s.Report();
}

}  // namespace device
