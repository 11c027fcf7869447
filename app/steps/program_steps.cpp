// Steps about the program itself: a field set as an editor would, and a
// restart of the app.
#include "app/step_kinds.h"
#include "engine/core/game_object.h"
#include "scenes/kit/editable_fields.h"

namespace app {

StepRun StepKinds::Set(const ScenarioStep& step, PlayerContext&) {
  const auto& a = step.args;
  std::string path = a["object"].get<std::string>();
  std::string component = a["component"].get<std::string>();
  std::string field = a["field"].get<std::string>();
  std::string expected =
      component + "." + field + " of \"" + path + "\" set to " + a["value"].dump();
  engine::GameObject* object = engine::GameObject::Find(path);
  if (!object) return Fail(expected, "no active object \"" + path + "\"");
  engine::Status set = scenes::EditableFields::Set(*object, component, field, a["value"]);
  if (!set.ok()) return Fail(expected, set.Message());
  return Done();
}

StepRun StepKinds::Restart(const ScenarioStep&, PlayerContext&) {
  StepRun run;
  run.tick = [] { return StepOutcome::Restart(); };
  return run;
}

}  // namespace app
