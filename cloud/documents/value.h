// A field value of the document database: null, bool, 64-bit integer,
// double, text, timestamp, array or map. Integers of any width are kept as
// 64-bit integers and floats as doubles; the two number kinds never turn into
// each other on the way through the store. Maps keep the order of their
// keys and take keys literally (dots and spaces are part of a key).
//
// A value may also be a write-only field transform (see FieldValue); reads
// never deliver one.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/result.h"

namespace cloud {

class Value;

// Seconds and nanoseconds since the Unix epoch, UTC.
struct Timestamp {
  int64_t seconds = 0;
  int32_t nanos = 0;
  auto operator<=>(const Timestamp&) const = default;
  bool operator==(const Timestamp&) const = default;
};

using Array = std::vector<Value>;

// An ordered map of field name to value. Setting an existing key keeps its
// position; a new key goes last.
class Map {
 public:
  using Entry = std::pair<std::string, Value>;
  Map() = default;
  Map(std::initializer_list<Entry> entries);

  const Value* Find(std::string_view key) const;
  Value* Find(std::string_view key);
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  void Set(std::string key, Value value);
  bool Erase(std::string_view key);

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  std::vector<std::string> Keys() const;

  // Equal entries in the same order.
  bool operator==(const Map& other) const;

 private:
  std::vector<Entry> entries_;
};

// A transform carried by a write; applied to the stored value by the store.
struct Transform {
  enum class Kind { ArrayUnion, Increment, ServerTimestamp, Delete };
  Kind kind = Kind::Delete;
  Array elements;                          // ArrayUnion
  std::variant<int64_t, double> amount{};  // Increment
  bool operator==(const Transform&) const = default;
};

// A typed read that did not match the stored kind, or a missing field: the
// accessors' way of saying they were misused, like reading the value of a
// failed Result. Data whose kind is not known is read with Value::Read<T>,
// which answers a Result instead.
class ValueError : public std::runtime_error {
 public:
  explicit ValueError(engine::Error error)
      : std::runtime_error(error.FullText()), error_(std::move(error)) {}
  const engine::Error& error() const { return error_; }

 private:
  engine::Error error_;
};

class Value {
 public:
  // Order of the kinds is the order of values of different kinds in queries.
  enum class Kind { Null, Bool, Integer, Double, Timestamp, Text, Array, Map, Transform };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : data_(b) {}
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) Value(T i)
      : data_(static_cast<int64_t>(i)) {}
  template <std::floating_point T>
  Value(T d) : data_(static_cast<double>(d)) {}
  Value(const char* s) : data_(std::string(s)) {}
  Value(std::string s) : data_(std::move(s)) {}
  Value(std::string_view s) : data_(std::string(s)) {}
  Value(Timestamp t) : data_(t) {}
  Value(Array a) : data_(std::make_shared<Array>(std::move(a))) {}
  Value(Map m) : data_(std::make_shared<Map>(std::move(m))) {}
  Value(Transform t) : data_(std::make_shared<Transform>(std::move(t))) {}

  Kind kind() const { return static_cast<Kind>(data_.index()); }
  bool IsNull() const { return kind() == Kind::Null; }
  bool IsBool() const { return kind() == Kind::Bool; }
  bool IsInteger() const { return kind() == Kind::Integer; }
  bool IsDouble() const { return kind() == Kind::Double; }
  bool IsNumber() const { return IsInteger() || IsDouble(); }
  bool IsTimestamp() const { return kind() == Kind::Timestamp; }
  bool IsText() const { return kind() == Kind::Text; }
  bool IsArray() const { return kind() == Kind::Array; }
  bool IsMap() const { return kind() == Kind::Map; }
  bool IsTransform() const { return kind() == Kind::Transform; }

