// The phone's location service, one for the whole program. Parts of the
// game share it through claims: Start() makes a claim, the claim's Stop()
// releases that claim only, and the service stops when no claim is left.
// The service reports a new fix only once the device has moved at least the
// update distance of the finest claim since the last fix.
//
// Where the device is comes from a walk along a track (GPX or JSON) at a
// speed in km/h, or from the scenario placing it. The walk goes on whether
// or not the service runs, as the player keeps walking with the GPS off; it
// advances with the engine's unscaled time (the player does not walk faster
// when the game's time scale changes). Main thread only.
#pragma once

#include <memory>
#include <optional>

#include "device/device_settings.h"
#include "device/track.h"

namespace device {

enum class LocationStatus { Stopped, Initializing, Running, Failed };

struct LocationFix {
  // Single precision, as phones report them.
  float latitude = 0;
  float longitude = 0;
  double altitude = 0;
  float horizontalAccuracy = 0;
  double timestamp = 0;  // seconds since the Unix epoch, device::Clock
};

struct LocationServiceState;

// One part of the game's use of the service. Copies name the same claim.
class LocationClaim {
 public:
  LocationClaim() = default;
  // Releases this claim; harmless when already released or when the service
  // has gone.
  void Stop();
  bool Active() const;
  float DesiredAccuracyMeters() const { return accuracy_; }
  float UpdateDistanceMeters() const { return distance_; }

 private:
  friend class LocationService;
  std::weak_ptr<LocationServiceState> state_;
  long id_ = 0;
  float accuracy_ = 0;
  float distance_ = 0;
};

class LocationService {
 public:
  explicit LocationService(const DeviceSettings& settings = {});
  ~LocationService();
  LocationService(const LocationService&) = delete;
  LocationService& operator=(const LocationService&) = delete;

  bool IsEnabledByUser() const;
  // Switching it off while claimed fails the service; switching it on again
  // starts it up anew.
  void SetEnabledByUser(bool enabled);

  // A new claim. The first claim starts the service up (Initializing, then
  // Running or Failed after the start-up time); while the user has switched
  // location off the service is Failed at once.
  LocationClaim Start(float desiredAccuracyMeters = 10, float updateDistanceMeters = 10);
  LocationStatus Status() const;
  int ClaimCount() const;

  // The last fix reported; zeros before the first. It stays readable after
  // the service stops.
  LocationFix LastFix() const;
  bool HasFix() const;
  long FixCount() const;  // fixes reported since the service was created

  // Applies to the next start-up.
  void SetStartup(double seconds, bool fails);

  // Places the device (and ends any walk).
  void SetPosition(double latitude, double longitude, double altitude = 0);
  // Walks the track from its first point at speedKmh; at its end the device
  // stays there.
  void Walk(Track track, double speedKmh);
  // Walks in a straight line from where the device is (placed there at once
  // when it has no position yet).
  void WalkTo(double latitude, double longitude, double speedKmh);
  bool IsWalking() const;
  std::optional<TrackPoint> Position() const;

  // One frame of dt seconds: the walk advances, start-up proceeds, and a fix
  // is reported when due. The device calls it at the start of each frame.
  void Tick(double dt);

 private:
  std::shared_ptr<LocationServiceState> state_;
};

}  // namespace device
