/*
 * Plays short JSON step lists through the scenario player and checks the outcome, the message, the
 * next step and the game time spent. Player's set-up loads the Menu scene and steps one frame, so
 * a test starts 1/60 s into the clock with a Timeline already running. That script changes the
 * world at fixed times, which the steps wait for or must beat. Tests prepare the phone directly,
 * before or between plays. Later plays in a test go on from the clock, log and scene the earlier
 * ones left, so the order of the plays matters. PlayerWithCloud repeats the set-up with the cloud
 * layer added.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "app/scenario_player.h"
#include "cloud/auth/apple_token_signer.h"
#include "cloud/auth/auth.h"
#include "cloud/documents/documents.h"
#include "device/ar/ar_camera.h"
#include "device/ar/ar_pose_driver.h"
#include "device/device.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "scenes/kit/editable_fields.h"
#include "tests/support/scenario_fixture.h"

namespace {

using app::PlayResult;
using engine::GameObject;

// A small scene's script: at 0.5 s it logs, at 1 s it shows "Panel", at
// 1.5 s it loads the scene "Game"; when asked, it opens a camera dialog.
class Timeline : public engine::Component {
 public:
  // Set by the Menu scene's builder. Update tests it before use, so a Timeline without a panel
  // still runs its other events.
  engine::Ref<GameObject> panel;
  // Game time in seconds at which Update asks for the camera. Negative means it doesn't ask, so a
  // test opts in by setting a time.
  double askCameraAt = -1;
  // partnerId and count are not used by Timeline itself; they are the targets that "set" steps
  // write to, once a test registers them as editable.
  std::string partnerId;
  int count = 0;
  // Doubles as the guard against asking twice: it becomes valid with the first request and stays
  // set after the answer, so one Timeline opens one dialog at most.
  engine::Task<device::PermissionAnswer> asked;

  void Update() override {
    double t = engine::Time::time();
    // The time stays past the mark on later frames, so a flag is needed. Without it the line would
    // be logged every frame from 0.5 s on.
    if (t >= 0.5 && !logged_) {
      logged_ = true;
      engine::Debug::Log("Timeline ready");
    }
    // Checks the panel's own state rather than a flag, so a panel switched off after 1 s would be
    // switched on again at the next frame.
    if (t >= 1.0 && panel && !panel->activeSelf()) panel->SetActive(true);
    if (t >= 1.5 && !loaded_) {
      loaded_ = true;
      // Loaded in the default mode, not additively, so Game replaces Menu. Panel and Script go
      // with the old scene, which is why a wait for "Panel" to be inactive can pass after it.
      engine::SceneManager::LoadScene("Game");
    }
    if (askCameraAt >= 0 && t >= askCameraAt && !asked.Valid())
      asked = device::Device::Instance().Permissions().Request(device::PermissionService::kCamera);
  }

 private:
  // Latches for the two events that must happen once. They start afresh with each Timeline, so
  // reloading Menu would arm them again.
  bool logged_ = false;
  bool loaded_ = false;
};

class Player : public testing_support::ScenarioFixture {
 protected:
  // Device only: no cloud is opened, so tests of this fixture run with nobody signed in.
  scenes::GameStartupSettings Layers() override { return With(kDevice); }
  void SetUp() override {
    ScenarioFixture::SetUp();
    // The base set-up opens the layers first, as the engine must exist before it can take a build
    // list. Panel is made before Script because Timeline needs the reference, and starts inactive
    // so that its showing at 1 s can be observed.
    engine().Scenes().SetBuildList({{"Menu",
                                     [] {
                                       auto& panel = GameObject::Create("Panel");
                                       panel.SetActive(false);
                                       GameObject::Create("Script").AddComponent<Timeline>().panel =
                                           panel;
                                     }},
                                    {"Game", [] { GameObject::Create("Board"); }}});
    engine::SceneManager::LoadScene("Menu");
    // The frame in which Menu comes up. It also moves the clock to 1/60 s, an offset the timing
    // checks below have to allow for.
    Step();
  }

  // Looks the object up afresh on each call. Use it only while Menu is loaded, which means before
  // 1.5 s of game time; afterwards there is no Script to find.
  Timeline& Script() { return *GameObject::Find("Script")->GetComponent<Timeline>(); }
};

// The waits pass at about 0.5 s, 1 s and 1.5 s. The wait for an inactive Panel then passes through
// the scene change, since a missing object counts as not active.
TEST_F(Player, ConditionsAreWaitedForFrameByFrameInGameTime) {
  ExpectPassed(Play(R"({"kind": "wait_for", "log": "Timeline ready"},
                       {"kind": "expect_log", "text": "ready", "contains": true},
                       {"kind": "wait_for", "active": "Panel"},
                       {"kind": "wait_for", "scene": "Game"},
                       {"kind": "wait_for", "inactive": "Panel"},
                       {"kind": "wait", "seconds": 0.25})"));
  // Each condition held at the frame it first could: the scene changed at
  // 1.5 s, then a quarter second of waiting.
  EXPECT_NEAR(engine::Time::unscaledTime(), 1.75, 2.5 / 60);
  // Only the start of the time is compared: "0.5" also accepts 0.52, and "1.7" accepts 1.70 to
  // 1.79, leaving room for a frame of drift.
  EXPECT_NE(out_.str().find("step 1 (wait_for) passed at 0.5"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("step 6 (wait) passed at 1.7"), std::string::npos) << out_.str();
}

// Cases run back to back on one clock, so their order is part of the test. The first ends near
// 0.52 s with Menu still active. The second ends near 1.03 s, before Script disappears at 1.5 s;
// placed last, it would pass instead of timing out. The "Timeline" case also shows that a log wait
// compares whole lines: "Timeline ready" doesn't satisfy it.
TEST_F(Player, AConditionThatNeverHoldsTimesOutSayingWhatItFound) {
  struct Case {
    std::string step;
    std::string message;
  };
  // In order: the scene changes to "Game" at 1.5 s.
  const std::vector<Case> cases = {
      {R"({"kind": "wait_for", "scene": "Elsewhere", "timeout": 0.5})",
       "step 1 (wait_for): expected the scene \"Elsewhere\" active within 0.50 s, found the scene "
       "\"Menu\""},
      {R"({"kind": "wait_for", "inactive": "Script", "timeout": 0.5})",
       "step 1 (wait_for): expected \"Script\" not active within 0.50 s, found \"Script\" still "
       "active"},
      {R"({"kind": "wait_for", "active": "Ghost", "timeout": 0.5})",
       "step 1 (wait_for): expected \"Ghost\" active within 0.50 s, found \"Ghost\" not active (or "
       "missing)"},
      {R"({"kind": "wait_for", "log": "Timeline", "timeout": 0.75})",
       "step 1 (wait_for): expected the log line \"Timeline\" within 0.75 s, found the last log "
       "line \"Timeline ready\""},
      {R"({"kind": "wait_for", "notification": "Hello", "timeout": 0.5})",
       "step 1 (wait_for): expected a notification \"Hello\" within 0.50 s, found no notification"},
  };
  for (const auto& c : cases) {
    double start = engine::Time::unscaledTime();
    PlayResult r = Play(c.step);
    EXPECT_EQ(r.outcome, PlayResult::Outcome::Failed) << c.step;
    EXPECT_EQ(r.message, c.message);
    // The expected length is read from the step's own text, so a new case must use a timeout of
    // 0.5 or 0.75, or this line has to learn the new one.
    double timeout = c.step.find("0.75") != std::string::npos ? 0.75 : 0.5;
    // Measured from the start of this case, as the clock runs on between plays. A step may overrun
    // by a frame, hence 1.5 frames or 0.025 s.
    EXPECT_NEAR(engine::Time::unscaledTime() - start, timeout, 1.5 / 60) << c.step;
  }
}

// The clock is the proof: had the second step run, at least 5 s would have passed. The message
// says "no log line yet" because the step fails before Timeline logs at 0.5 s.
TEST_F(Player, ALaterStepIsNotPlayedAfterAFailure) {
  PlayResult r = Play(R"({"kind": "expect_log", "text": "never said"},
                         {"kind": "wait", "seconds": 5})");
  EXPECT_EQ(r.message,
            "step 1 (expect_log): expected the log line \"never said\", found no log line yet");
  EXPECT_LT(engine::Time::unscaledTime(), 1);
}

// An expect step looks at once, while wait_for gives the condition time. The same title therefore
// fails first, with the notification still a second away, and passes after the wait.
TEST_F(Player, NotificationsAreExpectedByTitleAndText) {
  auto& phone = device::Device::Instance();
  phone.Permissions().Set(device::PermissionService::kPostNotifications,
                          device::PermissionAnswer::Granted);
  // Permission and channel are set up before sending, as Android needs both before it shows a
  // notification.
  phone.Notifications().RegisterChannel({"game", "Game", "", 3});
  phone.Notifications().Send(
      {"Cassette nearby", "Look around you", "", device::Clock::Now() + std::chrono::seconds(1)},
      "game");
  EXPECT_EQ(Play(R"({"kind": "expect_notification", "title": "Cassette nearby"})").message,
            "step 1 (expect_notification): expected a notification \"Cassette nearby\", found no "
            "notification");
  ExpectPassed(Play(R"({"kind": "wait_for", "notification": "Cassette nearby"},
                       {"kind": "expect_notification", "title": "Cassette nearby", "text": "Look around you"})"));
  EXPECT_EQ(
      Play(R"({"kind": "expect_notification", "title": "Cassette nearby", "text": "Run"})").message,
      "step 1 (expect_notification): expected a notification \"Cassette nearby\" with \"Run\", "
      "found notifications \"Cassette nearby\"");
}

// A thousandth of a degree of latitude is about 111 m, which takes 11.1 s at 10 m/s; the extra
// 1/60 s is the set-up's frame.
TEST_F(Player, WalkingTakesTheTimeOfTheDistanceAtTheSpeed) {
  // About 111 m north, at 36 km/h (10 m/s).
  ExpectPassed(Play(R"({"kind": "set_location", "lat": 31.6, "lon": -7.99},
                       {"kind": "walk_to", "lat": 31.601, "lon": -7.99, "speed_kmh": 36})"));
  EXPECT_NEAR(engine::Time::unscaledTime(), 1.0 / 60 + 11.1, 0.1);
  auto at = device::Device::Instance().Location().Position();
  ASSERT_TRUE(at);
  EXPECT_NEAR(at->latitude, 31.601, 1e-7);

  // Two seconds at 10 m/s cover 20 m, about 0.00018 degrees, so the walk back stops near 31.6008.
  // The search ends at "31.600" to leave the remaining digits open.
  PlayResult r =
      Play(R"({"kind": "walk_to", "lat": 31.6, "lon": -7.99, "speed_kmh": 36, "timeout": 2})");
  EXPECT_NE(r.message.find("step 1 (walk_to): expected to arrive at 31.6, -7.99 within 2.00 s, "
                           "found the device at 31.600"),
            std::string::npos)
      << r.message;
}

// The dialog opens at 0.3 s, after the step has started, so the step must wait for it.
TEST_F(Player, APermissionDialogIsAnsweredOnceItOpens) {
  auto& permissions = device::Device::Instance().Permissions();
  // Held dialogs stay open until something answers them, which leaves the answer to the step.
  permissions.HoldDialogs(device::PermissionService::kCamera, true);
  Script().askCameraAt = 0.3;
  ExpectPassed(
      Play(R"({"kind": "answer_permission", "permission": "camera", "answer": "denied"})"));
  // One more frame, so that the answer has reached the waiting request before it is checked.
  Step();
  ASSERT_TRUE(Script().asked.IsCompleted());
  EXPECT_EQ(Script().asked.Result(), device::PermissionAnswer::Denied);
  EXPECT_FALSE(permissions.Has(device::PermissionService::kCamera));

  // Timeline asks only once, so no second dialog comes and this step runs into its timeout.
  EXPECT_EQ(
      Play(
          R"({"kind": "answer_permission", "permission": "camera", "answer": "granted", "timeout": 0.2})")
          .message,
      "step 1 (answer_permission): expected a dialog asking for \"android.permission.CAMERA\" "
      "within "
      "0.20 s, found no dialog open");
}

// Only registered members can be written: askCameraAt is public in C++ and still refused. The
// failing cases cover each stage in turn: finding the object, the component, the field, and then
// fitting the value to the field's type.
TEST_F(Player, FieldsAreSetOnlyWhereAnEditorCould) {
  scenes::EditableFields::RegisterMember<Timeline>("partnerId", &Timeline::partnerId);
  scenes::EditableFields::RegisterMember<Timeline>("count", &Timeline::count);
  ExpectPassed(Play(
      R"({"kind": "set", "object": "Script", "component": "Timeline", "field": "partnerId", "value": "u-42"},
                       {"kind": "set", "object": "Script", "component": "Timeline", "field": "count", "value": 3})"));
  EXPECT_EQ(Script().partnerId, "u-42");
  EXPECT_EQ(Script().count, 3);

  struct Case {
    std::string step;
    std::string found;
  };
  // The Panel case relies on Panel still being inactive, so it has to be played before 1 s. An
  // inactive object gets the same answer as a missing one. 3000000000 is refused because a 32-bit
  // integer ends at 2147483647.
  const std::vector<Case> cases = {
      {R"("object": "Nobody", "component": "Timeline", "field": "count", "value": 1)",
       "no active object \"Nobody\""},
      {R"("object": "Panel", "component": "Timeline", "field": "count", "value": 1)",
       "no active object \"Panel\""},
      {R"("object": "Script", "component": "Chat", "field": "count", "value": 1)",
       "no Chat on \"Script\" (it has Transform, Timeline)"},
      {R"("object": "Script", "component": "Timeline", "field": "askCameraAt", "value": 1)",
       "no editable field \"askCameraAt\" on Timeline (editable: count, partnerId)"},
      {R"("object": "Script", "component": "Timeline", "field": "count", "value": "3")",
       "count takes an integer, not \"3\""},
      {R"("object": "Script", "component": "Timeline", "field": "count", "value": 3000000000)",
       "count takes a 32-bit integer, not 3000000000"},
      {R"("object": "Script", "component": "Timeline", "field": "partnerId", "value": null)",
       "partnerId takes a text, not null"},
  };
  for (const auto& c : cases) {
    PlayResult r = Play(R"({"kind": "set", )" + c.step + "}");
    EXPECT_NE(r.message.find(", found " + c.found), std::string::npos) << r.message;
  }
  // Most failing steps carry the value 1, so a count still at 3 shows that none of them wrote
  // before failing.
  EXPECT_EQ(Script().count, 3);
}

// The second step gives no yaw, and the 90 from the first stays: a look step changes just the
// angles it names.
TEST_F(Player, LookingTurnsThePhoneAndTheARCameraFollows) {
  auto& camera = GameObject::Create("AR Camera");
  camera.AddComponent<device::ArPoseDriver>();
  ExpectPassed(Play(R"({"kind": "look", "yaw": 90, "pitch": 10}, {"kind": "look", "pitch": -20})"));
  EXPECT_EQ(device::ArCamera::Yaw(), 90);
  EXPECT_EQ(device::ArCamera::Pitch(), -20);
  // Looking east and down: the camera's forward points to +x and below the horizon.
  engine::Vector3 forward = camera.transform().rotation() * engine::Vector3(0, 0, 1);
  // With yaw 90 and pitch -20 the forward is (cos 20°, -sin 20°, 0), about (0.940, -0.342, 0). A
  // positive pitch looks up.
  EXPECT_NEAR(forward.x, std::cos(20 * 3.14159265 / 180), 1e-4);
  EXPECT_NEAR(forward.y, -std::sin(20 * 3.14159265 / 180), 1e-4);
  EXPECT_NEAR(forward.z, 0, 1e-4);
}

// The angles must be measured from the camera's place in the world, (10, eye height, 0), not from
// the world's origin. For the first case a direction taken from x = 0 would give a yaw of about 63
// degrees instead of 0.
TEST_F(Player, LookingAtAnObjectTurnsTheARCameraTowardsIt) {
  // The AR camera sits in a session origin moved off the world's.
  auto& origin = GameObject::Create("AR Session Origin");
  origin.transform().SetPosition({10, 0, 0});
  auto& camera = GameObject::Create("AR Camera");
  camera.transform().SetParent(&origin.transform(), false);
  camera.AddComponent<device::ArPoseDriver>();
  struct Case {
    engine::Vector3 at;
    float yaw, pitch;
  };
  const float eye = device::ArCamera::kEyeHeight;
  // Yaw is the angle of (x, z) from north, pitch the rise over the level distance. The second
  // offset is (4, 4, 0): yaw 90, pitch atan(4/4) = 45. The third is (-4, 0, -4), giving -135
  // rather than 225. The last drops 3 over a distance of √3, giving -60.
  const std::vector<Case> cases = {
      {{10, eye, 5}, 0, 0},                      // straight ahead, north
      {{14, eye + 4, 0}, 90, 45},                // east, as far up as away
      {{6, eye, -4}, -135, 0},                   // south-west
      {{10, eye - 3, std::sqrt(3.0f)}, 0, -60},  // below
  };
  auto& cassette = GameObject::Create("Cassette");
  for (const auto& c : cases) {
    cassette.transform().SetPosition(c.at);
    ExpectPassed(Play(R"({"kind": "look_at", "object": "Cassette"})"));
    EXPECT_NEAR(device::ArCamera::Yaw(), c.yaw, 1e-3);
    EXPECT_NEAR(device::ArCamera::Pitch(), c.pitch, 1e-3);
    // The camera's forward points at the cassette.
    engine::Vector3 forward = camera.transform().rotation() * engine::Vector3(0, 0, 1);
    engine::Vector3 to = c.at - camera.transform().position();
    // Both vectors have length one, so their dot product is the cosine of the angle between them.
    // A tolerance of 1e-4 allows about 0.8 degrees.
    EXPECT_NEAR(engine::Vector3::Dot(forward, to.normalized()), 1, 1e-4);
  }
  EXPECT_EQ(Play(R"({"kind": "look_at", "object": "Ghost"})").message,
            "step 1 (look_at): expected the phone turned towards \"Ghost\", found no active object "
            "\"Ghost\"");
}

// Every part a step names must match the same, latest share. "First" was shared, but with another
// file and earlier, so asking for it with trail.png fails and the message describes the last share
// in full.
TEST_F(Player, TheLastShareIsExpectedBySubjectTextOrFile) {
  EXPECT_EQ(Play(R"({"kind": "expect_share", "subject": "My trail"})").message,
            "step 1 (expect_share): expected the last share with subject \"My trail\", found no "
            "share");
  auto& shares = device::Device::Instance().Shares();
  shares.Share((device_dir_.path() / "first.png").string(), "First", "one");
  // Shared from a subfolder, while the steps name just "trail.png": the file is matched by its
  // name without the folders.
  shares.Share((device_dir_.path() / "gallery" / "trail.png").string(), "My trail", "Look!");
  ExpectPassed(Play(R"({"kind": "expect_share", "subject": "My trail"},
                       {"kind": "expect_share", "text": "Look!", "file": "trail.png"},
                       {"kind": "expect_share", "subject": "My trail", "text": "Look!", "file": "trail.png"})"));
  EXPECT_EQ(Play(R"({"kind": "expect_share", "subject": "First", "file": "trail.png"})").message,
            "step 1 (expect_share): expected the last share with subject \"First\" file "
            "\"trail.png\", found subject \"My trail\", text \"Look!\", file \"trail.png\"");
}

// A pattern with a group remembers what the group caught ("ready"); one without remembers the
// whole match ("Saved to").
TEST_F(Player, RememberedValuesFillTheTextsOfLaterSteps) {
  scenes::EditableFields::RegisterMember<Timeline>("partnerId", &Timeline::partnerId);
  engine::Debug::Log("Saved to ../escape");
  // A line too long for the matcher to take whole is searched in its head.
  engine::Debug::Log(std::string(200000, 'z'));
  // The raw strings use the delimiter j because the patterns contain a closing parenthesis
  // followed by a quote, which would end a plain raw string early.
  ExpectPassed(
      Play(R"j({"kind": "remember", "name": "state", "from": "log", "pattern": "^Timeline (\\w+)$"},
                       {"kind": "remember", "name": "line", "from": "log", "pattern": "Saved to"},
                       {"kind": "remember", "name": "zs", "from": "log", "pattern": "(z+)"},
                       {"kind": "set", "object": "Script", "component": "Timeline", "field": "partnerId",
                        "value": "${state}: ${line}: ${zs}"})j"));
  // The remember step waited for the line, which comes at 0.5 s.
  EXPECT_EQ(Script().partnerId, "ready: Saved to: " + std::string(4096, 'z'));
  EXPECT_GE(engine::Time::unscaledTime(), 0.5);

  struct Case {
    std::string steps;
    std::string message;
  };
  // The last case needs nobody signed in, so it belongs with the device-only fixture. In the
  // second, "../escape" comes from the line logged above; the step is sound as written and is
  // refused only with the value in place.
  const std::vector<Case> cases = {
      {R"({"kind": "wait_for", "active": "${uid}"})",
       "step 1 (wait_for): expected the step's ${...} values, found nobody signed in for ${uid}"},
      // A value may make a sound step unsound: checked again once filled in.
      {R"j({"kind": "remember", "name": "to", "from": "log", "pattern": "Saved to (\\S+)"},
           {"kind": "screenshot", "file": "${to}.png"})j",
       "step 2 (screenshot): expected a sound step once its values are filled in, found \"file\" "
       "must be a plain file name ending in .png, found \"../escape.png\""},
      {R"({"kind": "remember", "name": "x", "from": "log", "pattern": "never", "timeout": 0.2})",
       "step 1 (remember): expected a log line matching \"never\" to remember as ${x} within "
       "0.20 s, found "},
      {R"({"kind": "remember", "name": "me", "from": "user_id"})",
       "step 1 (remember): expected a signed-in player's id to remember as ${me}, found nobody"},
  };
  for (const auto& c : cases) {
    PlayResult r = Play(c.steps);
    // Compares just the beginning, so a case may stop at "found " where the rest of the message
    // doesn't matter.
    EXPECT_EQ(r.message.substr(0, c.message.size()), c.message);
  }
}

// next_step counts from zero, unlike the step numbers in messages: the restart is at index 1, so
// play continues at 2. The 9 s wait there must not have begun, which the clock confirms.
TEST_F(Player, ARestartEndsPlayWithTheStepToContinueAt) {
  PlayResult r = Play(
      R"({"kind": "wait", "seconds": 0.1}, {"kind": "restart"}, {"kind": "wait", "seconds": 9})");
  EXPECT_EQ(r.outcome, PlayResult::Outcome::Restart);
  EXPECT_EQ(r.next_step, 2);
  EXPECT_LT(engine::Time::unscaledTime(), 1);
}

// Inherits the Menu scene and its Timeline; only the layers differ. Cloud calls finish later, so
// their tasks are waited for before the results are read.
class PlayerWithCloud : public Player {
 protected:
  scenes::GameStartupSettings Layers() override { return With(kDevice | kCloud); }
  cloud::Auth& Auth() { return *cloud::Auth::DefaultInstance(); }
};

TEST_F(PlayerWithCloud, TheAppleSheetIsAnsweredWithATokenTheCloudAccepts) {
  auto& sheet = device::Device::Instance().AppleSignIn();
  // Holding the sheet keeps the request open until the step answers it; the request is made first
  // so that the step has something to answer.
  sheet.SetHold(true);
  auto token = sheet.RequestIdentityToken(cloud::AppleTokenSigner::NonceClaim("raw-nonce"));
  ExpectPassed(Play(R"({"kind": "apple_sign_in", "email": "amal@example.com"})"));
  Step();
  ASSERT_TRUE(token.IsCompletedSuccessfully());
  // The sheet was given the claim made from the nonce, and the cloud gets the raw nonce. Both must
  // start from the same string for the token to belong to this sign-in.
  auto user = Auth().SignInWithCredential(
      cloud::Credential::OAuth("apple.com", token.Result(), "raw-nonce"));
  ASSERT_TRUE(WaitFor([&] { return user.IsCompleted(); }, "the Apple sign-in"));
  ASSERT_TRUE(user.IsCompletedSuccessfully()) << user.Exception().FullText();
  EXPECT_EQ(user.Result().email, "amal@example.com");

  // The one request was answered above, so the sheet counts as closed and the step times out.
  EXPECT_EQ(
      Play(R"({"kind": "apple_sign_in", "email": "amal@example.com", "timeout": 0.1})").message,
      "step 1 (apple_sign_in): expected the Apple sign-in sheet open within 0.10 s, found no "
      "sign-in request");
}

// The step writes "Yassine" with a capital while the account has none: addresses are matched
// without regard to case.
TEST_F(PlayerWithCloud, TheNewestVerificationMailIsFollowed) {
  auto created = Auth().CreateUserWithEmailAndPassword("yassine@example.com", "secret-1");
  ASSERT_TRUE(WaitFor([&] { return created.IsCompleted(); }, "the sign-up"));
  auto sent = Auth().SendEmailVerification();
  // The mail may still be on its way: the step waits for it.
  ExpectPassed(Play(R"({"kind": "follow_mail_link", "to": "Yassine@example.com"})", 5));
  EXPECT_TRUE(sent.IsCompletedSuccessfully());
  // Following the link changes the account in the cloud; the reload fetches the user again so that
  // the new state can be seen here.
  auto reloaded = Auth().Reload();
  ASSERT_TRUE(WaitFor([&] { return reloaded.IsCompleted(); }, "the reload"));
  EXPECT_TRUE(reloaded.Result().email_verified);

  // The same link again: already used.
  EXPECT_NE(Play(R"({"kind": "follow_mail_link", "to": "yassine@example.com"})", 5)
                .message.find("step 1 (follow_mail_link): expected the link of the newest mail to "
                              "\"yassine@example.com\" to verify, found "),
            std::string::npos);
  EXPECT_EQ(
      Play(R"({"kind": "follow_mail_link", "to": "nobody@example.com", "timeout": 0.2})").message,
      "step 1 (follow_mail_link): expected a verification mail to \"nobody@example.com\" whose "
      "link "
      "verifies within 0.20 s, found no mail to \"nobody@example.com\"");
}

}  // namespace

namespace {

// The sign-up also signs the player in, which gives ${uid} its value and the writes their author.
// Values are filled in at any depth: ${me} sits two maps down in "wardrobe".
TEST_F(PlayerWithCloud, ASignedInPlayersDocumentsAreSeededThroughTheAccessRules) {
  auto created = Auth().CreateUserWithEmailAndPassword("nadia@example.com", "secret-1");
  ASSERT_TRUE(WaitFor([&] { return created.IsCompleted(); }, "the sign-up"));
  ASSERT_TRUE(created.IsCompletedSuccessfully());
  const std::string uid = created.Result().user_id;
  ExpectPassed(Play(R"({"kind": "remember", "name": "me", "from": "user_id"},
      {"kind": "cloud_merge", "path": "users/${uid}/userData/mainData",
       "fields": {"points": 120, "ratio": 0.5, "owned": ["c1", "c2"], "premium": true,
                  "wardrobe": {"hat": {"worn": false, "since": "${me}"}}, "none": null}},
      {"kind": "cloud_merge", "path": "users/${uid}/userData/mainData", "fields": {"points": 7}})",
                    5));
  // Read back as the server, so the check doesn't depend on what the player may read.
  auto doc = cloud::Documents::DefaultInstance()
                 .AsServer()
                 .Document("users/" + uid + "/userData/mainData")
                 .GetSnapshotAsync();
  ASSERT_TRUE(WaitFor([&] { return doc.IsCompleted(); }, "the read"));
  ASSERT_TRUE(doc.IsCompletedSuccessfully());
  const cloud::Map& fields = doc.Result().Fields();
  // Merged: the second write kept the first's other fields; whole numbers
  // stay integers.
  EXPECT_EQ(*fields.Find("points"), cloud::Value(int64_t{7}));
  // 120 was replaced by 7, while the fields the second write didn't name are still there. A null
  // is stored as a value of its own and doesn't remove the field.
  EXPECT_EQ(*fields.Find("ratio"), cloud::Value(0.5));
  EXPECT_EQ(*fields.Find("owned"), cloud::Value(cloud::Array{"c1", "c2"}));
  EXPECT_EQ(*fields.Find("premium"), cloud::Value(true));
  EXPECT_EQ(*fields.Find("none"), cloud::Value(nullptr));
  EXPECT_EQ(*fields.Find("wardrobe"),
            cloud::Value(cloud::Map{{"hat", cloud::Map{{"since", uid}, {"worn", false}}}}))
      << fields.Find("wardrobe")->DebugString();

  // Another player's documents are not this player's to write.
  PlayResult r = Play(
      R"({"kind": "cloud_merge", "path": "users/someone-else/userData/mainData", "fields": {"points": 1}})",
      5);
  // Searching backwards from position 0 can only match at the start, so this tests the message's
  // beginning and leaves the cloud's own wording after "permission-denied: " open.
  EXPECT_EQ(r.message.rfind("step 1 (cloud_merge): expected the fields merged into "
                            "\"users/someone-else/userData/mainData\", found permission-denied: ",
                            0),
            0u)
      << r.message;
}

}  // namespace
