// Steps that read what the sign-in service sent, as the player reading
// their mail or their messages.
#include <memory>
#include <optional>

#include "app/excerpt.h"
#include "app/step_kinds.h"
#include "cloud/auth/auth.h"
#include "cloud/auth/outbox.h"

namespace app {
StepRun StepKinds::FollowMailLink(const ScenarioStep& step, PlayerContext& ctx) {
  std::string to = step.args["to"].get<std::string>();
  std::string cloud_dir = ctx.cloud_dir;
  struct State {
    bool following = false;
    engine::Task<void> task;
    std::string link;
  };
  // Shared by the tick and the found text, so the message can tell a missing mail from a link
  // still being followed.
  auto state = std::make_shared<State>();
  StepRun run;
  run.expected = "a verification mail to " + Excerpt::Quoted(to) + " whose link verifies";
  run.timeout = step.timeout > 0 ? step.timeout : 10;
  run.tick = [state, to, cloud_dir] {
    if (!state->following) {
      auto mail = cloud::Outbox::LatestMailTo(cloud_dir, to);
      // A mail without a link counts as not yet arrived.
      if (!mail || mail->link.empty()) return StepOutcome::Running();
      cloud::Auth* auth = cloud::Auth::DefaultInstance();
      if (!auth) return StepOutcome::Failed("the sign-in service", "it is not open");
      state->link = mail->link;
      state->task = auth->FollowLink(mail->link);
      // From here on the outbox is not read again: the link is followed once, and a newer mail
      // does not replace it.
      state->following = true;
    }
    if (!state->task.IsCompleted()) return StepOutcome::Running();
    if (state->task.IsCompletedSuccessfully()) return StepOutcome::Passed();
    return StepOutcome::Failed(
        "the link of the newest mail to " + Excerpt::Quoted(to) + " to verify",
        state->task.IsCanceled() ? "it was cancelled" : state->task.Exception().Message());
  };
  run.found = [state, to] {
    return state->following ? "the link still being followed" : "no mail to " + Excerpt::Quoted(to);
  };
  return run;
}

StepRun StepKinds::ReadSmsCode(const ScenarioStep& step, PlayerContext& ctx) {
  std::string to = step.args["to"].get<std::string>();
  std::string field = step.args["field"].get<std::string>();
  // The code is typed as soon as it is in the outbox.
  auto typing = std::make_shared<std::optional<StepRun>>();
  StepRun run;
  run.expected = "a code sent to " + Excerpt::Quoted(to) + ", typed into " + Excerpt::Quoted(field);
  run.timeout = step.timeout > 0 ? step.timeout : 10;
  // The step is copied but the context is held by reference, so the context must outlive this run.
  run.tick = [typing, to, field, step, &ctx] {
    if (!*typing) {
      auto sms = cloud::Outbox::LatestSmsTo(ctx.cloud_dir, to);
      if (!sms) return StepOutcome::Running();
      // The copy keeps the step's other settings while its arguments become those of a "type"
      // step.
      ScenarioStep type = step;
      type.args = {{"kind", "type"}, {"object", field}, {"text", sms->code}};
      *typing = Type(type, ctx);
    }
    // Typing begins in the same tick that finds the code. Only the inner tick is used, so this
    // run's time-out covers both the wait and the typing.
    return (**typing).tick();
  };
  run.found = [typing, to] {
    // The inner run may have no found text, and calling an empty std::function throws.
    if (*typing && (**typing).found) return (**typing).found();
    return "no code to " + Excerpt::Quoted(to) + " in the outbox";
  };
  return run;
}

}  // namespace app
