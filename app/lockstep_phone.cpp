/*
 * Carries out one conductor message at a time on the player or the host and answers before reading
 * the next, so an answer means that the work is over. A begin message hands the player its step,
 * and each later tick checks that step once. Anything that is not a well-formed message ends the
 * run the same way as a broken line.
 */
#include "app/lockstep_phone.h"

namespace app {
namespace {

const char* StateName(ScenarioPlayer::Progress progress) {
  switch (progress) {
    case ScenarioPlayer::Progress::Running:
      return "running";
    case ScenarioPlayer::Progress::Passed:
      return "passed";
    case ScenarioPlayer::Progress::Failed:
      return "failed";
    case ScenarioPlayer::Progress::Restart:
      return "restart";
  }
  return "failed";
}

}  // namespace

LockstepPhone::End LockstepPhone::Serve(ScenarioPlayer& player, Host& host, LockstepChannel& line) {
  for (;;) {
    // The conductor may wait long for another phone; a closed line ends it.
    auto message = line.Receive(std::nullopt);
    if (!message.ok()) return End::Lost;
    const std::string what = message->value("do", "");
    nlohmann::json answer = {{"ok", true}};
    if (what == "quit") return End::Quit;
    if (what == "frame") {
      host.Frame();
    } else if (what == "begin" && (*message)["step"].is_number_integer() &&
               (*message)["step"].get<int>() >= 0 &&
               (*message)["step"].get<size_t>() < player.scenario().steps.size() &&
               (*message)["values"].is_object()) {
      // Values go in before Begin, so that what steps on other phones remembered is there when
      // this step starts. Entries that are not texts are passed over.
      for (const auto& [name, value] : (*message)["values"].items())
        if (value.is_string()) player.Values().Set(name, value.get<std::string>());
      player.Begin((*message)["step"].get<int>());
    } else if (what == "tick") {
      std::string failure;
      ScenarioPlayer::Progress progress = player.Tick(&failure);
      answer = {{"state", StateName(progress)}, {"values", player.Values().All()}};
      if (progress == ScenarioPlayer::Progress::Failed) answer["message"] = failure;
      if (!line.Send(answer).ok()) return End::Lost;
      // The answer has gone out by now; the caller then replaces the whole program.
      if (progress == ScenarioPlayer::Progress::Restart) return End::Restart;
      continue;
    } else {
      return End::Lost;  // not a message of a conductor
    }
    if (!line.Send(answer).ok()) return End::Lost;
  }
}

}  // namespace app
