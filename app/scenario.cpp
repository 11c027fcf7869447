#include "app/scenario.h"

#include <ctime>
#include <fstream>
#include <set>
#include <sstream>

namespace app {
namespace {

enum class FieldType { Text, Number, Bool, Any };

struct FieldRule {
  const char* name;
  FieldType type;
  bool required;
};

struct KindRule {
  const char* kind;
  std::vector<FieldRule> fields;
};

const std::vector<KindRule>& Kinds() {
  using T = FieldType;
  static const std::vector<KindRule> kinds = {
      {"tap", {{"object", T::Text, true}}},
      {"type", {{"object", T::Text, true}, {"text", T::Text, true}}},
      {"hold", {{"object", T::Text, true}, {"seconds", T::Number, true}}},
      {"drag", {{"from", T::Any, true}, {"to", T::Any, true}, {"seconds", T::Number, false}}},
      {"wait", {{"seconds", T::Number, true}}},
      {"wait_for",
       {{"active", T::Text, false},
        {"inactive", T::Text, false},
        {"text", T::Text, false},
        {"equals", T::Text, false},
        {"scene", T::Text, false},
        {"log", T::Text, false},
        {"log_contains", T::Text, false},
        {"notification", T::Text, false}}},
      {"walk_to",
       {{"lat", T::Number, true}, {"lon", T::Number, true}, {"speed_kmh", T::Number, false}}},
      {"apple_sign_in", {{"email", T::Text, true}, {"subject", T::Text, false}}},
      {"set_location",
       {{"lat", T::Number, true}, {"lon", T::Number, true}, {"altitude", T::Number, false}}},
      {"look", {{"yaw", T::Number, false}, {"pitch", T::Number, false}}},
      {"expect_text", {{"object", T::Text, true}, {"text", T::Text, true}}},
      {"expect_log", {{"text", T::Text, true}, {"contains", T::Bool, false}}},
      {"expect_notification", {{"title", T::Text, true}, {"text", T::Text, false}}},
      {"screenshot", {{"file", T::Text, true}}},
      {"follow_mail_link", {{"to", T::Text, true}}},
      {"read_sms_code", {{"to", T::Text, true}, {"field", T::Text, true}}},
      {"answer_permission", {{"permission", T::Text, true}, {"answer", T::Text, true}}},
      {"set",
       {{"object", T::Text, true},
        {"component", T::Text, true},
        {"field", T::Text, true},
        {"value", T::Any, true}}},
      {"restart", {}},
  };
  return kinds;
}

const char* TypeWord(FieldType type) {
  switch (type) {
    case FieldType::Text:
      return "a text";
    case FieldType::Number:
      return "a number";
    case FieldType::Bool:
      return "true or false";
    case FieldType::Any:
      return "a value";
  }
  return "a value";
}

bool HasType(const nlohmann::json& v, FieldType type) {
  switch (type) {
    case FieldType::Text:
      return v.is_string();
    case FieldType::Number:
      return v.is_number();
    case FieldType::Bool:
      return v.is_boolean();
    case FieldType::Any:
      return true;
  }
  return false;
}

// A point of a drag: an object's name or path, or screen pixels [x, y].
bool IsDragPoint(const nlohmann::json& v) {
  if (v.is_string()) return true;
  return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
}

std::optional<std::chrono::system_clock::time_point> ParseUtc(const std::string& text) {
  std::tm tm{};
  std::istringstream in(text);
  in >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%S");
  if (in.fail()) return std::nullopt;
  char z = 0;
  in >> z;
  if (z != 'Z' || in.peek() != EOF) return std::nullopt;
  time_t t = timegm(&tm);
  return std::chrono::system_clock::from_time_t(t);
}

// Checks one step; the empty text when it is sound.
std::string CheckStep(const nlohmann::json& step, ScenarioStep& out) {
  if (!step.is_object()) return "a step must be an object, found " + step.dump();
  if (!step.contains("kind") || !step["kind"].is_string()) return "a step needs a \"kind\" text";
  out.kind = step["kind"].get<std::string>();
  const KindRule* rule = nullptr;
  for (const auto& k : Kinds())
    if (out.kind == k.kind) rule = &k;
  if (!rule) return "unknown kind \"" + out.kind + "\"";
  for (const auto& [key, value] : step.items()) {
    if (key == "kind" || key == "note") continue;
    if (key == "timeout") {
      if (!value.is_number() || value.get<double>() <= 0)
        return "\"timeout\" must be a positive number";
      out.timeout = value.get<double>();
      continue;
    }
    const FieldRule* field = nullptr;
    for (const auto& f : rule->fields)
      if (key == f.name) field = &f;
    if (!field) return "unknown field \"" + key + "\"";
    if (!HasType(value, field->type))
      return "\"" + key + "\" must be " + TypeWord(field->type) + ", found " + value.dump();
  }
  for (const auto& f : rule->fields)
    if (f.required && !step.contains(f.name)) return std::string("missing \"") + f.name + "\"";

  if (out.kind == "wait_for") {
    int conditions = 0;
    for (const char* c :
         {"active", "inactive", "text", "scene", "log", "log_contains", "notification"})
      conditions += step.contains(c) ? 1 : 0;
    if (conditions != 1)
      return "needs exactly one of \"active\", \"inactive\", \"text\", \"scene\", \"log\", "
             "\"log_contains\", \"notification\"";
    if (step.contains("text") != step.contains("equals")) return "\"text\" goes with \"equals\"";
  }
  if (out.kind == "drag" && (!IsDragPoint(step["from"]) || !IsDragPoint(step["to"])))
    return "\"from\" and \"to\" must each be an object's name or [x, y] in pixels";
  if ((out.kind == "wait" || out.kind == "hold" || out.kind == "drag") &&
      step.contains("seconds") && step["seconds"].get<double>() < 0)
    return "\"seconds\" must not be negative";
  if (out.kind == "walk_to" && step.contains("speed_kmh") && step["speed_kmh"].get<double>() <= 0)
    return "\"speed_kmh\" must be positive";
  if (out.kind == "answer_permission" &&
      !device::PermissionAnswerFromName(step["answer"].get<std::string>()))
    return "\"answer\" must be \"granted\", \"denied\" or \"dismissed\"";
  if (out.kind == "screenshot") {
    std::string file = step["file"].get<std::string>();
    bool plain = !file.empty() && file.find('/') == std::string::npos &&
                 file.find('\\') == std::string::npos && file.find("..") == std::string::npos &&
                 file.front() != '.';
    if (!plain || file.size() < 5 || file.substr(file.size() - 4) != ".png")
      return "\"file\" must be a plain file name ending in .png, found \"" + file + "\"";
  }
  out.args = step;
  return {};
}

std::string CheckSettings(const nlohmann::json& s, ScenarioSettings& out) {
  if (!s.is_object()) return "\"settings\" must be an object";
  for (const auto& [key, value] : s.items()) {
    if (key == "start_location") {
      if (!value.is_object() || !value.contains("lat") || !value.contains("lon") ||
          !value["lat"].is_number() || !value["lon"].is_number())
        return "\"start_location\" must be {\"lat\": number, \"lon\": number}";
      out.startLatitude = value["lat"].get<double>();
      out.startLongitude = value["lon"].get<double>();
    } else if (key == "start_time") {
      auto t = value.is_string() ? ParseUtc(value.get<std::string>()) : std::nullopt;
      if (!t) return "\"start_time\" must be UTC like \"2027-01-01T10:00:00Z\"";
      out.startTime = t;
    } else if (key == "culture") {
      if (!value.is_string()) return "\"culture\" must be a text";
      out.culture = value.get<std::string>();
    } else if (key == "permissions") {
      if (!value.is_object()) return "\"permissions\" must be an object of name to answer";
      for (const auto& [name, answer] : value.items()) {
        std::string word = answer.is_string() ? answer.get<std::string>() : "";
        if (word == "ask") {
          out.permissions[Scenario::PermissionName(name)] = std::nullopt;
        } else if (auto a = device::PermissionAnswerFromName(word)) {
          out.permissions[Scenario::PermissionName(name)] = *a;
        } else {
          return "permission \"" + name +
                 "\" must be answered \"granted\", \"denied\", \"dismissed\" or \"ask\"";
        }
      }
    } else if (key == "apple_account") {
      if (!value.is_boolean()) return "\"apple_account\" must be true or false";
      out.appleAccount = value.get<bool>();
    } else if (key == "ar_available") {
      if (value.is_boolean()) {
        out.arAvailability = value.get<bool>() ? device::ArAvailability::Supported
                                               : device::ArAvailability::Unsupported;
      } else if (value == "needs_install") {
        out.arAvailability = device::ArAvailability::NeedsInstall;
      } else {
        return "\"ar_available\" must be true, false or \"needs_install\"";
      }
    } else {
      return "unknown setting \"" + key + "\"";
    }
  }
  return {};
}

}  // namespace

std::vector<std::string> Scenario::Kinds() {
  std::vector<std::string> out;
  for (const auto& k : app::Kinds()) out.push_back(k.kind);
  return out;
}

std::string Scenario::PermissionName(const std::string& name) {
  static const std::map<std::string, std::string> shorts = {
      {"location", "android.permission.ACCESS_FINE_LOCATION"},
      {"camera", "android.permission.CAMERA"},
      {"read_storage", "android.permission.READ_EXTERNAL_STORAGE"},
      {"write_storage", "android.permission.WRITE_EXTERNAL_STORAGE"},
      {"notifications", "android.permission.POST_NOTIFICATIONS"},
  };
  auto it = shorts.find(name);
  return it == shorts.end() ? name : it->second;
}

std::optional<Scenario> Scenario::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path, error);
}

