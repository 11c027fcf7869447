/*
 * Turns document values into JSON and back by recursion over their kinds. Each direction has a
 * pair of functions, one for a single value and one for a map of fields, which call each other for
 * nested maps. Writing out cannot report an error, while reading in stops at the first element
 * that fails and hands its error up unchanged, so a caller gets the whole value or none of it.
 */
#include "app/document_json.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>

#include "app/excerpt.h"

namespace app {

nlohmann::json DocumentJson::ToJson(const cloud::Map& fields) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, value] : fields) out[key] = ToJson(value);
  return out;
}

nlohmann::json DocumentJson::ToJson(const cloud::Value& v) {
  using K = cloud::Value::Kind;
  switch (v.kind()) {
    case K::Null:
      return nullptr;
    case K::Bool:
      return v.AsBool();
    case K::Integer:
      return v.AsInteger();
    case K::Double:
      return v.AsDouble();
    case K::Text:
      return v.AsText();
    case K::Timestamp: {
      cloud::Timestamp t = v.AsTimestamp();
      std::time_t seconds = static_cast<std::time_t>(t.seconds);
      std::tm tm{};
      // gmtime_r splits the seconds in UTC and fills our own tm, not a buffer shared between
      // threads.
      gmtime_r(&seconds, &tm);
      char text[64];
      // tm counts years from 1900 and months from 0. Seconds 0 with nanos 5 gives
      // "1970-01-01T00:00:00.000000005Z"; the nine digits keep the leading zeros that make the
      // fraction right.
      std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%09dZ", tm.tm_year + 1900,
                    tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, t.nanos);
      return text;
    }
    case K::Array: {
      nlohmann::json out = nlohmann::json::array();
      for (const auto& e : v.AsArray()) out.push_back(ToJson(e));
      return out;
    }
    case K::Map:
      return ToJson(v.AsMap());
    case K::Transform:
      return nullptr;  // never read back from the store
  }
  return nullptr;
}

engine::Result<cloud::Value> DocumentJson::FromJson(const nlohmann::json& v) {
  using T = nlohmann::json::value_t;
  switch (v.type()) {
    case T::null:
      return cloud::Value(nullptr);
    case T::boolean:
      return cloud::Value(v.get<bool>());
    case T::number_integer:
      return cloud::Value(v.get<int64_t>());
    case T::number_unsigned: {
      // The parser gives every non-negative integer this type, so plain 7 comes through here.
      // 9223372036854775807 still fits; one more would turn negative in the cast, so it is refused
      // first.
      uint64_t n = v.get<uint64_t>();
      if (n > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return engine::Error(engine::ErrorKind::kInvalidContent,
                             std::to_string(n) + " is beyond a document's 64-bit integers");
      return cloud::Value(static_cast<int64_t>(n));
    }
    case T::number_float:
      return cloud::Value(v.get<double>());
    case T::string:
      return cloud::Value(v.get<std::string>());
    case T::array: {
      cloud::Array out;
      for (const auto& e : v) {
        auto value = FromJson(e);
        if (!value.ok()) return value.error();
        out.push_back(std::move(*value));
      }
      return cloud::Value(std::move(out));
    }
    case T::object: {
      auto fields = FieldsFromJson(v);
      if (!fields.ok()) return fields.error();
      return cloud::Value(std::move(*fields));
    }
    // The kinds left are binary data and the parser's discarded value.
    default:
      return engine::Error(engine::ErrorKind::kInvalidContent,
                           Excerpt::Of(v) + " is not a document value");
  }
}

engine::Result<cloud::Map> DocumentJson::FieldsFromJson(const nlohmann::json& object) {
  if (!object.is_object())
    return engine::Error(engine::ErrorKind::kInvalidContent,
                         "fields must be an object, found " + Excerpt::Of(object));
  cloud::Map out;
  for (const auto& [key, element] : object.items()) {
    auto value = FromJson(element);
    if (!value.ok()) return value.error();
    out.Set(key, std::move(*value));
  }
  return out;
}

}  // namespace app
