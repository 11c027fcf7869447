// ScenarioFixture: a LayeredFixture that plays scenario steps on its own
// frames, as the program would: Play parses a list of steps and plays it
// with the fixture's folders, its log capture, a screenshots folder of its
// own and the program's screen capture; the player's progress lines go to
// out_.
#pragma once

#include <sstream>
#include <string>

#include "app/scenario_player.h"
#include "tests/support/layered_fixture.h"

namespace testing_support {

class ScenarioFixture : public LayeredFixture {
 protected:
  // `steps`: the JSON of the steps, without the enclosing list. A scenario
  // that does not parse fails the test and the play.
  app::PlayResult Play(const std::string& steps, double min_wall_seconds = 0);
  static void ExpectPassed(const app::PlayResult& result);

  std::ostringstream out_;
  TempDir shots_{"trailhunt-shots"};
};

}  // namespace testing_support
