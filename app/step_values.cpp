/*
 * Finds and fills the ${name} uses in the texts of a JSON value. One scanner, ForEachUse, hands
 * each name and its bounds to a callback: NamesIn collects names through it and Fill replaces
 * them, so both accept the same syntax. Arrays and objects are walked recursively, and the first
 * failure ends the walk and is returned.
 */
#include "app/step_values.h"

#include "app/excerpt.h"

namespace app {
namespace {

constexpr size_t kMaxNameLength = 64;

// Calls use(name, start, end) for each ${name} of text; fails at a "${"
// that does not start one.
template <class Use>
engine::Status ForEachUse(const std::string& text, Use use) {
  for (size_t at = text.find("${"); at != std::string::npos; at = text.find("${", at)) {
    size_t close = text.find('}', at + 2);
    // Without a closing brace the name stays empty, and IsName refuses an empty name, so an
    // unclosed "${" and a bare "${}" fail through the same check.
    std::string_view name = close == std::string::npos
                                ? std::string_view()
                                : std::string_view(text).substr(at + 2, close - at - 2);
    if (!StepValues::IsName(name))
      return engine::Status::Fail(
          engine::ErrorKind::kInvalidContent,
          "in " + Excerpt::Quoted(text) + ", \"${\" must start a value's name, such as ${uid}");
    // The end bound lies just past the brace: in "a${x}b" the callback gets "x", 1 and 5.
    if (engine::Status s = use(std::string(name), at, close + 1); !s.ok()) return s;
    at = close + 1;
  }
  return engine::Ok();
}

engine::Status CollectNames(const nlohmann::json& value, std::vector<std::string>& names) {
  if (value.is_string())
    return ForEachUse(value.get_ref<const std::string&>(), [&](std::string name, size_t, size_t) {
      names.push_back(std::move(name));
      return engine::Ok();
    });
  // Iterating a JSON object yields its values, so keys are not searched.
  if (value.is_structured())
    for (const auto& element : value)
      if (engine::Status s = CollectNames(element, names); !s.ok()) return s;
  return engine::Ok();
}

}  // namespace

bool StepValues::IsName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength || (name[0] >= '0' && name[0] <= '9'))
    return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

engine::Result<std::vector<std::string>> StepValues::NamesIn(const nlohmann::json& value) {
  std::vector<std::string> names;
  if (engine::Status s = CollectNames(value, names); !s.ok()) return s.error();
  return names;
}

void StepValues::Merge(const std::map<std::string, std::string>& values) {
  for (const auto& [name, value] : values) values_[name] = value;
}

engine::Result<std::string> StepValues::FillText(const std::string& text) const {
  std::string out;
  size_t copied = 0;
  engine::Status filled = ForEachUse(text, [&](const std::string& name, size_t start, size_t end) {
    std::string value;
    // Tested before the kept values, so a value stored under "uid" is not used here.
    if (name == kUserId) {
      value = user_id_ ? user_id_() : std::string();
      if (value.empty())
        return engine::Status::Fail(engine::ErrorKind::kNotFound, "nobody signed in for ${uid}");
    } else if (auto it = values_.find(name); it != values_.end()) {
      value = it->second;
    } else {
      return engine::Status::Fail(engine::ErrorKind::kNotFound,
                                  "no value remembered as ${" + name + "}");
    }
    // Adds the literal text since the last use, then the value. With x kept as "7", "a${x}b" grows
    // as "a", "a7", and the append after the scan adds "b". The output is not scanned again, so a
    // "${" inside a value stays as it is.
    out.append(text, copied, start - copied);
    out += value;
    copied = end;
    return engine::Ok();
  });
  if (!filled.ok()) return filled.error();
  out.append(text, copied, std::string::npos);
  return out;
}

engine::Result<nlohmann::json> StepValues::Fill(const nlohmann::json& value) const {
  if (value.is_string()) {
    auto text = FillText(value.get_ref<const std::string&>());
    if (!text.ok()) return text.error();
    return nlohmann::json(std::move(*text));
  }
  if (!value.is_structured()) return value;
  nlohmann::json out = value;
  for (auto it = out.begin(); it != out.end(); ++it) {
    auto filled = Fill(*it);
    if (!filled.ok()) return filled.error();
    *it = std::move(*filled);
  }
  return out;
}

}  // namespace app
