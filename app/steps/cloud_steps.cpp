// Steps that write the cloud as the signed-in player would: through the
// documents client of the signed-in user, so the access rules apply, for a
// scenario that starts with what a player already owns.
#include <memory>

#include "app/document_json.h"
#include "app/excerpt.h"
#include "app/step_kinds.h"
#include "cloud/documents/documents.h"

namespace app {

StepRun StepKinds::CloudMerge(const ScenarioStep& step, PlayerContext&) {
  std::string path = step.args["path"].get<std::string>();
  std::string expected = "the fields merged into " + Excerpt::Quoted(path);
  // The loader checked the fields; the values filled in since are texts.
  auto fields = DocumentJson::FieldsFromJson(step.args["fields"]);
  if (!fields.ok()) return Fail(expected, fields.Message());
  auto task = std::make_shared<engine::Task<void>>(
      cloud::Documents::DefaultInstance().Document(path).SetAsync(std::move(*fields),
                                                                  cloud::SetOptions::MergeAll()));
  StepRun run;
  run.expected = expected;
  run.tick = [task, expected] {
    if (!task->IsCompleted()) return StepOutcome::Running();
    if (task->IsCompletedSuccessfully()) return StepOutcome::Passed();
    if (task->IsCanceled()) return StepOutcome::Failed(expected, "the write cancelled");
    return StepOutcome::Failed(expected,
                               task->Exception().Kind() + ": " + task->Exception().Message());
  };
  run.found = [] { return std::string("the write still on its way"); };
  return run;
}

}  // namespace app
