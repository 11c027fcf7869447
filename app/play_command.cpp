/*
 * Runs one scenario from its arguments to an exit code, in one of three roles. With players and no
 * --player it only hands over to the conductor; with --player it serves that conductor; otherwise
 * it plays the steps itself. The last two share the opening of the host and the restart, which
 * turns the current state back into a command line and executes the program again. Checks of the
 * arguments and the scenario come before the host opens.
 */
#include "app/play_command.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/console_log.h"
#include "app/lockstep_channel.h"
#include "app/lockstep_conductor.h"
#include "app/lockstep_phone.h"
#include "app/scenario_player.h"
#include "device/clock.h"
#include "device/culture.h"

namespace app {
namespace {

// Runs the program anew in this process; returns only when it cannot.
int StartAnew(const std::vector<std::string>& command_line, const std::string& prefix) {
  // execv wants writable, null-terminated strings, so argv points into this copy, which must not
  // change once the pointers are taken.
  std::vector<std::string> args = command_line;
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // exec discards whatever is still buffered in this process, so unflushed lines would be lost.
  std::cout.flush();
  // /proc/self/exe is the running program itself, whatever name or folder it was started from.
  execv("/proc/self/exe", argv.data());
  std::cerr << prefix << "trailhunt: cannot restart: " << std::strerror(errno) << "\n";
  return 1;
}

}  // namespace

std::string PlayCommand::DemoScenario() {
  return Host::SourceDir() + "/app/scenarios/demo.json";
}

// The reverse of the option parsing in main: an option that should survive a restart has to be
// added in both places. Values at their defaults are left out; a 1080 by 1920 screen becomes
// "--screen 1080x1920".
std::vector<std::string> PlayCommand::CommandLine(const PlayArguments& a) {
  const HostOptions& h = a.host;
  std::vector<std::string> args = {"trailhunt", "play", a.scenario};
  if (!h.cloud_dir.empty()) args.insert(args.end(), {"--cloud", h.cloud_dir});
  if (!h.device_dir.empty()) args.insert(args.end(), {"--device", h.device_dir});
  if (!h.screenshots_dir.empty()) args.insert(args.end(), {"--screenshots", h.screenshots_dir});
  if (h.realtime) args.push_back("--realtime");
  if (h.seed) args.insert(args.end(), {"--seed", std::to_string(*h.seed)});
  if (!h.culture.empty()) args.insert(args.end(), {"--culture", h.culture});
  if (h.screen_width > 0)
    args.insert(args.end(), {"--screen", std::to_string(h.screen_width) + "x" +
                                             std::to_string(h.screen_height)});
  if (a.continue_at > 0) args.insert(args.end(), {"--continue-at", std::to_string(a.continue_at)});
  if (h.clock_unix_ms) args.insert(args.end(), {"--clock-ms", std::to_string(*h.clock_unix_ms)});
  if (!a.player.empty())
    args.insert(args.end(), {"--player", a.player, "--lockstep",
                             std::to_string(a.lockstep_in) + "," + std::to_string(a.lockstep_out)});
  if (!a.values.empty()) args.insert(args.end(), {"--values", nlohmann::json(a.values).dump()});
  return args;
}

int PlayCommand::Run(PlayArguments arguments) {
  if (arguments.scenario.empty()) arguments.scenario = DemoScenario();
  const std::string& path = arguments.scenario;
  // Put before this phone's lines so that the output of several phones can be told apart; empty in
  // a run without players.
  const std::string prefix = arguments.player.empty() ? "" : "[" + arguments.player + "] ";
  auto scenario = Scenario::Load(path);
  if (!scenario.ok()) {
    std::cerr << prefix << "trailhunt: " << scenario.Message() << "\n";
    return 2;
  }
  if (!arguments.host.culture.empty() && !device::Culture::IsKnown(arguments.host.culture)) {
    std::cerr << "trailhunt: --culture: \"" << arguments.host.culture
              << "\" is not a culture name\n";
    return 2;
  }
  const auto& players = scenario->players;
  // The conductor gets the arguments before a seed is filled in or a host opened.
  if (arguments.player.empty() && !players.empty())
    return LockstepConductor::Run(arguments, *scenario);
  if (!arguments.player.empty() &&
      std::find(players.begin(), players.end(), arguments.player) == players.end()) {
    std::cerr << "trailhunt: " << path << " has no player \"" << arguments.player << "\"\n";
    return 2;
  }
  // continue_at counts from 0 and may equal the number of steps: with 5 steps, 5 is accepted and
  // leaves nothing to play, while 6 is refused as "step 7".
  if (arguments.continue_at < 0 ||
      arguments.continue_at > static_cast<int>(scenario->steps.size())) {
    std::cerr << "trailhunt: " << path << " has no step " << arguments.continue_at + 1 << "\n";
    return 2;
  }
  // A seed from the command line wins; the scenario's is used only when there is none.
  if (!arguments.host.seed) arguments.host.seed = scenario->settings.seed;
  // The line to the conductor, taken at once, so that it is closed on
  // every way out.
  std::unique_ptr<LockstepChannel> line;
  if (!arguments.player.empty()) {
    line = std::make_unique<LockstepChannel>(arguments.lockstep_in, arguments.lockstep_out);
    // A conductor that is gone makes writing fail, so the app still quits
    // as it should, saving what it keeps.
    signal(SIGPIPE, SIG_IGN);
  }

  engine::Debug::SetStderrEnabled(false);
  ConsoleLog console(std::cout, prefix);
  // Copied because the scenario is moved into the player below, while the name is still printed at
  // the end.
  std::string name = scenario->name;
  arguments.host.settings = scenario->settings;
  Host host(console);
  PlayerOptions options;
  options.out = &std::cout;
  options.out_prefix = prefix;
  options.values = arguments.values;
  // The scenario sees the log from before the host opens.
  engine::LogCapture log;
  options.log = &log;
  if (engine::Status opened = host.Open(arguments.host); !opened.ok()) {
    const std::string why = opened.Message();
    // Tells the conductor why, so that it need not wait for a ready message that will not come.
    if (line) (void)line->Send({{"failed", why}});
    std::cerr << prefix << "trailhunt: " << why << "\n";
    return 2;
  }
  // From here on the options are those the host reports after opening, and a restart passes them
  // on to the next program.
  arguments.host = host.options();
  options.cloud_dir = arguments.host.cloud_dir;
  options.device_dir = arguments.host.device_dir;
  options.screenshots_dir = arguments.host.screenshots_dir;
  // Holds the host by reference. The player is declared after the host and so is destroyed before
  // it.
  options.frame = [&host] { host.Frame(); };
  options.capture = host.Capture();
  auto player = std::make_unique<ScenarioPlayer>(std::move(*scenario), options);

  PlayResult result;
  if (line) {
    console.Print("Scenario \"" + name + "\": the phone of player " + arguments.player);
    if (!line->Send({{"ready", true}, {"cloud", arguments.host.cloud_dir}}).ok()) {
      host.Close();
      return 1;
    }
    LockstepPhone::End end = LockstepPhone::Serve(*player, host, *line);
    if (end != LockstepPhone::End::Restart) {
      host.Close();
      return end == LockstepPhone::End::Quit ? 0 : 1;
    }
    // Set by hand, since a phone has no Play result, to take the same restart path as a run on its
    // own.
    result.outcome = PlayResult::Outcome::Restart;
  } else {
    if (arguments.continue_at > 0)
      console.Print("Scenario \"" + name + "\": continuing at step " +
                    std::to_string(arguments.continue_at + 1));
    else
      console.Print("Scenario \"" + name + "\"");
    result = player->Play(arguments.continue_at);
  }
  switch (result.outcome) {
    case PlayResult::Outcome::Passed:
      host.Close();
      console.Print("Scenario \"" + name + "\" passed");
      return 0;
    case PlayResult::Outcome::Failed:
      host.Close();
      console.Print("Scenario \"" + name + "\" failed: " + result.message);
      std::cerr << "trailhunt: " << result.message << "\n";
      return 1;
    case PlayResult::Outcome::Restart:
      break;
  }
  PlayArguments next = arguments;
  // A phone starts from 0 because its conductor names the step in the next begin message.
  next.continue_at = line ? 0 : result.next_step;
  next.values = player->Values().All();
  // The device clock is read before the host closes and goes on from there in the new program. In
  // real time it is not passed on.
  if (!next.host.realtime) next.host.clock_unix_ms = device::Clock::NowUnixMillis();
  host.Close();
  if (line)
    console.Print("Restarting the app");
  else
    console.Print("Restarting the app at step " + std::to_string(result.next_step + 1));
  player.reset();
  // The new command line names the same descriptors, so the line must stay open across the exec
  // instead of being closed with this object.
  if (line) line->Release();
  return StartAnew(CommandLine(next), prefix);
}

}  // namespace app
