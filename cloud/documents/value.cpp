/*
 * Implements the value that documents are made of and the map that keeps its entries in insertion
 * order. The As accessors check the kind and throw ValueError on a mismatch, while ReadInt32
 * returns the error as a result. Two relations exist side by side: operator== needs equal kinds,
 * whereas Compare ranks the kinds first and puts integers and doubles on one number line. Arrays
 * and maps apply the same relation to their elements.
 */
#include "cloud/documents/value.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace cloud {

Map::Map(std::initializer_list<Entry> entries) {
  // Going through Set keeps keys unique: {a:1, b:2, a:3} becomes {a:3, b:2}, the last value at the
  // first position.
  for (const auto& e : entries) Set(e.first, e.second);
}

const Value* Map::Find(std::string_view key) const {
  // Lookup is a linear scan, so its cost grows with the number of entries.
  for (const auto& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}

Value* Map::Find(std::string_view key) {
  for (auto& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}

void Map::Set(std::string key, Value value) {
  // Replacing in place keeps the key's position, which matters because equality, Compare and
  // DebugString follow entry order.
  if (Value* existing = Find(key)) {
    *existing = std::move(value);
    return;
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

bool Map::Erase(std::string_view key) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->first == key) {
      entries_.erase(it);
      return true;
    }
  return false;
}

std::vector<std::string> Map::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const auto& e : entries_) keys.push_back(e.first);
  return keys;
}

bool Map::operator==(const Map& other) const {
  // Order counts: the same keys and values added in another order make an unequal map.
  return entries_ == other.entries_;
}

// The names carry their article so that they fit into MismatchError: "expected text, found an
// integer".
std::string_view Value::KindName(Kind kind) {
  switch (kind) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return "a boolean";
    case Kind::Integer:
      return "an integer";
    case Kind::Double:
      return "a double";
    case Kind::Timestamp:
      return "a timestamp";
    case Kind::Text:
      return "text";
    case Kind::Array:
      return "an array";
    case Kind::Map:
      return "a map";
    case Kind::Transform:
      return "a field transform";
  }
  return "?";
}

engine::Error Value::MismatchError(std::string_view wanted) const {
  return engine::Error(
      engine::ErrorKind::kInvalidArgument,
      "expected " + std::string(wanted) + ", found " + std::string(KindName(kind())));
}

void Value::Mismatch(std::string_view wanted) const {
  // This throws, so an accessor never reaches its std::get with the wrong kind.
  throw ValueError(MismatchError(wanted));
}

bool Value::AsBool() const {
  if (!IsBool()) Mismatch(KindName(Kind::Bool));
  return std::get<bool>(data_);
}

int64_t Value::AsInteger() const {
  if (!IsInteger()) Mismatch(KindName(Kind::Integer));
  return std::get<int64_t>(data_);
}

int32_t Value::AsInt32() const {
  auto read = Read<int32_t>();
  // Turns the returned error into an exception, for a wrong kind as well as for a number out of
  // range.
  if (!read.ok()) throw ValueError(read.error());
  return *read;
}

double Value::AsDouble() const {
  // Integers are accepted too, but beyond 2^53 the conversion may round. Compare avoids this by
  // not using AsDouble for mixed numbers.
  if (IsInteger()) return static_cast<double>(std::get<int64_t>(data_));
  if (!IsDouble()) Mismatch("a number");
  return std::get<double>(data_);
}

const std::string& Value::AsText() const {
  if (!IsText()) Mismatch(KindName(Kind::Text));
  return std::get<std::string>(data_);
}

Timestamp Value::AsTimestamp() const {
  if (!IsTimestamp()) Mismatch(KindName(Kind::Timestamp));
  return std::get<Timestamp>(data_);
}

const Array& Value::AsArray() const {
  if (!IsArray()) Mismatch(KindName(Kind::Array));
  // Returns a reference into the shared storage, not a copy; do not keep it longer than the value
  // that holds it.
  return *std::get<std::shared_ptr<Array>>(data_);
}

const Map& Value::AsMap() const {
  if (!IsMap()) Mismatch(KindName(Kind::Map));
  return *std::get<std::shared_ptr<Map>>(data_);
}

const Transform& Value::AsTransform() const {
  if (!IsTransform()) Mismatch(KindName(Kind::Transform));
  return *std::get<std::shared_ptr<Transform>>(data_);
}

engine::Result<int32_t> Value::ReadInt32() const {
  auto read = ReadKind<int64_t>(Kind::Integer);
  if (!read.ok()) return read.error();
  // Checked while still 64 bits wide: 2147483647 passes, 2147483648 gives an error instead of
  // wrapping.
  if (*read < std::numeric_limits<int32_t>::min() || *read > std::numeric_limits<int32_t>::max())
    return engine::Error(engine::ErrorKind::kInvalidArgument,
                         "integer " + std::to_string(*read) + " does not fit in 32 bits");
  return static_cast<int32_t>(*read);
}

bool Value::operator==(const Value& other) const {
  // Integer 1 and double 1.0 are unequal here, although Compare returns 0 for them.
  if (kind() != other.kind()) return false;
  switch (kind()) {
    case Kind::Null:
      return true;
    case Kind::Bool:
      return AsBool() == other.AsBool();
    case Kind::Integer:
      return AsInteger() == other.AsInteger();
    case Kind::Double: {
      // Bitwise, so that a stored NaN equals itself when results are compared.
      double a = std::get<double>(data_), b = std::get<double>(other.data_);
      // The second test makes 0.0 equal -0.0, whose bytes differ.
      return std::memcmp(&a, &b, sizeof a) == 0 || a == b;
    }
    case Kind::Timestamp:
      return AsTimestamp() == other.AsTimestamp();
    case Kind::Text:
      return AsText() == other.AsText();
    case Kind::Array:
      return AsArray() == other.AsArray();
    case Kind::Map:
      return AsMap() == other.AsMap();
    case Kind::Transform:
      return AsTransform() == other.AsTransform();
  }
  return false;
}

