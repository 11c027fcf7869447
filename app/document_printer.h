// `trailhunt cloud get PATH`: one document of a cloud folder as JSON, read
// as a server tool does (no access rules). Timestamps print as UTC text
// with nanoseconds. Returns the exit code: 0 printed, 1 missing or
// unreadable, 2 for a path that is not a document path.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "cloud/documents/value.h"

namespace app {

class DocumentPrinter {
 public:
  static int Get(const std::string& cloud_dir, const std::string& path, std::ostream& out,
                 std::ostream& err);
  static nlohmann::json ToJson(const cloud::Value& value);
  static nlohmann::json ToJson(const cloud::Map& fields);
};

}  // namespace app
