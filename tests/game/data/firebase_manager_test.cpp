/*
 * Checks how the start-up dependency check turns into the ready flag, the initialized event and
 * the log. Creating the component starts the check, and its result is handled in a later Step(),
 * so tests create first, step, then look. The instance and ready flag are static, so a test that
 * starts over must reset them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cloud/config/dependency_check.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/data/firebase_manager.h"
#include "tests/support/game_fixture.h"

namespace {

using cloud::DependencyCheck;
using cloud::DependencyStatus;
using engine::LogLevel;
using game::FirebaseManager;

class FirebaseStartUp : public testing_support::GameFixture {
 protected:
  // The listener is added after the component exists, which is early enough because the result
  // waits for the next frame. Copies share raised_, so it counts events from all of them.
  FirebaseManager& Create(const std::string& name = "Firebase") {
    auto& manager = engine::GameObject::Create(name).AddComponent<FirebaseManager>();
    manager.OnFirebaseInitialized.AddListener([this] { ++raised_; });
    return manager;
  }
  int raised_ = 0;
};

TEST_F(FirebaseStartUp, AvailableServicesMakeItReadyOnTheMainThread) {
  Create();
  EXPECT_FALSE(FirebaseManager::IsFirebaseReady()) << "the result is handled in the frame's queue";
  Step();
  EXPECT_TRUE(FirebaseManager::IsFirebaseReady());
  EXPECT_EQ(raised_, 1);
  EXPECT_EQ(log_.Texts(LogLevel::Info),
            (std::vector<std::string>{"Firebase initialized successfully."}));
}

TEST_F(FirebaseStartUp, AnyOtherStatusLeavesItNotReady) {
  for (auto status :
       {DependencyStatus::UnavailableDisabled, DependencyStatus::UnavailableMissing,
        DependencyStatus::UnavailableUpdateRequired, DependencyStatus::UnavailableOther}) {
    // Clears the state left by the previous status, and the answer is set before Create() so that
    // the new check sees it.
    testing_support::ResetProcessState();
    log_.Clear();
    raised_ = 0;
    DependencyCheck::AnswerForTests(status);
    auto& manager = Create();
    Step(3);
    const std::string name(DependencyCheck::Name(status));
    EXPECT_FALSE(FirebaseManager::IsFirebaseReady()) << name;
    EXPECT_EQ(raised_, 0) << name;
    EXPECT_EQ(log_.Texts(LogLevel::Error),
              (std::vector<std::string>{"Could not resolve all Firebase dependencies: " + name}));
    // Removes this manager before the next status creates its own.
    engine::Destroy(manager.gameObject());
    Step();
  }
}

TEST_F(FirebaseStartUp, ALaterCopyDestroysItselfWithoutASecondCheck) {
  engine().Scenes().SetBuildList(
      {{"SignIn", [this] { Create("Firebase"); }}, {"Game", [this] { Create("Firebase 2"); }}});
  engine().Scenes().LoadScene(0, engine::LoadSceneMode::Single);
  Step(2);
  FirebaseManager* first = FirebaseManager::Instance();
  ASSERT_TRUE(first);
  engine().Scenes().LoadScene(1, engine::LoadSceneMode::Single);
  Step(3);
  EXPECT_EQ(FirebaseManager::Instance(), first);
  EXPECT_EQ(engine::GameObject::Find("Firebase 2"), nullptr);
  // The second copy had a listener too, so a count of one shows that it raised nothing.
  EXPECT_EQ(raised_, 1);
  EXPECT_EQ(log_.Texts(LogLevel::Info).size(), 1u) << "one check per run";
}

}  // namespace
