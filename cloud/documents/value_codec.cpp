/*
 * Turns a document's fields into bytes and back, with a writer and a reader that mirror each
 * other. Encode puts a version byte and then walks the map recursively, writing a tag byte and
 * that tag's payload for each value. Decode follows the same grammar through a cursor whose
 * methods return false once the input does not fit, and that false travels up to become nullopt. A
 * change to one side has to be made to the other, or stored rows stop decoding.
 */
#include "cloud/documents/value_codec.h"

#include <cstring>

namespace cloud {
namespace {

// Decode refuses any other first byte, so a layout change that kept this number would have old
// rows read by new rules.
constexpr char kVersion = 1;
constexpr int kMaxDepth = 64;

// These letters are part of stored rows, so changing one makes existing data unreadable. Bools
// need no payload because the tag itself holds the value.
enum Tag : char {
  kNull = 'n',
  kFalse = 'f',
  kTrue = 't',
  kInteger = 'i',
  kDouble = 'd',
  kTimestamp = 'p',
  kText = 's',
  kArray = 'a',
  kMap = 'm',
};

// Seven bits go in each byte, lowest first, with the top bit set on all but the last: 300 becomes
// 0xAC 0x02, and 0 still takes one byte.
void PutVarint(std::string& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7f) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

void PutFixed64(std::string& out, uint64_t v) {
  char b[8];
  std::memcpy(b, &v, 8);
  out.append(b, 8);
}

void PutText(std::string& out, std::string_view s) {
  PutVarint(out, s.size());
  out.append(s);
}

void EncodeMap(std::string& out, const Map& m);

void EncodeValue(std::string& out, const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null:
    // A transform has no stored form and is written as null, so Decode never returns one.
    case Value::Kind::Transform:
      out.push_back(kNull);
      break;
    case Value::Kind::Bool:
      out.push_back(v.AsBool() ? kTrue : kFalse);
      break;
    case Value::Kind::Integer:
      out.push_back(kInteger);
      PutFixed64(out, static_cast<uint64_t>(v.AsInteger()));
      break;
    case Value::Kind::Double: {
      out.push_back(kDouble);
      double d = v.AsDouble();
      uint64_t bits;
      std::memcpy(&bits, &d, 8);
      PutFixed64(out, bits);
      break;
    }
    case Value::Kind::Timestamp:
      out.push_back(kTimestamp);
      PutFixed64(out, static_cast<uint64_t>(v.AsTimestamp().seconds));
      PutVarint(out, static_cast<uint32_t>(v.AsTimestamp().nanos));
      break;
    case Value::Kind::Text:
      out.push_back(kText);
      PutText(out, v.AsText());
      break;
    case Value::Kind::Array:
      out.push_back(kArray);
      PutVarint(out, v.AsArray().size());
      for (const auto& e : v.AsArray()) EncodeValue(out, e);
      break;
    case Value::Kind::Map:
      out.push_back(kMap);
      EncodeMap(out, v.AsMap());
      break;
  }
}

void EncodeMap(std::string& out, const Map& m) {
  PutVarint(out, m.size());
  for (const auto& [k, v] : m) {
    PutText(out, k);
    EncodeValue(out, v);
  }
}

class Reader {
 public:
  explicit Reader(std::string_view b) : b_(b) {}
  bool AtEnd() const { return pos_ == b_.size(); }

  bool Byte(char& c) {
    if (pos_ >= b_.size()) return false;
    c = b_[pos_++];
    return true;
  }
  // Reads ten bytes at most (shifts 0 to 63); if the tenth still has its top bit set, the number
  // is refused.
  bool Varint(uint64_t& v) {
    v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      char c;
      if (!Byte(c)) return false;
      v |= static_cast<uint64_t>(static_cast<unsigned char>(c) & 0x7f) << shift;
      if (!(static_cast<unsigned char>(c) & 0x80)) return true;
    }
    return false;
  }
  bool Fixed64(uint64_t& v) {
    if (b_.size() - pos_ < 8) return false;
    std::memcpy(&v, b_.data() + pos_, 8);
    pos_ += 8;
    return true;
  }
  bool Text(std::string& s) {
    uint64_t n;
    // pos_ never passes the end, so the subtraction cannot wrap, whereas adding a huge n to pos_
    // could.
    if (!Varint(n) || n > b_.size() - pos_) return false;
    s.assign(b_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  // A count of items each at least one byte long, so a damaged count cannot
  // make us reserve more than the input could hold.
  bool Count(uint64_t& n) { return Varint(n) && n <= b_.size() - pos_; }

  bool ReadValue(Value& out, int depth);
  bool ReadMap(Map& out, int depth) {
    if (depth > kMaxDepth) return false;
    uint64_t n;
    if (!Count(n)) return false;
    for (uint64_t i = 0; i < n; ++i) {
      std::string key;
      Value v;
      if (!Text(key) || !ReadValue(v, depth + 1)) return false;
      // A key that occurs twice ends up once, at its first position with its last value.
      out.Set(std::move(key), std::move(v));
    }
    return true;
  }

 private:
  std::string_view b_;
  size_t pos_ = 0;
};

// The depth limit bounds the recursion on damaged input. An array adds one level and a map two,
// one here and one in ReadMap: values of the outermost map are at depth 1, those of a map inside
// it at 3.
bool Reader::ReadValue(Value& out, int depth) {
  if (depth > kMaxDepth) return false;
  char tag;
  if (!Byte(tag)) return false;
  switch (tag) {
    case kNull:
      out = Value();
      return true;
    case kFalse:
      out = Value(false);
      return true;
    case kTrue:
      out = Value(true);
      return true;
    case kInteger: {
      uint64_t v;
      if (!Fixed64(v)) return false;
      out = Value(static_cast<int64_t>(v));
      return true;
    }
    case kDouble: {
      uint64_t bits;
      if (!Fixed64(bits)) return false;
      double d;
      std::memcpy(&d, &bits, 8);
      out = Value(d);
      return true;
    }
    case kTimestamp: {
      uint64_t s, n;
      // Keeping nanos below one second also makes the narrowing to 32 bits lossless.
      if (!Fixed64(s) || !Varint(n) || n >= 1000000000) return false;
      out = Value(Timestamp{static_cast<int64_t>(s), static_cast<int32_t>(n)});
      return true;
    }
    case kText: {
      std::string s;
      if (!Text(s)) return false;
      out = Value(std::move(s));
      return true;
    }
    case kArray: {
      uint64_t n;
      if (!Count(n)) return false;
      Array a;
      a.reserve(n);
      for (uint64_t i = 0; i < n; ++i) {
        Value e;
        if (!ReadValue(e, depth + 1)) return false;
        a.push_back(std::move(e));
      }
      out = Value(std::move(a));
      return true;
    }
    case kMap: {
      Map m;
      if (!ReadMap(m, depth + 1)) return false;
      out = Value(std::move(m));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

std::string ValueCodec::Encode(const Map& fields) {
  std::string out;
  out.push_back(kVersion);
  EncodeMap(out, fields);
  return out;
}

std::optional<Map> ValueCodec::Decode(std::string_view bytes) {
  Reader r(bytes);
  char version;
  if (!r.Byte(version) || version != kVersion) return std::nullopt;
  Map m;
  // Leftover bytes count as damage too. An empty map is just the version byte and a zero count,
  // while empty input has already failed at the version.
  if (!r.ReadMap(m, 0) || !r.AtEnd()) return std::nullopt;
  return m;
}

}  // namespace cloud
