// A scenario: a name, the settings of the phone it plays on, and the steps
// a player takes. Loading checks every step against its kind's fields (the
// required ones present, each of the right JSON type, values in range, no
// unknown ones), so a typing mistake is reported before anything plays,
// naming the file, the step number (from 1) and its kind, and quoting at
// most a short excerpt of what is wrong.
//
// An `include` step stands for the steps of another scenario file (its
// path relative to the including file), put in its place when loading: the
// loaded scenario has no include steps, and its steps are numbered in the
// order they play. A file that includes itself, directly or not, or one
// that cannot be read, is a load error naming both files.
//
// With "players" (two or more names), the scenario plays several phones
// on one cloud folder, and every step names the `player` who takes it; an
// include step's player takes the included steps that name none.
//
// A file larger than kMaxFileBytes is refused before it is read, JSON
// nested deeper than kMaxDepth is refused wherever it is, and so are more
// than kMaxSteps steps in all.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "device/ar/ar_availability.h"
#include "device/permission_answer.h"
#include "engine/core/result.h"

namespace app {

struct ScenarioSettings {
  std::optional<double> startLatitude;
  std::optional<double> startLongitude;
  // The device clock's start in fixed steps; empty: the real time at start.
  std::optional<std::chrono::system_clock::time_point> startTime;
  std::string culture;  // empty: the program's
  // Permission name to answer; std::nullopt: the dialog stays open until an
  // answer_permission step (written "ask").
  std::map<std::string, std::optional<device::PermissionAnswer>> permissions;
  // What the phone's AR availability check finds ("ar_available": true,
  // false or "needs_install").
  device::ArAvailability arAvailability = device::ArAvailability::Supported;
  // Whether the phone has an Apple account; with one, the sign-in sheet
  // waits for an apple_sign_in step.
  bool appleAccount = true;
  // The seed of the game's random numbers; the command line's wins.
  std::optional<uint64_t> seed;
};

struct ScenarioStep {
  int number = 0;  // from 1, in the order the steps play
  std::string kind;
  nlohmann::json args;  // the step object as written
  double timeout = 0;   // seconds of game time; 0: the kind's default
  std::string player;   // who takes it; empty in a scenario of one player
  // Where an included step was written ("parts/sign_up.json step 4");
  // empty for the scenario's own steps.
  std::string origin;

  // "step 12 (tap)", with the player and the origin when there are any:
  // "step 12 (tap, player a, parts/sign_up.json step 4)".
  std::string Label() const;
};

class Scenario {
 public:
  static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
  static constexpr int kMaxDepth = 32;
  // Files including files including files...
  static constexpr int kMaxIncludeDepth = 8;
  // Steps in all, the included ones counted as often as they are included.
  static constexpr size_t kMaxSteps = 100000;
  // The earliest and latest start_time the device clock can run from.
  static constexpr const char* kEarliestStart = "1970-01-01T00:00:00Z";
  static constexpr const char* kLatestStart = "2200-12-31T23:59:59Z";

  std::string file;
  std::string name;
  ScenarioSettings settings;
  std::vector<std::string> players;  // empty: one phone
  std::vector<ScenarioStep> steps;

  // The loaded scenario, or why not ("invalid-content" for what the file
  // holds, "io" or "not-found" when it cannot be read), the message naming
  // the file and what is wrong.
  static engine::Result<Scenario> Load(const std::string& path);
  // The same from text; includes are read relative to file's folder.
  static engine::Result<Scenario> Parse(const std::string& text, const std::string& file);

  // Checks a step as the loader does, for a step whose ${name} values
  // have been filled in since: the reason it is unsound, or success.
  static engine::Status CheckStep(const nlohmann::json& step);

  // The step kinds a scenario may use.
  static std::vector<std::string> Kinds();
  // Full permission names for the short ones ("location", "camera",
  // "notifications", "read_storage", "write_storage"); others as given.
  static std::string PermissionName(const std::string& name);
};

}  // namespace app
