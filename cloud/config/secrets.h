// Random secrets and the encodings the cloud services share: ids drawn from
// letters and digits, hex tokens, SHA-256 digests (what the cloud keeps in
// place of a token or code) and unpadded base64url (signed tokens). Every
// random value comes from libsodium's generator. Thread-safe.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloud {

class Secrets {
 public:
  // length characters, each uniform over A-Z, a-z and 0-9.
  static std::string RandomId(size_t length);
  // bytes random bytes written as lower-case hex.
  static std::string RandomHex(size_t bytes);
  // count decimal digits, uniform (leading zeros kept).
  static std::string RandomDigits(size_t count);
  static std::string Sha256Hex(std::string_view data);
  static std::vector<uint8_t> Sha256(std::string_view data);

  static std::string Base64UrlEncode(const uint8_t* data, size_t size);
  static std::string Base64UrlEncode(std::string_view data);
  // Accepts unpadded base64url only; nullopt for anything else.
  static std::optional<std::string> Base64UrlDecode(std::string_view text);

  // Constant-time comparison for digests and tokens.
  static bool Equal(std::string_view a, std::string_view b);
};

}  // namespace cloud
