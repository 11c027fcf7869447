#include "maps/location_provider_factory.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/process_state.h"

namespace maps {
namespace {

engine::Ref<LocationProviderFactory>& Registered() {
  static engine::Ref<LocationProviderFactory> instance;
  static const bool registered = [] {
    engine::ProcessState::Register("maps::LocationProviderFactory", [] { Registered().Reset(); });
    return true;
  }();
  (void)registered;
  return instance;
}

}  // namespace

LocationProviderFactory* LocationProviderFactory::Instance() {
  if (LocationProviderFactory* factory = Registered().get()) return factory;
  if (!engine::Engine::HasCurrent()) return nullptr;
  return engine::FindFirstOfType<LocationProviderFactory>();
}

void LocationProviderFactory::Awake() {
  if (!Registered()) Registered() = engine::Ref<LocationProviderFactory>(this);
}

LocationProvider* LocationProviderFactory::DefaultLocationProvider() {
  if (LocationProvider* provider = defaultLocationProvider.get()) return provider;
  return DeviceProvider();
}

DeviceLocationProvider* LocationProviderFactory::DeviceProvider() {
  if (DeviceLocationProvider* provider = deviceLocationProvider.get()) return provider;
  DeviceLocationProvider* provider =
      gameObject().GetComponentInChildren<DeviceLocationProvider>(true);
  if (!provider) provider = &gameObject().AddComponent<DeviceLocationProvider>();
  deviceLocationProvider = provider;
  return provider;
}

}  // namespace maps
