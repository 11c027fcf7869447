// The values a scenario keeps while it plays (the `remember` step) and
// fills into later steps: in every text of a step, however deep, each
// ${name} is replaced by the value kept under that name. ${uid} needs no
// remembering: it is the id of the player signed in when the step begins.
// A "${" that does not start a well-formed ${name} is a fault of the
// scenario, found when it loads.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/result.h"

namespace app {

class StepValues {
 public:
  static constexpr const char* kUserId = "uid";

  // Letters, digits and '_', not starting with a digit; at most 64.
  static bool IsName(std::string_view name);
  // The names a value's texts use, in order.
  static engine::Result<std::vector<std::string>> NamesIn(const nlohmann::json& value);

  void Set(const std::string& name, const std::string& value) { values_[name] = value; }
  void Merge(const std::map<std::string, std::string>& values);
  const std::map<std::string, std::string>& All() const { return values_; }

  // Where ${uid} comes from: the signed-in player's id, empty for nobody.
  void SetUserIdSource(std::function<std::string()> source) { user_id_ = std::move(source); }

  // The value with every ${name} filled in; fails saying which name has
  // no value ("no value remembered as ${tag}", "nobody signed in for
  // ${uid}").
  engine::Result<nlohmann::json> Fill(const nlohmann::json& value) const;

 private:
  engine::Result<std::string> FillText(const std::string& text) const;

  std::map<std::string, std::string> values_;
  std::function<std::string()> user_id_;
};

}  // namespace app
