#include "app/host.h"

#include "app/screen_capture.h"
#include "game/data/content/game_content.h"
#include "game/data/content/wardrobe_templates.h"
#include "game/progression/achievements_so.h"
#include "game/shell/app_color_scheme_so.h"

#include <stdlib.h>

#include <filesystem>
#include <thread>

#include "cloud/cloud_services.h"
#include "device/ar/ar_settings.h"
#include "device/clock.h"
#include "device/culture.h"
#include "device/device.h"
#include "device/preferences.h"
#include "engine/assets/content_folder.h"
#include "engine/assets/video_clip_asset.h"
#include "engine/core/main_thread.h"
#include "engine/core/random.h"
#include "engine/engine_systems.h"
#include "engine/render/screen.h"
#include "maps/map_services.h"
#include "scenes/scene_list.h"

namespace app {
namespace {

constexpr float kFixedStep = 1.0f / 60;

std::string FreshFolder(const std::string& prefix, std::string* error) {
  std::error_code ec;
  auto base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / (prefix + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) {
    *error = "cannot make a folder under " + base.string();
    return {};
  }
  return pattern;
}

// The folder exists (made if needed) and is a directory; else why not, with
// the system's own reason.
std::string EnsureFolder(const std::string& folder, const char* what) {
  std::error_code ec;
  if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec))
    return std::string("cannot use ") + what + " folder " + folder + ": it is not a folder";
  std::filesystem::create_directories(folder, ec);
  if (ec) return std::string("cannot make ") + what + " folder " + folder + ": " + ec.message();
  return {};
}

}  // namespace

Host::Host(ConsoleLog& console) : console_(console) {}

Host::~Host() {
  Close();
}

std::string Host::SourceDir() {
  return TRAILHUNT_SOURCE_DIR;
}

std::string Host::Open(HostOptions options) {
  options_ = std::move(options);
  std::string error;
  for (auto [folder, prefix, what] :
       {std::tuple{&options_.cloud_dir, "trailhunt-cloud", "the cloud"},
        std::tuple{&options_.device_dir, "trailhunt-device", "the device"}}) {
    if (folder->empty()) {
      *folder = FreshFolder(prefix, &error);
      if (folder->empty()) return error;
    }
    if (std::string why = EnsureFolder(*folder, what); !why.empty()) return why;
  }
  // Without a folder of their own, screenshots stay on the phone.
  if (options_.screenshots_dir.empty())
    options_.screenshots_dir =
        (std::filesystem::path(options_.device_dir) / "screenshots").string();
  if (std::string why = EnsureFolder(options_.screenshots_dir, "the screenshots"); !why.empty())
    return why;
  console_.Print("Cloud folder: " + options_.cloud_dir);
  console_.Print("Device folder: " + options_.device_dir);
  console_.Print("Screenshots folder: " + options_.screenshots_dir);

  engine::MainThread::SetMainThreadToCurrent();
  if (options_.screen_width > 0 &&
      !engine::Screen::SetResolution(options_.screen_width, options_.screen_height))
    return "the screen cannot be " + std::to_string(options_.screen_width) + "x" +
           std::to_string(options_.screen_height);
  if (options_.seed) engine::Random::InitState(*options_.seed);
  std::string culture = !options_.culture.empty() ? options_.culture : options_.settings.culture;
  if (!culture.empty() && !device::Culture::SetCurrent(culture))
    return "\"" + culture + "\" is not a culture name";

  if (options_.realtime) {
    device::Clock::UseRealTime();
  } else if (options_.clock_unix_ms) {
    device::Clock::UseFixedSteps(
        device::Clock::TimePoint(std::chrono::milliseconds(*options_.clock_unix_ms)));
  } else if (options_.settings.startTime) {
    device::Clock::UseFixedSteps(*options_.settings.startTime);
  } else {
    // The one read of the wall clock in fixed steps: where game time starts.
    device::Clock::UseFixedSteps(std::chrono::system_clock::now());
  }

  device::DeviceSettings settings;
  for (const auto& [name, answer] : options_.settings.permissions)
    if (answer) settings.permissionAnswers[name] = *answer;
  if (options_.settings.startLatitude) {
    settings.hasStartPosition = true;
    settings.startLatitude = *options_.settings.startLatitude;
    settings.startLongitude = *options_.settings.startLongitude;
  }
  device::Device& phone = device::Device::Open(options_.device_dir, settings);
  for (const auto& [name, answer] : options_.settings.permissions)
    if (!answer) phone.Permissions().HoldDialogs(name, true);
  // With an Apple account, the sheet stays open until the scenario answers.
  phone.AppleSignIn().SetHold(options_.settings.appleAccount);
  phone.Notifications().SetDeliveryListener([this](const device::DeliveredNotification& d) {
    console_.Print("Notification: " + d.notification.title + " \u2014 " + d.notification.text);
  });
  phone.Shares().SetListener([this](const device::ShareRecord& r) {
    console_.Print("Share: " + r.subject + " \u2014 " + r.text + " (" + r.file + ")");
  });
  device::Preferences::OpenCurrent(options_.device_dir);

  if (engine::Error e = cloud::CloudServices::Open(options_.cloud_dir, options_.device_dir);
      !e.Kind().empty()) {
    device::Preferences::Close();
    device::Device::Close();
    return "cannot open the cloud folder " + options_.cloud_dir + ": " + e.Message();
  }
  std::filesystem::path content = std::filesystem::path(SourceDir()) / "content";
  engine::ContentFolder::SetRoot(content);
  // The game's definitions, read once for the run; faults are logged.
  game::AppColorSchemeSO::Register(engine::AssetDatabase::Main());
  game::AchievementsSO::Register(engine::AssetDatabase::Main());
  engine::VideoClipAsset::Register(engine::AssetDatabase::Main());
  game::GameContent::Load(engine::AssetDatabase::Main(), content);
  device::ArSettings ar = device::ArSettings::Current();
  ar.availability = options_.settings.arAvailability;
  device::ArSettings::Configure(ar);
  maps::MapServiceSettings maps;
  maps.gazetteer_file = content / "gazetteer.json";
  maps::MapServices::Configure(maps);

  engine::EngineSystems::Install();
  engine_ = std::make_unique<engine::Engine>();
  game::RegisterWardrobeTemplates();
  scenes::SceneList::Install(*engine_);
  engine_->Scenes().LoadScene(0, engine::LoadSceneMode::Single);
  open_ = true;
  last_frame_ = std::chrono::steady_clock::now();
  Frame();
  return {};
}

void Host::Close() {
  if (!open_) return;
  open_ = false;
  engine_.reset();
  cloud::CloudServices::Close();
  device::Preferences::Close();
  device::Device::Close();
}

void Host::Frame() {
  if (!options_.realtime) {
    engine_->Step(kFixedStep);
    // Frames with nothing from the workers yield a little, so game time
    // cannot race far ahead of the cloud's threads.
    if (engine::MainThread::Pending() == 0)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    return;
  }
  auto now = std::chrono::steady_clock::now();
  float dt = std::chrono::duration<float>(now - last_frame_).count();
  last_frame_ = now;
  engine_->Step(std::clamp(dt, 0.0f, 0.1f));
  auto next = now + std::chrono::microseconds(16667);
  std::this_thread::sleep_until(next);
}

std::function<std::string(const std::string&)> Host::Capture() const {
  return &ScreenCapture::WritePng;
}

}  // namespace app
