/*
 * Carries one run of the game from its folders to its end. Open completes the options, turns them
 * into start-up settings, opens the game, connects the phone's output to the console and runs a
 * first frame. After that the caller drives everything through Frame, until Close or the
 * destructor destroys the start-up object. The stored options are shared by all these steps, and
 * Open writes the folders it chose back into them.
 */
#include "app/host.h"

#include "app/screen_capture.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <thread>
#include <tuple>

#include "device/clock.h"
#include "device/device.h"
#include "engine/core/main_thread.h"

namespace app {
namespace {

// Game time of one frame outside real time, the same however long the frame takes to compute.
constexpr float kFixedStep = 1.0f / 60;

std::string FreshFolder(const std::string& prefix, std::string* error) {
  std::error_code ec;
  auto base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the six X in place and creates the folder in the same call, so two runs
  // cannot get the same one. This is why pattern is a string we can write to.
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
  // Checked first to give a clear message when a file stands at this path. A folder that is
  // already there passes both this and create_directories.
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

engine::Status Host::Open(HostOptions options) {
  // Stored before anything else: MakeFolders fills in the empty folders here, and StartupSettings
  // then reads them.
  options_ = std::move(options);
  if (engine::Status made = MakeFolders(); !made.ok()) return made;
  startup_ = std::make_unique<scenes::GameStartup>(StartupSettings());
  if (engine::Status opened = startup_->Open(); !opened.ok()) {
    // open_ is still false here, so Close would do nothing; the start-up object has to be dropped
    // by hand.
    startup_.reset();
    return opened;
  }
  // Before the first frame, so that what this frame delivers is already printed and the held
  // dialogs already wait.
  ListenToThePhone();
  open_ = true;
  // Set just before the first frame; in real time that frame then measures almost no time, not the
  // time spent on loading.
  last_frame_ = std::chrono::steady_clock::now();
  Frame();
  return engine::Ok();
}

engine::Status Host::MakeFolders() {
  std::string error;
  // The tuples hold pointers to the option fields, so a fresh folder's path lands in options_
  // itself, where options() shows it to callers.
  for (auto [folder, prefix, what] :
       {std::tuple{&options_.cloud_dir, "trailhunt-cloud", "the cloud"},
        std::tuple{&options_.device_dir, "trailhunt-device", "the device"}}) {
    if (folder->empty()) {
      *folder = FreshFolder(prefix, &error);
      if (folder->empty()) return engine::Error(engine::ErrorKind::kIo, error);
    }
    if (std::string why = EnsureFolder(*folder, what); !why.empty())
      return engine::Error(engine::ErrorKind::kIo, why);
  }
  // Without a folder of their own, screenshots stay on the phone.
  if (options_.screenshots_dir.empty())
    options_.screenshots_dir =
        (std::filesystem::path(options_.device_dir) / "screenshots").string();
  // After the loop, because the default path lies under the device folder, which may only have got
  // its name there.
  if (std::string why = EnsureFolder(options_.screenshots_dir, "the screenshots"); !why.empty())
    return engine::Error(engine::ErrorKind::kIo, why);
  console_.Print("Cloud folder: " + options_.cloud_dir);
  console_.Print("Device folder: " + options_.device_dir);
  console_.Print("Screenshots folder: " + options_.screenshots_dir);
  return engine::Ok();
}

scenes::GameStartupSettings Host::StartupSettings() const {
  const ScenarioSettings& scenario = options_.settings;
  scenes::GameStartupSettings s;
  s.engine = {options_.screen_width, options_.screen_height, options_.seed};

  device::DeviceLayerSettings phone;
  phone.folder = options_.device_dir;
  // Only permissions with an answer are set here; the ones without are held open in
  // ListenToThePhone.
  for (const auto& [name, answer] : scenario.permissions)
    if (answer) phone.device.permissionAnswers[name] = *answer;
  // The latitude stands for the pair: the longitude is read without a test, so a scenario must set
  // both or neither.
  if (scenario.startLatitude) {
    phone.device.hasStartPosition = true;
    phone.device.startLatitude = *scenario.startLatitude;
    phone.device.startLongitude = *scenario.startLongitude;
  }
  phone.culture = !options_.culture.empty() ? options_.culture : scenario.culture;
  // The first source that applies wins: real time, then a given clock, then the scenario's start
  // time, then now. A given clock must come before the start time, or a restart would set game
  // time back to the scenario's beginning.
  if (options_.realtime) {
    phone.realTimeClock = true;
  } else if (options_.clock_unix_ms) {
    phone.clockStart = device::Clock::TimePoint(std::chrono::milliseconds(*options_.clock_unix_ms));
  } else if (scenario.startTime) {
    phone.clockStart = *scenario.startTime;
  } else {
    // The one read of the wall clock in fixed steps: where game time starts.
    phone.clockStart = std::chrono::system_clock::now();
  }
  // Starts from the current AR settings and replaces just the availability.
  phone.ar = device::ArSettings::Current();
  phone.ar->availability = scenario.arAvailability;
  s.device = std::move(phone);

  s.preferences = options_.device_dir;
  s.cloud = scenes::CloudFolders{options_.cloud_dir, options_.device_dir};
  const std::filesystem::path content = std::filesystem::path(SourceDir()) / "content";
  s.content = content;
  maps::MapServiceSettings maps;
  maps.gazetteer_file = content / "gazetteer.json";
  s.maps = maps;
  s.scenes = true;
  return s;
}

// The scenario answers what the player would; the console shows what the
// phone shows.
void Host::ListenToThePhone() {
  device::Device& phone = device::Device::Instance();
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
}

void Host::Close() {
  // Makes a second call harmless, such as the destructor's after an explicit Close.
  if (!open_) return;
  open_ = false;
  startup_.reset();
}

const game::ContentReport& Host::content_report() const {
  // Returned by reference while no start-up object exists, so it must outlive the call; hence
  // static.
  static const game::ContentReport none;
  return startup_ ? startup_->content_report() : none;
}

// Needs a successful Open and no Close since, as it uses the start-up object without a test.
void Host::Frame() {
  if (!options_.realtime) {
    startup_->engine().Step(kFixedStep);
    // Frames with nothing from the workers yield a little, so game time
    // cannot race far ahead of the cloud's threads.
    if (engine::MainThread::Pending() == 0)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    return;
  }
  auto now = std::chrono::steady_clock::now();
  float dt = std::chrono::duration<float>(now - last_frame_).count();
  last_frame_ = now;
  // A long pause must not become one huge step: after a stall of 2 s the game moves on by 0.1 s.
  startup_->engine().Step(std::clamp(dt, 0.0f, 0.1f));
  // Counted from the frame's start, so the work is part of the 16.667 ms: after 5 ms of work it
  // sleeps about 11.7 ms, and after 20 ms not at all.
  auto next = now + std::chrono::microseconds(16667);
  std::this_thread::sleep_until(next);
}

std::function<std::string(const std::string&)> Host::Capture() const {
  // A plain function that keeps no hold on this Host.
  return &ScreenCapture::WritePng;
}

}  // namespace app
