// A scenario: a name, the settings of the phone it plays on, and the steps
// a player takes. Loading checks every step against its kind's fields (the
// required ones present, each of the right JSON type, no unknown ones), so
// a typing mistake is reported before anything plays, naming the file, the
// step number (from 1) and its kind.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "device/ar/ar_availability.h"
#include "device/permission_answer.h"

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
};

struct ScenarioStep {
  int number = 0;  // from 1
  std::string kind;
  nlohmann::json args;  // the step object as written
  double timeout = 0;   // seconds of game time; 0: the kind's default
};

class Scenario {
 public:
  std::string file;
  std::string name;
  ScenarioSettings settings;
  std::vector<ScenarioStep> steps;

  // The loaded scenario, or nullopt with *error naming the file and what is wrong.
  static std::optional<Scenario> Load(const std::string& path, std::string* error);
  static std::optional<Scenario> Parse(const std::string& text, const std::string& file,
                                       std::string* error);

  // The step kinds a scenario may use.
  static std::vector<std::string> Kinds();
  // Full permission names for the short ones ("location", "camera",
  // "notifications", "read_storage", "write_storage"); others as given.
  static std::string PermissionName(const std::string& name);
};

}  // namespace app
