// Steps that act as the player holding the phone: walking, being placed,
// turning it, answering dialogs and the Apple sign-in sheet, and reading
// what it shared.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/excerpt.h"
#include "app/step_kinds.h"
#include "cloud/auth/apple_token_signer.h"
#include "cloud/config/cloud_config.h"
#include "device/ar/ar_camera.h"
#include "device/ar/ar_pose_driver.h"
#include "device/device.h"
#include "device/geo_distance.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace app {
namespace {

std::string Where() {
  auto p = device::Device::Instance().Location().Position();
  if (!p) return "no position";
  std::ostringstream out;
  // Nine significant digits instead of the stream's default six, which would print 52.520008 as
  // 52.52.
  out.precision(9);
  out << p->latitude << ", " << p->longitude;
  return out.str();
}

}  // namespace

StepRun StepKinds::WalkTo(const ScenarioStep& step, PlayerContext&) {
  double lat = step.args["lat"].get<double>();
  double lon = step.args["lon"].get<double>();
  double speed = step.args.value("speed_kmh", 5.0);
  auto& location = device::Device::Instance().Location();
  // Measured before the walk starts, and used only for the default time-out: 1000 m at 5 km/h
  // takes 720 s, which gives 720 * 1.25 + 5 = 905 s. Without a known position the distance stays 0
  // and the time-out is 5 s.
  double meters = 0;
  if (auto p = location.Position())
    meters = device::GeoDistance::Meters(p->latitude, p->longitude, lat, lon);
  location.WalkTo(lat, lon, speed);
  StepRun run;
  std::ostringstream target;
  target.precision(9);
  target << "to arrive at " << lat << ", " << lon;
  run.expected = target.str();
  // The walk's own duration with room to spare.
  run.timeout = step.timeout > 0 ? step.timeout : meters / (speed / 3.6) * 1.25 + 5;
  // The device does the walking; the tick only watches for it to end.
  run.tick = [] {
    return device::Device::Instance().Location().IsWalking() ? StepOutcome::Running()
                                                             : StepOutcome::Passed();
  };
  run.found = [] { return "the device at " + Where(); };
  return run;
}

StepRun StepKinds::SetLocation(const ScenarioStep& step, PlayerContext&) {
  device::Device::Instance().Location().SetPosition(step.args["lat"].get<double>(),
                                                    step.args["lon"].get<double>(),
                                                    step.args.value("altitude", 0.0));
  return Done();
}

StepRun StepKinds::AnswerPermission(const ScenarioStep& step, PlayerContext&) {
  std::string name = Scenario::PermissionName(step.args["permission"].get<std::string>());
  // The answer must be a name the lookup knows, because its result is dereferenced directly.
  auto answer = *device::PermissionAnswerFromName(step.args["answer"].get<std::string>());
  StepRun run;
  run.expected = "a dialog asking for " + Excerpt::Quoted(name);
  run.timeout = step.timeout > 0 ? step.timeout : 10;
  // The dialog may open a few frames later; answer it as soon as it shows.
  run.tick = [name, answer] {
    return device::Device::Instance().Permissions().Answer(name, answer) ? StepOutcome::Passed()
                                                                         : StepOutcome::Running();
  };
  // Lists the dialogs that are open when the step gives up, so a permission name that differs from
  // the expected one shows in the message.
  run.found = [] {
    auto open = device::Device::Instance().Permissions().OpenDialogs();
    if (open.empty()) return std::string("no dialog open");
    std::string out;
    for (const auto& d : open) out += (out.empty() ? "" : ", ") + Excerpt::Quoted(d);
    return "dialogs for " + out;
  };
  return run;
}

