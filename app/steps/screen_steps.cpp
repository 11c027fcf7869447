// Steps that use the screen: fingers on interface and world objects, texts
// read off the screen, screenshots.
#include <filesystem>

#include "app/step_kinds.h"

namespace app {
namespace {

StepRun NoInterface() {
  return StepKinds::Fail("the interface toolkit", "none in this build (not available)");
}

}  // namespace

StepRun StepKinds::Tap(const ScenarioStep&, PlayerContext&) {
  return NoInterface();
}
StepRun StepKinds::Type(const ScenarioStep&, PlayerContext&) {
  return NoInterface();
}
StepRun StepKinds::Hold(const ScenarioStep&, PlayerContext&) {
  return NoInterface();
}
StepRun StepKinds::Drag(const ScenarioStep&, PlayerContext&) {
  return NoInterface();
}
StepRun StepKinds::ExpectText(const ScenarioStep&, PlayerContext&) {
  return NoInterface();
}
StepRun StepKinds::WaitForText(const std::string&, const std::string&, const ScenarioStep&) {
  return NoInterface();
}

StepRun StepKinds::Screenshot(const ScenarioStep& step, PlayerContext& ctx) {
  if (!ctx.capture)
    return Fail("a renderer to capture the screen", "none in this build (not available)");
  if (ctx.screenshots_dir.empty())
    return Fail("a screenshots folder (--screenshots DIR)", "none given");
  std::error_code ec;
  std::filesystem::create_directories(ctx.screenshots_dir, ec);
  // The loader allows only plain names, so the file stays in the folder.
  std::string file =
      (std::filesystem::path(ctx.screenshots_dir) / step.args["file"].get<std::string>()).string();
  std::string error = ctx.capture(file);
  if (!error.empty()) return Fail("the screen written to " + file, error);
  return Done();
}

}  // namespace app
