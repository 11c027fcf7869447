#include "app/play_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <vector>

#include "app/console_log.h"
#include "app/scenario_player.h"
#include "device/clock.h"

namespace app {
namespace {

// The same run, continued at `next`.
std::vector<std::string> RestartArguments(const PlayArguments& a, const std::string& scenario,
                                          int next) {
  const HostOptions& h = a.host;
  std::vector<std::string> args = {"trailhunt", "play",     scenario,    "--cloud",
                                   h.cloud_dir, "--device", h.device_dir};
  if (!h.screenshots_dir.empty()) args.insert(args.end(), {"--screenshots", h.screenshots_dir});
  if (h.realtime) args.push_back("--realtime");
  if (h.seed) args.insert(args.end(), {"--seed", std::to_string(*h.seed)});
  if (!h.culture.empty()) args.insert(args.end(), {"--culture", h.culture});
  if (h.screen_width > 0)
    args.insert(args.end(), {"--screen", std::to_string(h.screen_width) + "x" +
                                             std::to_string(h.screen_height)});
  args.insert(args.end(), {"--continue-at", std::to_string(next)});
  if (!h.realtime)
    args.insert(args.end(), {"--clock-ms", std::to_string(device::Clock::NowUnixMillis())});
  return args;
}

}  // namespace

std::string PlayCommand::DemoScenario() {
  return Host::SourceDir() + "/app/scenarios/demo.json";
}

int PlayCommand::Run(PlayArguments arguments) {
  std::string path = arguments.scenario.empty() ? DemoScenario() : arguments.scenario;
  std::string error;
  auto scenario = Scenario::Load(path, &error);
  if (!scenario) {
    std::cerr << "trailhunt: " << error << "\n";
    return 2;
  }
  if (arguments.continue_at < 0 ||
      arguments.continue_at > static_cast<int>(scenario->steps.size())) {
    std::cerr << "trailhunt: " << path << " has no step " << arguments.continue_at + 1 << "\n";
    return 2;
  }
  engine::Debug::SetStderrEnabled(false);
  ConsoleLog console(std::cout);
  std::string name = scenario->name;
  arguments.host.settings = scenario->settings;
  Host host(console);
  PlayerOptions options;
  options.out = &std::cout;
  // The scenario sees the log from before the host opens.
  engine::LogCapture log;
  options.log = &log;
  std::unique_ptr<ScenarioPlayer> player;
  if (engine::Status opened = host.Open(arguments.host); !opened.ok()) {
    std::cerr << "trailhunt: " << opened.Message() << "\n";
    return 2;
  }
  arguments.host = host.options();
  options.cloud_dir = arguments.host.cloud_dir;
  options.device_dir = arguments.host.device_dir;
  options.screenshots_dir = arguments.host.screenshots_dir;
  options.frame = [&host] { host.Frame(); };
  options.capture = host.Capture();
  player = std::make_unique<ScenarioPlayer>(std::move(*scenario), options);
  if (arguments.continue_at > 0)
    console.Print("Scenario \"" + name + "\": continuing at step " +
                  std::to_string(arguments.continue_at + 1));
  else
    console.Print("Scenario \"" + name + "\"");

  PlayResult result = player->Play(arguments.continue_at);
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
  auto args = RestartArguments(arguments, path, result.next_step);
  host.Close();
  console.Print("Restarting the app at step " + std::to_string(result.next_step + 1));
  player.reset();
  std::cout.flush();
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv("/proc/self/exe", argv.data());
  std::cerr << "trailhunt: cannot restart: " << std::strerror(errno) << "\n";
  return 1;
}

}  // namespace app
