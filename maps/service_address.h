// Building request addresses for the configured map services: the base
// address must be http or https, numbers are written locale-free, and the
// access token is percent-encoded into the real address while the display
// form (for logs and errors) carries "***" in its place.
#pragma once

#include <string>
#include <string_view>

namespace maps {

class ServiceAddress {
 public:
  // http:// or https://, a host, and no blanks or control characters.
  static bool IsHttp(std::string_view address);
  // The base without trailing slashes.
  static std::string Base(std::string_view address);
  // Fixed, six decimals (about 0.1 m), '.' whatever the locale.
  static std::string Degrees(double value);
  static std::string PercentEncode(std::string_view text);

  // Appends "access_token=..." (when the token is set) to a path that may
  // already hold a query.
  struct Pair {
    std::string url;
    std::string display;
  };
  static Pair WithToken(const std::string& url, const std::string& token);
};

}  // namespace maps
