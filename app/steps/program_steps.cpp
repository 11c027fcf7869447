// Steps about the program itself: a field set as an editor would, a
// restart of the app, and values kept for later steps.
#include <algorithm>
#include <memory>
#include <regex>

#include "app/excerpt.h"
#include "app/step_kinds.h"
#include "cloud/auth/auth.h"
#include "engine/core/game_object.h"
#include "scenes/kit/editable_fields.h"

namespace app {
namespace {

constexpr size_t kSearchedBytes = 4096;

}  // namespace

StepRun StepKinds::Set(const ScenarioStep& step, PlayerContext&) {
  const auto& a = step.args;
  std::string path = a["object"].get<std::string>();
  std::string component = a["component"].get<std::string>();
  std::string field = a["field"].get<std::string>();
  std::string expected = component + "." + field + " of " + Excerpt::Quoted(path) + " set to " +
                         Excerpt::Of(a["value"]);
  engine::GameObject* object = engine::GameObject::Find(path);
  if (!object) return Fail(expected, "no active object " + Excerpt::Quoted(path));
  engine::Status set = scenes::EditableFields::Set(*object, component, field, a["value"]);
  if (!set.ok()) return Fail(expected, set.Message());
  return Done();
}

StepRun StepKinds::Restart(const ScenarioStep&, PlayerContext&) {
  StepRun run;
  run.tick = [] { return StepOutcome::Restart(); };
  return run;
}

StepRun StepKinds::Remember(const ScenarioStep& step, PlayerContext& ctx) {
  std::string name = step.args["name"].get<std::string>();
  if (step.args["from"] == "user_id") {
    cloud::Auth* auth = cloud::Auth::DefaultInstance();
    std::string id = auth ? auth->CurrentUserId() : std::string();
    if (id.empty()) return Fail("a signed-in player's id to remember as ${" + name + "}", "nobody");
    ctx.values.Set(name, id);
    return Done();
  }
  // The newest line that matches: the first group when the pattern has
  // one, else the whole match. Lines are searched once each, in their first
  // kSearchedBytes only: the standard library's matcher recurses once a
  // character, so a line of tens of kilobytes would overflow the stack.
  std::string pattern = step.args["pattern"].get<std::string>();
  auto regex = std::make_shared<std::regex>(pattern, std::regex::ECMAScript);
  auto searched = std::make_shared<size_t>(0);
  StepRun run;
  run.expected =
      "a log line matching " + Excerpt::Quoted(pattern) + " to remember as ${" + name + "}";
  run.tick = [regex, searched, name, &ctx] {
    std::vector<std::string> lines = ctx.log ? ctx.log->Texts() : std::vector<std::string>{};
    std::optional<std::string> value;
    for (; *searched < lines.size(); ++*searched) {
      const std::string& line = lines[*searched];
      auto end = line.begin() + static_cast<std::ptrdiff_t>(std::min(line.size(), kSearchedBytes));
      std::smatch match;
      if (std::regex_search(line.begin(), end, match, *regex))
        value = match.size() > 1 ? match[1].str() : match[0].str();
    }
    if (!value) return StepOutcome::Running();
    ctx.values.Set(name, *value);
    return StepOutcome::Passed();
  };
  run.found = [searched] { return std::to_string(*searched) + " log lines, none matching"; };
  return run;
}

}  // namespace app