StepRun StepKinds::AppleSignIn(const ScenarioStep& step, PlayerContext& ctx) {
  std::string email = step.args["email"].get<std::string>();
  std::string subject = step.args.value("subject", "apple." + email);
  // Settings and key are loaded before the run is built, so a failure here is reported on the
  // first tick instead of after waiting for the sheet.
  auto config = cloud::CloudConfig::Load(ctx.cloud_dir);
  if (!config.ok()) return Fail("the cloud's Apple settings", config.error().Message());
  auto signer = cloud::AppleTokenSigner::LoadFromCloudFolder(ctx.cloud_dir);
  if (!signer.ok()) return Fail("the cloud's Apple test key", signer.error().Message());
  // Shared ownership keeps the key alive after this method returns and lets std::function copy the
  // tick without copying the key.
  auto key = std::make_shared<cloud::AppleTokenSigner>(std::move(signer.value()));
  std::string audience = config.value().apple_audience;
  StepRun run;
  run.expected = "the Apple sign-in sheet open";
  run.timeout = step.timeout > 0 ? step.timeout : 10;
  run.tick = [key, audience, email, subject] {
    auto& sheet = device::Device::Instance().AppleSignIn();
    auto pending = sheet.Pending();
    // No request yet, so the step keeps running; nothing is signed until there is one to answer.
    if (pending.empty()) return StepOutcome::Running();
    // Apple mints the token on its servers, so it carries their (real) time,
    // which is what the cloud's verifier checks it against.
    long long now = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    // The nonce is taken from the first pending entry, so the token belongs to the request being
    // answered and cannot be made before it exists. The token expires 600 seconds after it is
    // issued.
    nlohmann::json claims = {{"iss", "https://appleid.apple.com"},
                             {"aud", audience},
                             {"sub", subject},
                             {"iat", now},
                             {"exp", now + 600},
                             {"email", email},
                             {"email_verified", true},
                             {"nonce", pending.front()}};
    sheet.Answer(key->Sign(claims));
    return StepOutcome::Passed();
  };
  run.found = [] { return std::string("no sign-in request"); };
  return run;
}

StepRun StepKinds::Look(const ScenarioStep& step, PlayerContext&) {
  // Absolute: a compass heading and an angle above the horizon; what is not
  // given stays as it is.
  float yaw = step.args.value("yaw", device::ArCamera::Yaw());
  float pitch = step.args.value("pitch", device::ArCamera::Pitch());
  // Both angles are set together, which is why the one the step leaves out was read from the
  // current pose first.
  device::ArCamera::SetDevicePose(yaw, pitch);
  return Done();
}

StepRun StepKinds::LookAt(const ScenarioStep& step, PlayerContext&) {
  std::string path = step.args["object"].get<std::string>();
  std::string expected = "the phone turned towards " + Excerpt::Quoted(path);
  engine::GameObject* object = engine::GameObject::Find(path);
  if (!object) return Fail(expected, "no active object " + Excerpt::Quoted(path));
  // The pose is in the AR session's space, where the AR camera's object
  // sits (its parent's frame); without an AR camera, the world's.
  engine::Vector3 target = object->transform().position();
  // If the driver's transform has no parent, the target keeps its world position.
  if (auto* driver = engine::FindFirstOfType<device::ArPoseDriver>())
    if (auto* parent = driver->transform().parent()) target = parent->InverseTransformPoint(target);
  engine::Vector3 d = target - device::ArCamera::DevicePosition();
  // The horizontal distance, with y pointing up; the pitch is measured against it.
  double level = std::hypot(d.x, d.z);
  // With no offset in any direction there is no angle to turn to, while a target straight above or
  // below passes this check through its y offset.
  if (level < 1e-6 && std::abs(d.y) < 1e-6)
    return Fail(expected, Excerpt::Quoted(path) + " where the phone is");
  constexpr double kDegrees = 180 / 3.14159265358979323846;
  // Taking x before z makes yaw 0 along +z and 90 along +x. An offset of (1, 0, 0) gives yaw 90
  // and pitch 0; (0, 1, 1) gives yaw 0 and pitch 45, so a positive pitch looks up.
  device::ArCamera::SetDevicePose(static_cast<float>(std::atan2(d.x, d.z) * kDegrees),
                                  static_cast<float>(std::atan2(d.y, level) * kDegrees));
  return Done();
}

// Looks once, when the step begins, and only at the newest record: the share must already have
// been made, and an earlier match does not count.
StepRun StepKinds::ExpectShare(const ScenarioStep& step, PlayerContext&) {
  const auto& records = device::Device::Instance().Shares().Records();
  std::string expected = "the last share with";
  for (const char* field : {"subject", "text", "file"})
    if (step.args.contains(field))
      expected +=
          std::string(" ") + field + " " + Excerpt::Quoted(step.args[field].get<std::string>());
  if (records.empty()) return Fail(expected, "no share");
  const device::ShareRecord& last = records.back();
  // A file is named as it is in the device folder: by its name alone.
  std::string file = std::filesystem::path(last.file).filename().string();
  // A field the step leaves out defaults to the share's own value and so compares equal. With only
  // "text" given, the subject and the file cannot fail the step.
  bool same = step.args.value("subject", last.subject) == last.subject &&
              step.args.value("text", last.text) == last.text &&
              step.args.value("file", file) == file;
  if (same) return Done();
  return Fail(expected, "subject " + Excerpt::Quoted(last.subject) + ", text " +
                            Excerpt::Quoted(last.text) + ", file " + Excerpt::Quoted(file));
}

}  // namespace app
