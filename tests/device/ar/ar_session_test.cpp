/*
 * Follows the AR session's state from the availability check through installing to tracking, frame
 * by frame. ArStartup plays the game's side as a coroutine, and the fixture records each state
 * change it hears of. The session's state is shared by the whole process and read through static
 * calls, while enabling or disabling a session component moves it on or back. Settings are
 * configured before the step that reads them, with frame counts small enough to count by hand.
 */
#include "device/ar/ar_session.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "device/ar/ar_settings.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "tests/support/phone_fixture.h"

namespace device {
// Failures name the states.
void PrintTo(ArSessionState state, std::ostream* os) {
  *os << ArSessionStateName(state);
}
}  // namespace device

namespace {

using device::ArAvailability;
using device::ArSession;
using device::ArSessionState;
using device::ArSettings;
using engine::GameObject;
using S = ArSessionState;

// The game's AR start-up, as a scene component would run it: check, install
// when needed, switch the session on, wait for tracking.
class ArStartup : public engine::Component {
 public:
  // May stay empty: the routine then checks and installs but switches nothing on.
  engine::Ref<ArSession> session;
  bool tracking = false;
  bool gave_up = false;

  void Start() override { StartCoroutine(Run()); }

 private:
  engine::Routine Run() {
    co_await ArSession::CheckAvailability();
    // On an unsupported device the routine ends here, so no install is tried and the session stays
    // off.
    if (ArSession::State() == S::Unsupported) {
      gave_up = true;
      co_return;
    }
    // Awaited even when nothing has to be installed; the step then ends at once.
    co_await ArSession::Install();
    if (session) session->SetEnabled(true);
    // After a failed install the state never gets to tracking, so the routine keeps waiting here
    // and tracking stays false.
    co_await engine::WaitUntil([] { return ArSession::State() == S::SessionTracking; });
    tracking = true;
  }
};

class ArSessionTest : public testing_support::PhoneFixture {
 protected:
  void SetUp() override {
    PhoneFixture::SetUp();
    // Added after the base set-up and before any session exists, so the record begins with the
    // first change a test causes.
    ArSession::StateChanged().AddListener([this](ArSessionState s) { seen_.push_back(s); });
  }

  // A session object as a scene builds it: the component switched off.
  static ArSession& NewDisabledSession() {
    auto& object = GameObject::Create("AR Session");
    // The object is inactive while the component is added, because a session that comes up enabled
    // starts the availability check by itself. Once the component is switched off, the object can
    // be activated without starting anything.
    object.SetActive(false);
    auto& session = object.AddComponent<ArSession>();
    session.SetEnabled(false);
    object.SetActive(true);
    return session;
  }

  std::vector<ArSessionState> seen_;
};

// One device and the outcome expected of it. The states and warnings are complete lists, so an
// extra change or message fails the case as well.
struct Sequence {
  const char* name;
  ArAvailability availability;
  bool install_succeeds;
  std::vector<ArSessionState> states;
  bool tracking;
  std::vector<std::string> warnings;
};

void PrintTo(const Sequence& s, std::ostream* os) {
  *os << s.name;
}

class ArStartupSequence : public ArSessionTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(ArStartupSequence, StatesFollowTheDevicesAvailability) {
  const Sequence& c = GetParam();
  ArSettings settings;
  settings.availability = c.availability;
  settings.installSucceeds = c.install_succeeds;
  // The longest case needs 2 + 5 + 3 frames after the one that starts the routine, well within the
  // 30 run below.
  settings.availabilityCheckFrames = 2;
  settings.installFrames = 5;
  settings.framesToTracking = 3;
  ArSettings::Configure(settings);

  ArSession& session = NewDisabledSession();
  auto& startup = GameObject::Create("AR Spawner").AddComponent<ArStartup>();
  startup.session = &session;
  Step(30);

