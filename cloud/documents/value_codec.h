// The stored form of a document's fields: a compact, versioned byte string
// that keeps the order of map keys and the integer/double distinction.
// Decoding checks every length, so a damaged row is reported, never read
// past its end.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cloud/documents/value.h"

namespace cloud {

class ValueCodec {
 public:
  static std::string Encode(const Map& fields);
  // nullopt when the bytes are not a valid encoding.
  static std::optional<Map> Decode(std::string_view bytes);
};

}  // namespace cloud