std::optional<Scenario> Scenario::Parse(const std::string& text, const std::string& file,
                                        std::string* error) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    *error = file + ": not valid JSON";
    return std::nullopt;
  }
  if (!doc.is_object()) {
    *error = file + ": a scenario is an object with \"name\" and \"steps\"";
    return std::nullopt;
  }
  Scenario scenario;
  scenario.file = file;
  for (const auto& [key, value] : doc.items()) {
    if (key == "name" || key == "steps" || key == "settings" || key == "note") continue;
    *error = file + ": unknown field \"" + key + "\"";
    return std::nullopt;
  }
  if (!doc.contains("name") || !doc["name"].is_string()) {
    *error = file + ": needs a \"name\" text";
    return std::nullopt;
  }
  scenario.name = doc["name"].get<std::string>();
  if (doc.contains("settings")) {
    if (std::string why = CheckSettings(doc["settings"], scenario.settings); !why.empty()) {
      *error = file + ": settings: " + why;
      return std::nullopt;
    }
  }
  if (!doc.contains("steps") || !doc["steps"].is_array()) {
    *error = file + ": needs a \"steps\" list";
    return std::nullopt;
  }
  int number = 0;
  for (const auto& step : doc["steps"]) {
    ScenarioStep parsed;
    parsed.number = ++number;
    if (std::string why = CheckStep(step, parsed); !why.empty()) {
      *error = file + ": step " + std::to_string(number) +
               (parsed.kind.empty() ? "" : " (" + parsed.kind + ")") + ": " + why;
      return std::nullopt;
    }
    scenario.steps.push_back(std::move(parsed));
  }
  return scenario;
}

}  // namespace app
