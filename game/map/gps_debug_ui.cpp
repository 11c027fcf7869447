/*
 * A click on the apply button leads to ApplyCoordinates, which parses both fields and writes the
 * pair into GPSManager's debug fields. GPSManager's own Update then publishes it as the current
 * position.
 */
#include "game/map/gps_debug_ui.h"

#include <optional>

#include "device/culture.h"
#include "device/invariant.h"
#include "engine/core/log.h"
#include "game/map/gps_manager.h"

namespace game {

namespace {

// An unset field gives the same empty result as unreadable text, so both end in the warning.
std::optional<double> Number(const engine::Ref<engine::InputField>& field) {
  if (!field) return std::nullopt;
  return device::Culture::TryParseDouble(field->text());
}

}  // namespace

void GPSDebugUI::Start() {
  if (!applyButton) return;
  engine::Ref<GPSDebugUI> self(this);
  applyButton->onClick.AddListener([self] {
    // The listener may outlive the panel, so it tests its Ref before the call.
    if (self) self->ApplyCoordinates();
  });
}

void GPSDebugUI::ApplyCoordinates() {
  GPSManager* gps = GPSManager::Instance.get();
  if (!gps || !gps->debugMode) return;
  const std::optional<double> lat = Number(latInput);
  const std::optional<double> lon = Number(lonInput);
  // Both numbers are parsed before either is stored, so a bad longitude cannot leave a new
  // latitude behind.
  if (!lat || !lon) {
    engine::Debug::LogWarning("Invalid coordinates entered!");
    return;
  }
  gps->debugLatitude = static_cast<float>(*lat);
  gps->debugLongitude = static_cast<float>(*lon);
  engine::Debug::Log("Debug coordinates set: " + device::Invariant::Format(gps->debugLatitude) +
                     ", " + device::Invariant::Format(gps->debugLongitude));
}

}  // namespace game
