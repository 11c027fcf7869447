/*
 * Wraps libsodium in functions that return strings and byte vectors. Those that draw random
 * values, hash or convert base64url run EnsureSodium first, because the library must be
 * initialised before use. The encoders size their buffer for the NUL that libsodium writes and
 * then drop it, so callers see only the text.
 */
#include "cloud/config/secrets.h"

#include <sodium.h>

#include <mutex>
#include <stdexcept>

namespace cloud {
namespace {

void EnsureSodium() {
  static std::once_flag once;
  // If the initialiser throws, call_once leaves the flag unset and the next caller tries again.
  std::call_once(once, [] {
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to initialise");
  });
}

constexpr std::string_view kAlphanumeric =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

std::string Secrets::RandomId(size_t length) {
  EnsureSodium();
  std::string out(length, '\0');
  for (auto& c : out)
    c = kAlphanumeric[randombytes_uniform(static_cast<uint32_t>(kAlphanumeric.size()))];
  return out;
}

std::string Secrets::RandomHex(size_t bytes) {
  EnsureSodium();
  std::vector<uint8_t> raw(bytes);
  randombytes_buf(raw.data(), raw.size());
  // Two digits a byte plus the NUL: 6 bytes need 13 characters, and 12 remain after pop_back.
  std::string hex(bytes * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
  hex.pop_back();
  // Wipes the raw bytes; the hex text returned still carries the same secret.
  sodium_memzero(raw.data(), raw.size());
  return hex;
}

std::string Secrets::RandomDigits(size_t count) {
  EnsureSodium();
  std::string out(count, '0');
  for (auto& c : out) c = static_cast<char>('0' + randombytes_uniform(10));
  return out;
}

std::vector<uint8_t> Secrets::Sha256(std::string_view data) {
  EnsureSodium();
  std::vector<uint8_t> digest(crypto_hash_sha256_BYTES);
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(data.data()),
                     data.size());
  return digest;
}

std::string Secrets::Sha256Hex(std::string_view data) {
  auto digest = Sha256(data);
  std::string hex(digest.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  hex.pop_back();
  return hex;
}

std::string Secrets::Base64UrlEncode(const uint8_t* data, size_t size) {
  EnsureSodium();
  const int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  std::string out(sodium_base64_ENCODED_LEN(size, variant), '\0');
  sodium_bin2base64(out.data(), out.size(), data, size, variant);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

std::string Secrets::Base64UrlEncode(std::string_view data) {
  return Base64UrlEncode(reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

std::optional<std::string> Secrets::Base64UrlDecode(std::string_view text) {
  EnsureSodium();
  // Decoding shrinks text, so its own length is room enough: the 3 characters QUI give the 2 bytes
  // AB.
  std::string out(text.size(), '\0');
  size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0)
    return std::nullopt;
  // Given an end pointer, libsodium stops at a foreign character and still reports success, so
  // QUJD* would pass as ABC without this test.
  if (end != text.data() + text.size()) return std::nullopt;
  out.resize(length);
  return out;
}

bool Secrets::Equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // An empty view may hold a null pointer, so it is settled before the memory compare.
  if (a.empty()) return true;
  return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace cloud