// Gives the order between kinds. Integer and Double share rank 2, so Compare goes on to their
// numeric values.
int Value::KindRank(Kind kind) {
  switch (kind) {
    case Kind::Null:
      return 0;
    case Kind::Bool:
      return 1;
    case Kind::Integer:
    case Kind::Double:
      return 2;
    case Kind::Timestamp:
      return 3;
    case Kind::Text:
      return 4;
    case Kind::Array:
      return 5;
    case Kind::Map:
      return 6;
    case Kind::Transform:
      return 7;
  }
  return 7;
}

namespace {

template <class T>
int Cmp(const T& a, const T& b) {
  // Needs only operator<, and yields exactly -1, 0 or 1, so callers may negate the result.
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Exact comparison of an integer with a double, NaN below every number.
int CompareIntDouble(int64_t i, double d) {
  if (std::isnan(d)) return 1;
  // This is 2^63, one above the largest int64_t. Both range checks must come before the cast
  // below, which is undefined for a double that does not fit.
  if (d >= 9223372036854775808.0) return -1;
  if (d < -9223372036854775808.0) return 1;
  // Comparing with the floor avoids rounding i to a double. For i = 2 and d = 2.5 the floor is 2,
  // the integers tie, and the lost fraction makes i smaller: -1. For i = -2 and d = -2.5 the floor
  // is -3, so i is greater: 1.
  double whole = std::floor(d);
  int64_t w = static_cast<int64_t>(whole);
  if (i != w) return Cmp(i, w);
  return whole < d ? -1 : 0;
}

int CompareDoubles(double a, double b) {
  bool na = std::isnan(a), nb = std::isnan(b);
  // NaN needs its own rule because < is false both ways, which would make it tie with every
  // number. Two NaNs tie, and one alone sorts first.
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  return Cmp(a, b);
}

}  // namespace

int Value::Compare(const Value& a, const Value& b) {
  int ra = KindRank(a.kind()), rb = KindRank(b.kind());
  if (ra != rb) return Cmp(ra, rb);
  switch (a.kind()) {
    case Kind::Null:
      return 0;
    case Kind::Bool:
      return Cmp(a.AsBool(), b.AsBool());
    case Kind::Integer:
    case Kind::Double:
      if (a.IsInteger() && b.IsInteger()) return Cmp(a.AsInteger(), b.AsInteger());
      if (a.IsDouble() && b.IsDouble())
        return CompareDoubles(std::get<double>(a.data_), std::get<double>(b.data_));
      if (a.IsInteger()) return CompareIntDouble(a.AsInteger(), std::get<double>(b.data_));
      // The arguments are swapped, so the sign is turned back: for a = 2.5 and b = 2 the inner
      // call gives -1 and the result is 1.
      return -CompareIntDouble(b.AsInteger(), std::get<double>(a.data_));
    case Kind::Timestamp:
      return Cmp(a.AsTimestamp(), b.AsTimestamp());
    case Kind::Text: {
      int c = a.AsText().compare(b.AsText());  // char_traits<char> compares as unsigned bytes
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case Kind::Array: {
      const Array &x = a.AsArray(), &y = b.AsArray();
      // The first differing element decides; if there is none, the shorter array comes first. So
      // [1, 2] is before [1, 2, 0], but [1, 3] is after it.
      for (size_t i = 0; i < x.size() && i < y.size(); ++i)
        if (int c = Compare(x[i], y[i])) return c;
      return Cmp(x.size(), y.size());
    }
    case Kind::Map: {
      auto x = a.AsMap().begin(), xe = a.AsMap().end();
      auto y = b.AsMap().begin(), ye = b.AsMap().end();
      for (; x != xe && y != ye; ++x, ++y) {
        // Entries are paired by position, not looked up by key. At each position the key decides
        // before the value, and the size only when one map runs out.
        if (int c = x->first.compare(y->first)) return c < 0 ? -1 : 1;
        if (int c = Compare(x->second, y->second)) return c;
      }
      return Cmp(a.AsMap().size(), b.AsMap().size());
    }
    case Kind::Transform:
      return 0;
  }
  return 0;
}

std::string Value::DebugString() const {
  switch (kind()) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return AsBool() ? "true" : "false";
    case Kind::Integer:
      return std::to_string(AsInteger());
    case Kind::Double: {
      // std::to_string prints six decimals, so 0.5 shows as 0.500000 and very small numbers as
      // zero.
      std::string s = std::to_string(std::get<double>(data_));
      return s;
    }
    case Kind::Timestamp:
      return "Timestamp(" + std::to_string(AsTimestamp().seconds) + ", " +
             std::to_string(AsTimestamp().nanos) + ")";
    case Kind::Text:
      // Text is neither quoted nor escaped, so the text "null" prints just like a null value; the
      // output cannot be parsed back.
      return AsText();
    case Kind::Array: {
      std::string s = "[";
      for (size_t i = 0; i < AsArray().size(); ++i)
        s += (i ? ", " : "") + AsArray()[i].DebugString();
      return s + "]";
    }
    case Kind::Map: {
      std::string s = "{";
      bool first = true;
      for (const auto& [k, v] : AsMap()) {
        s += (first ? "" : ", ") + k + ": " + v.DebugString();
        first = false;
      }
      return s + "}";
    }
    case Kind::Transform:
      return "<transform>";
  }
  return "?";
}

}  // namespace cloud
