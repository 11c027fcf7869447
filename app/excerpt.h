// Short quotations of what a scenario holds, for messages: a value or a
// text of any size comes out at most a couple of hundred characters long,
// cut short with "…", so a step of a hundred megabytes gives a message of
// one line. Nesting is followed only a few levels down, so quoting never
// recurses deeply, whatever the value.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace app {

class Excerpt {
 public:
  static constexpr size_t kMaxChars = 200;

  // The value as JSON text.
  static std::string Of(const nlohmann::json& value);
  // The text in double quotes, as it is (no escapes).
  static std::string Quoted(std::string_view text);
};

}  // namespace app
