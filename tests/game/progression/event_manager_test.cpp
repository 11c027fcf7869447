#include "game/progression/event_manager.h"

#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/game_fixture.h"

namespace {

using game::EventManager;

class EventManagerTest : public testing_support::GameFixture {
 protected:
  EventManager::Listener Recorder(const std::string& who) {
    return [this, who](const std::any&) { calls_.push_back(who); };
  }
  std::vector<std::string> calls_;
};

// Listeners run in the order of subscription, a token subscribed twice runs
// twice, and unsubscribing removes only its last occurrence.
TEST_F(EventManagerTest, OrderDuplicatesAndLastOccurrenceRemoval) {
  auto a = EventManager::Subscribe("Ping", Recorder("a"));
  auto b = EventManager::Subscribe("Ping", Recorder("b"));
  EventManager::Subscribe("Ping", a);
  EventManager::TriggerEvent("Ping");
  EXPECT_EQ(calls_, (std::vector<std::string>{"a", "b", "a"}));

  calls_.clear();
  EventManager::Unsubscribe("Ping", a);
  EventManager::TriggerEvent("Ping");
  EXPECT_EQ(calls_, (std::vector<std::string>{"a", "b"}));

  // Unknown names, tokens never subscribed there and empty tokens change nothing.
  auto stranger = EventManager::Subscribe("Other", Recorder("other"));
  EventManager::Unsubscribe("Ping", stranger);
  EventManager::Unsubscribe("Nowhere", a);
  EventManager::Unsubscribe("Ping", EventManager::ListenerToken());
  EventManager::Subscribe("Ping", EventManager::ListenerToken());
  EXPECT_EQ(EventManager::ListenerCount("Ping"), 2);

  EventManager::Unsubscribe("Ping", a);
  EventManager::Unsubscribe("Ping", b);
  calls_.clear();
  EventManager::TriggerEvent("Ping");
  EventManager::TriggerEvent("NeverSubscribed", 3);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(EventManager::ListenerCount("Ping"), 0);
}

// The argument reaches every listener as it was raised, of any kind.
TEST_F(EventManagerTest, TheArgumentPassesThroughUnchanged) {
  std::vector<std::any> seen;
  EventManager::Subscribe("Got", [&](const std::any& p) { seen.push_back(p); });
  EventManager::TriggerEvent("Got", 2.5f);
  EventManager::TriggerEvent("Got", std::string("text"));
  EventManager::TriggerEvent("Got");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(std::any_cast<float>(seen[0]), 2.5f);
  EXPECT_EQ(std::any_cast<std::string>(seen[1]), "text");
  EXPECT_FALSE(seen[2].has_value());
}

// A listener that changes the table while the event runs, or throws, does
// not disturb the others of that raise; the change counts from the next one.
TEST_F(EventManagerTest, ListenersMayChangeTheTableOrThrowDuringARaise) {
  EventManager::ListenerToken self;
  self = EventManager::Subscribe("Tick", [&](const std::any&) {
    calls_.push_back("once");
    EventManager::Unsubscribe("Tick", self);
    EventManager::Subscribe("Tick", Recorder("late"));
  });
  EventManager::Subscribe("Tick", [](const std::any&) { throw std::runtime_error("boom"); });
  EventManager::Subscribe("Tick", Recorder("after"));

  EventManager::TriggerEvent("Tick");
  EXPECT_EQ(calls_, (std::vector<std::string>{"once", "after"}));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Exception in a listener of \"Tick\": boom"));

  calls_.clear();
  EventManager::TriggerEvent("Tick");
  EXPECT_EQ(calls_, (std::vector<std::string>{"after", "late"}));
}

// The table is process-wide: a test fixture's reset empties it.
TEST_F(EventManagerTest, TheResetBetweenTestsEmptiesTheTable) {
  EventManager::Subscribe("Kept", Recorder("kept"));
  testing_support::ResetProcessState();
  EventManager::TriggerEvent("Kept");
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(EventManager::ListenerCount("Kept"), 0);
}

}  // namespace
