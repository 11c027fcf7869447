// The phone running the game, for the program: makes the run's folders and
// opens the game's start-up (scenes::GameStartup: the engine, the device and
// its preferences, the cloud, the content, the map services, the scenes
// from scene 0) with the run's settings, runs frames (fixed 1/60 s steps as
// fast as the machine goes, or real time at 60 frames a second), and prints
// the log, each delivered notification and each share. Close() ends the run
// as a normal quit does: everything closes in reverse, the engine first, and
// the preferences are saved.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/console_log.h"
#include "app/scenario.h"
#include "engine/core/result.h"
#include "scenes/game_startup.h"

namespace app {

struct HostOptions {
  std::string cloud_dir;        // empty: a fresh folder under the temporary directory
  std::string device_dir;       // likewise
  std::string screenshots_dir;  // empty: <device folder>/screenshots
  bool realtime = false;
  std::optional<uint64_t> seed;
  std::string culture;   // empty: the scenario's, else the device's default
  int screen_width = 0;  // 0: the default screen
  int screen_height = 0;
  // The device clock in fixed steps starts here (a restart continues the
  // clock); otherwise at the scenario's start time, else the real time now.
  std::optional<int64_t> clock_unix_ms;
  ScenarioSettings settings;
};

class Host {
 public:
  explicit Host(ConsoleLog& console);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // On failure, the error says why the run cannot start, and nothing stays
  // open.
  engine::Status Open(HostOptions options);
  void Close();

  // One frame.
  void Frame();
  // Writes a render of the screen to a PNG file.
  std::function<std::string(const std::string& file)> Capture() const;

  const HostOptions& options() const { return options_; }
  // What loading the game's content found.
  const game::ContentReport& content_report() const;

  // The source tree's content/ (the gazetteer, the demo scenario).
  static std::string SourceDir();

 private:
  engine::Status MakeFolders();
  scenes::GameStartupSettings StartupSettings() const;
  void ListenToThePhone();

  ConsoleLog& console_;
  HostOptions options_;
  std::unique_ptr<scenes::GameStartup> startup_;
  bool open_ = false;
  std::chrono::steady_clock::time_point last_frame_;
};

}  // namespace app
