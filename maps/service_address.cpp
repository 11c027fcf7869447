#include "maps/service_address.h"

#include <cctype>
#include <charconv>

namespace maps {

bool ServiceAddress::IsHttp(std::string_view address) {
  std::string lower;
  for (char c : address) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  for (std::string_view scheme : {"http://", "https://"})
    if (lower.rfind(scheme, 0) == 0 && lower.size() > scheme.size() && lower[scheme.size()] != '/')
      return true;
  return false;
}

std::string ServiceAddress::Base(std::string_view address) {
  while (!address.empty() && address.back() == '/') address.remove_suffix(1);
  return std::string(address);
}

std::string ServiceAddress::Degrees(double value) {
  char buffer[64];
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  return std::string(buffer, written.ptr);
}

std::string ServiceAddress::PercentEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

ServiceAddress::Pair ServiceAddress::WithToken(const std::string& url, const std::string& token) {
  if (token.empty()) return {url, url};
  const char joint = url.find('?') == std::string::npos ? '?' : '&';
  return {url + joint + "access_token=" + PercentEncode(token), url + joint + "access_token=***"};
}

}  // namespace maps