  EXPECT_EQ(seen_, c.states) << c.name;
  EXPECT_EQ(startup.tracking, c.tracking) << c.name;
  EXPECT_EQ(startup.gave_up, c.availability == ArAvailability::Unsupported) << c.name;
  // The last change announced must also be the state that is reported afterwards.
  EXPECT_EQ(ArSession::State(), c.states.back()) << c.name;
  EXPECT_EQ(log_.Texts(engine::LogLevel::Warning), c.warnings) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ArStartupSequence,
    ::testing::Values(
        Sequence{"supported",
                 ArAvailability::Supported,
                 true,
                 {S::CheckingAvailability, S::Ready, S::SessionInitializing, S::SessionTracking},
                 true,
                 {}},
        Sequence{"needs install then installed",
                 ArAvailability::NeedsInstall,
                 true,
                 {S::CheckingAvailability, S::NeedsInstall, S::Installing, S::Ready,
                  S::SessionInitializing, S::SessionTracking},
                 true,
                 {}},
        Sequence{"install fails",
                 ArAvailability::NeedsInstall,
                 false,
                 {S::CheckingAvailability, S::NeedsInstall, S::Installing, S::NeedsInstall},
                 false,
                 {"AR support could not be installed."}},
        Sequence{"unsupported",
                 ArAvailability::Unsupported,
                 true,
                 {S::CheckingAvailability, S::Unsupported},
                 false,
                 {}}),
    [](const auto& info) {
      // Test names may not contain spaces, so "install fails" becomes "install_fails". The cast is
      // needed because isalnum is undefined for negative characters.
      std::string name = info.param.name;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

// Frame counts, as the engine runs them: the check, the install and the
// session start each take their configured number of frames.
TEST_F(ArSessionTest, EachStepTakesItsConfiguredFrames) {
  ArSettings settings;
  // With an install needed, all three waits take part. Their lengths 4, 7 and 5 differ, so a
  // mix-up of two settings would shift the frames.
  settings.availability = ArAvailability::NeedsInstall;
  settings.availabilityCheckFrames = 4;
  settings.installFrames = 7;
  settings.framesToTracking = 5;
  ArSettings::Configure(settings);
  ArSession& session = NewDisabledSession();
  auto& startup = GameObject::Create("AR Spawner").AddComponent<ArStartup>();
  startup.session = &session;

  std::vector<std::pair<int, ArSessionState>> changes;
  int frame = 0;
  // The listener holds frame by reference, so each change is noted with the frame running at that
  // moment. That is why frame is declared outside the loop.
  ArSession::StateChanged().AddListener([&](ArSessionState s) { changes.emplace_back(frame, s); });
  for (frame = 1; frame <= 25; ++frame) Step();
  // Frame 1 starts the routine; every count runs at the start of a frame.
  const std::vector<std::pair<int, ArSessionState>> expected = {
      {1, S::CheckingAvailability}, {5, S::NeedsInstall},    {5, S::Installing}, {12, S::Ready},
      {12, S::SessionInitializing}, {17, S::SessionTracking}};
  // Frame 1 starts the check, 1 + 4 = 5 ends it, 5 + 7 = 12 ends the install and 12 + 5 = 17
  // brings tracking. Two changes share frames 5 and 12 because the routine goes on to its next
  // step in the same frame.
  EXPECT_EQ(changes, expected);
}

TEST_F(ArSessionTest, SessionEnabledTracksAfterNFramesAndDisabledIsReadyAgain) {
  ArSettings settings;
  settings.availabilityCheckFrames = 0;
  settings.framesToTracking = 4;
  ArSettings::Configure(settings);
  ArSession& session = NewDisabledSession();
  auto& checker = GameObject::Create("Checker").AddComponent<ArStartup>();  // runs the check only
  (void)checker;
  // With a check of 0 frames, the single frame that starts the routine already ends at Ready.
  Step();
  ASSERT_EQ(ArSession::State(), S::Ready);
  // Drops the states of the check, so the list compared later holds the two rounds alone.
  seen_.clear();

  // The second round shows that the count starts afresh: three of the four frames must again not
  // be enough.
  for (int round = 0; round < 2; ++round) {
    session.SetEnabled(true);
    EXPECT_EQ(ArSession::State(), S::SessionInitializing) << "round " << round;
    Step(3);
    EXPECT_EQ(ArSession::State(), S::SessionInitializing) << "round " << round;
    Step();
    EXPECT_EQ(ArSession::State(), S::SessionTracking) << "round " << round;
    // Disabling falls back to Ready at once, not to a new check, and ten more frames must not
    // revive the session.
    session.SetEnabled(false);
    EXPECT_EQ(ArSession::State(), S::Ready) << "round " << round;
    Step(10);
    EXPECT_EQ(ArSession::State(), S::Ready)
        << "round " << round << ": a disabled session stays off";
  }
  EXPECT_EQ(seen_,
            (std::vector<ArSessionState>{S::SessionInitializing, S::SessionTracking, S::Ready,
                                         S::SessionInitializing, S::SessionTracking, S::Ready}));

  // Deactivating or destroying the session's object ends the session too.
  session.SetEnabled(true);
  Step(4);
  ASSERT_EQ(ArSession::State(), S::SessionTracking);
  // The frame after this call lets the destruction take effect before the state is read.
  engine::Destroy(session.gameObject());
  Step();
  EXPECT_EQ(ArSession::State(), S::Ready);
}

TEST_F(ArSessionTest, AnEnabledSessionAloneChecksAndStartsAndAwaitingADoneStepEndsAtOnce) {
  ArSettings settings;
  settings.framesToTracking = 2;
  ArSettings::Configure(settings);
  // The object is active, so the component is enabled as it is added and starts the check with no
  // routine asking for it.
  GameObject::Create("AR Session").AddComponent<ArSession>();
  EXPECT_EQ(ArSession::State(), S::CheckingAvailability) << "enabling a session asks first";
  ASSERT_TRUE(RunUntil([] { return ArSession::State() == S::SessionTracking; }, 10, "tracking"));

  // With everything known, both routines finish inside StartCoroutine.
  auto& holder = GameObject::Create("Holder").AddComponent<ArStartup>();
  // The loop runs over the two static functions; each call makes a fresh routine. A handle that is
  // no longer running right after StartCoroutine shows that nothing was awaited over a frame.
  for (auto* make : {&ArSession::CheckAvailability, &ArSession::Install}) {
    engine::RoutineHandle handle = holder.StartCoroutine(make());
    EXPECT_FALSE(handle.IsRunning());
  }
  // Asking again must not disturb a session that is already tracking.
  EXPECT_EQ(ArSession::State(), S::SessionTracking);
}

TEST_F(ArSessionTest, SettingsApplyToTheNextStep) {
  ArSettings settings;
  settings.availabilityCheckFrames = 0;
  settings.framesToTracking = 50;
  ArSettings::Configure(settings);
  ArSession& session = NewDisabledSession();
  // This second session is switched off and serves to run the coroutines.
  auto& holder = GameObject::Create("Holder").AddComponent<ArSession>();
  holder.SetEnabled(false);
  holder.StartCoroutine(ArSession::CheckAvailability());
  // No frame has been run: a check of 0 frames ends inside StartCoroutine.
  ASSERT_EQ(ArSession::State(), S::Ready);

  settings.availability = ArAvailability::Unsupported;  // too late for this run's check
  settings.framesToTracking = 1;
  ArSettings::Configure(settings);
  holder.StartCoroutine(ArSession::CheckAvailability());
  EXPECT_EQ(ArSession::State(), S::Ready) << "the check is made once";
  // The count was 50 when the check was made and is 1 now. A single frame is enough only if the
  // new value is read when the session starts.
  session.SetEnabled(true);
  Step();
  EXPECT_EQ(ArSession::State(), S::SessionTracking)
      << "the session start reads the settings when it begins";
}

}  // namespace