  // Typed reads; a kind mismatch throws ValueError ("invalid-argument").
  // AsDouble accepts an integer (widened); AsInt32 refuses an integer outside
  // the 32-bit range; AsInteger never accepts a double.
  bool AsBool() const;
  int64_t AsInteger() const;
  int32_t AsInt32() const;
  double AsDouble() const;
  float AsFloat() const { return static_cast<float>(AsDouble()); }
  const std::string& AsText() const;
  Timestamp AsTimestamp() const;
  const Array& AsArray() const;
  const Map& AsMap() const;
  const Transform& AsTransform() const;

  // Typed read by C++ type, for DocumentSnapshot::Get<T>.
  template <class T>
  T As() const;
  // The same read for a value whose kind is not known (a stored document's
  // field): the value, or the "invalid-argument" error As<T>() would throw.
  // For bool, int64_t, int32_t, double, float, std::string, Timestamp,
  // Array, Map and Value.
  template <class T>
  engine::Result<T> Read() const;

  // Values are equal when of the same kind and equal content; integer 1 and
  // double 1.0 are different values.
  bool operator==(const Value& other) const;

  // Query order: null < bool < number < timestamp < text < array < map.
  // Integers and doubles compare by numeric value (NaN first); text by its
  // UTF-8 bytes; arrays element by element; maps entry by entry.
  static int Compare(const Value& a, const Value& b);
  // Position of a kind in the query order (integers and doubles share one).
  static int KindRank(Kind kind);

  static std::string_view KindName(Kind kind);
  std::string DebugString() const;

 private:
  engine::Error MismatchError(std::string_view wanted) const;
  // The stored T when the value is of that kind.
  template <class T>
  engine::Result<T> ReadKind(Kind wanted) const;
  engine::Result<int32_t> ReadInt32() const;
  [[noreturn]] void Mismatch(std::string_view wanted) const;

  std::variant<std::monostate, bool, int64_t, double, Timestamp, std::string,
               std::shared_ptr<Array>, std::shared_ptr<Map>, std::shared_ptr<Transform>>
      data_;
};

template <class T>
engine::Result<T> Value::ReadKind(Kind wanted) const {
  if (kind() != wanted) return MismatchError(KindName(wanted));
  if constexpr (std::is_same_v<T, Array> || std::is_same_v<T, Map>)
    return *std::get<std::shared_ptr<T>>(data_);
  else
    return std::get<T>(data_);
}

template <class T>
engine::Result<T> Value::Read() const {
  if constexpr (std::is_same_v<T, Value>) {
    return *this;
  } else if constexpr (std::is_same_v<T, int32_t>) {
    return ReadInt32();
  } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
    if (!IsNumber()) return MismatchError("a number");
    return static_cast<T>(AsDouble());
  } else {
    constexpr Kind kind = std::is_same_v<T, bool>          ? Kind::Bool
                          : std::is_same_v<T, int64_t>     ? Kind::Integer
                          : std::is_same_v<T, std::string> ? Kind::Text
                          : std::is_same_v<T, Timestamp>   ? Kind::Timestamp
                          : std::is_same_v<T, Array>       ? Kind::Array
                                                           : Kind::Map;
    static_assert(kind != Kind::Map || std::is_same_v<T, Map>, "no stored kind reads as this type");
    return ReadKind<T>(kind);
  }
}

template <>
inline bool Value::As<bool>() const {
  return AsBool();
}
template <>
inline int64_t Value::As<int64_t>() const {
  return AsInteger();
}
template <>
inline int32_t Value::As<int32_t>() const {
  return AsInt32();
}
template <>
inline double Value::As<double>() const {
  return AsDouble();
}
template <>
inline float Value::As<float>() const {
  return AsFloat();
}
template <>
inline std::string Value::As<std::string>() const {
  return AsText();
}
template <>
inline Timestamp Value::As<Timestamp>() const {
  return AsTimestamp();
}
template <>
inline Array Value::As<Array>() const {
  return AsArray();
}
template <>
inline Map Value::As<Map>() const {
  return AsMap();
}
template <>
inline Value Value::As<Value>() const {
  return *this;
}

}  // namespace cloud
