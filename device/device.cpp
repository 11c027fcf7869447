/*
 * Owns the single open device and ties its life to the start-up layer. Opening replaces the
 * current device, and the layer's hooks advance the open one each frame, while a request with none
 * open creates one in a temporary folder. Closing destroys the services, so references obtained
 * earlier must not be used after it.
 */
#include "device/device.h"

#include <unistd.h>

#include "device/ar/ar_pose_driver.h"
#include "device/ar/ar_session.h"
#include "device/culture.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"

namespace device {
namespace {
std::unique_ptr<Device> g_device;
}

// Members are built in the order the class declares them, so folder_ and settings_ must stay first
// there: the services are constructed from them.
Device::Device(std::filesystem::path folder, DeviceSettings settings)
    : folder_(std::move(folder)),
      settings_(std::move(settings)),
      paths_(folder_, settings_.appIdentifier),
      permissions_(folder_ / "permissions.json", settings_),
      location_(settings_),
      notifications_(permissions_),
      gallery_(folder_ / "Pictures", settings_),
      urls_(settings_),
      web_(settings_) {}

Device::~Device() = default;

Device& Device::Open(const std::filesystem::path& folder, DeviceSettings settings) {
  Close();
  for (const char* sub : {"", "Pictures", "data", "cache"}) {
    std::error_code ec;
    std::filesystem::create_directories(folder / sub, ec);
    if (ec) engine::Debug::LogError("Cannot create the device folder " + (folder / sub).string());
  }
  // The constructor is private, so std::make_unique could not call it.
  g_device.reset(new Device(folder, std::move(settings)));
  engine::ProcessState::Register("device::Device", [] { Device::Close(); });
  return *g_device;
}

engine::StartupLayer Device::Layer(DeviceLayerSettings settings) {
  engine::StartupLayer layer;
  layer.name = "the device";
  layer.open = [settings = std::move(settings)]() -> engine::Status {
    // The culture comes first because it is the only step here that returns an error; a refusal
    // leaves the clock, the AR settings and the open device unchanged.
    if (!settings.culture.empty() && !Culture::SetCurrent(settings.culture))
      return engine::Error(engine::ErrorKind::kInvalidArgument,
                           "\"" + settings.culture + "\" is not a culture name");
    if (settings.realTimeClock)
      Clock::UseRealTime();
    else if (settings.clockStart)
      Clock::UseFixedSteps(*settings.clockStart);
    if (settings.ar) ArSettings::Configure(*settings.ar);
    Open(settings.folder, settings.device);
    return engine::Ok();
  };
  layer.close = &Device::Close;
  layer.hooks = {
      {engine::FramePhase::AfterTime,
       [] {
         // Testing the pointer instead of calling Instance() keeps a frame from opening a fallback
         // device.
         if (g_device) g_device->Tick(engine::Time::unscaledDeltaTime());
       }},
      {engine::FramePhase::AfterTime, &ArSession::Tick},
      {engine::FramePhase::Input, &ArPoseDriver::ApplyAll},
  };
  return layer;
}

Device& Device::Instance() {
  if (!g_device) {
    auto folder =
        std::filesystem::temp_directory_path() / ("trailhunt-device-" + std::to_string(::getpid()));
    engine::Debug::LogWarning("No device folder was opened; using " + folder.string());
    Open(folder);
  }
  return *g_device;
}

bool Device::IsOpen() {
  return g_device != nullptr;
}

void Device::Close() {
  g_device.reset();
}

void Device::Tick(double dt) {
  permissions_.Tick();
  location_.Tick(dt);
  notifications_.Tick();
  gallery_.Tick();
  apple_.Tick();
}

}  // namespace device
