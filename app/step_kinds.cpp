/*
 * Turns the name of a step kind into the function that makes its run, and builds the two runs
 * whose outcome is settled before the first tick. Find looks the name up in a table built on its
 * first call. Fail and Done give a maker something to return when nothing is left to wait for.
 */
#include "app/step_kinds.h"

#include <map>

namespace app {

StepKinds::Maker StepKinds::Find(const std::string& kind) {
  static const std::map<std::string, Maker> makers = {
      {"tap", &Tap},
      {"type", &Type},
      {"hold", &Hold},
      {"drag", &Drag},
      {"pinch", &Pinch},
      {"wait", &Wait},
      {"wait_for", &WaitFor},
      {"walk_to", &WalkTo},
      {"apple_sign_in", &AppleSignIn},
      {"set_location", &SetLocation},
      {"look", &Look},
      {"look_at", &LookAt},
      {"expect_text", &ExpectText},
      {"expect_log", &ExpectLog},
      {"expect_notification", &ExpectNotification},
      {"expect_share", &ExpectShare},
      {"expect_on_map", &ExpectOnMap},
      {"screenshot", &Screenshot},
      {"follow_mail_link", &FollowMailLink},
      {"read_sms_code", &ReadSmsCode},
      {"answer_permission", &AnswerPermission},
      {"set", &Set},
      {"restart", &Restart},
      {"remember", &Remember},
      {"cloud_merge", &CloudMerge},
  };
  auto it = makers.find(kind);
  return it == makers.end() ? nullptr : it->second;
}

StepRun StepKinds::Fail(std::string expected, std::string found) {
  StepRun run;
  run.expected = expected;
  // The texts are captured by value because the tick is called after this method's parameters are
  // gone.
  run.tick = [expected, found] { return StepOutcome::Failed(expected, found); };
  return run;
}

StepRun StepKinds::Done() {
  StepRun run;
  run.tick = [] { return StepOutcome::Passed(); };
  return run;
}

}  // namespace app
