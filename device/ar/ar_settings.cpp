/*
 * Keeps one process-wide settings value, made on first use; that first use also registers the
 * reset, which later assigns a default-constructed value over the stored one.
 */
#include "device/ar/ar_settings.h"

#include "engine/core/process_state.h"

namespace device {
namespace {

ArSettings& Stored() {
  static ArSettings settings;
  static const bool registered = [] {
    engine::ProcessState::Register("device::ArSettings", [] { Stored() = ArSettings{}; });
    return true;
  }();
  (void)registered;
  return settings;
}

}  // namespace

void ArSettings::Configure(const ArSettings& settings) {
  Stored() = settings;
}

const ArSettings& ArSettings::Current() {
  return Stored();
}

}  // namespace device
