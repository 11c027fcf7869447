// Hands the map's components their location provider. The scene wires the
// providers it has; a factory without a device provider makes one on its own
// object when first asked, so a factory always gives a provider. Instance()
// is the first factory that came to life and still exists, or else the first
// one found among the active objects.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "maps/device_location_provider.h"
#include "maps/location_provider.h"

namespace maps {

class LocationProviderFactory : public engine::Component {
 public:
  // Editor-set, both may be empty.
  engine::Ref<DeviceLocationProvider> deviceLocationProvider;
  // The provider the game uses by default; the device provider when empty.
  engine::Ref<LocationProvider> defaultLocationProvider;

  static LocationProviderFactory* Instance();

  LocationProvider* DefaultLocationProvider();
  // The wired device provider, else the first on this object or below it,
  // else a new one added to this object.
  DeviceLocationProvider* DeviceProvider();

  void Awake() override;
};

}  // namespace maps
