#include "device/ar/ar_pose_driver.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "device/ar/ar_camera.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace device {
namespace {

struct Drivers {
  std::vector<engine::Ref<ArPoseDriver>> enabled;
};

std::unique_ptr<Drivers>& Slot() {
  static std::unique_ptr<Drivers> drivers;
  return drivers;
}

Drivers& Registry() {
  auto& slot = Slot();
  if (!slot) {
    slot = std::make_unique<Drivers>();
    engine::ProcessState::Register("device::ArPoseDriver", [] { Slot().reset(); });
  }
  return *slot;
}

}  // namespace

void ArPoseDriver::Apply() {
  if (usePosition) transform().SetLocalPosition(ArCamera::DevicePosition());
  if (useRotation) transform().SetLocalRotation(ArCamera::DeviceRotation());
}

void ArPoseDriver::ApplyAll() {
  if (!Slot()) return;
  for (auto& driver : Slot()->enabled) {
    if (ArPoseDriver* d = driver.get(); d && d->isActiveAndEnabled()) d->Apply();
  }
}

void ArPoseDriver::OnEnable() {
  Registry().enabled.emplace_back(this);
  Apply();
}

void ArPoseDriver::OnDisable() {
  if (!Slot()) return;
  std::erase_if(Slot()->enabled,
                [this](const engine::Ref<ArPoseDriver>& d) { return !d || d.get() == this; });
}

}  // namespace device
