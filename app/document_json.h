// Document values and JSON, both ways, for people and scenarios: the
// `cloud get` command prints a document as JSON, and a scenario's
// cloud_merge step writes JSON fields into one. Timestamps print as UTC
// text with nanoseconds. From JSON, whole numbers stay 64-bit integers and
// numbers with a fraction or an exponent are doubles, as they were written;
// objects are maps (their fields in the order of their names, as the JSON
// library keeps them) and arrays arrays.
#pragma once

#include <nlohmann/json.hpp>

#include "cloud/documents/value.h"
#include "engine/core/result.h"

namespace app {

class DocumentJson {
 public:
  static nlohmann::json ToJson(const cloud::Value& value);
  static nlohmann::json ToJson(const cloud::Map& fields);

  // Fails ("invalid-content") for a whole number beyond the 64-bit range.
  static engine::Result<cloud::Value> FromJson(const nlohmann::json& value);
  // The fields of a JSON object; fails for anything else.
  static engine::Result<cloud::Map> FieldsFromJson(const nlohmann::json& object);
};

}  // namespace app
