/*
 * Wraps a test's steps in a small scenario document, parses it and plays it to its end on the
 * fixture's frames.
 */
#include "tests/support/scenario_fixture.h"

#include "app/screen_capture.h"

namespace testing_support {

app::PlayResult ScenarioFixture::Play(const std::string& steps, double min_wall_seconds) {
  auto scenario = app::Scenario::Parse(R"({"name": "t", "steps": [)" + steps + "]}", "t.json");
  EXPECT_TRUE(scenario.ok()) << scenario.Message();
  // EXPECT_TRUE does not end the function, so this return keeps the failed parse from being
  // dereferenced below.
  if (!scenario.ok()) return {app::PlayResult::Outcome::Failed, 0, scenario.Message()};
  app::PlayerOptions options;
  options.cloud_dir = cloud_dir_.str();
  options.device_dir = device_dir_.str();
  options.screenshots_dir = shots_.str();
  // Capturing this is sound because the player is gone before Play returns.
  options.frame = [this] { Step(); };
  options.capture = &app::ScreenCapture::WritePng;
  options.out = &out_;
  options.min_wall_seconds = min_wall_seconds;
  options.log = &log_;
  app::ScenarioPlayer player(std::move(*scenario), options);
  return player.Play();
}

void ScenarioFixture::ExpectPassed(const app::PlayResult& result) {
  EXPECT_EQ(result.outcome, app::PlayResult::Outcome::Passed) << result.message;
}

}  // namespace testing_support
