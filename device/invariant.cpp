/*
 * Writes numbers by taking the shortest digits and exponent from std::to_chars and laying them out
 * again in fixed or scientific form, and reads them by checking the grammar before std::from_chars
 * converts. Infinities and NaN are turned into words before the digit layout, which would find no
 * exponent in them.
 */
#include "device/invariant.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace device {
namespace {

bool IsBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The grammar Format writes (plus a leading '+'), checked before from_chars,
// which would also take "inf", "nan" and "1e".
bool IsPlainNumber(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." does
  // not.
  size_t digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exponent_digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  return i == s.size();
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

}  // namespace

Invariant::Shortest Invariant::ShortestOf(double value, bool as_float) {
  // to_chars in scientific form gives the shortest digits and the exponent.
  char buffer[64];
  std::to_chars_result written;
  if (as_float)
    written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value),
                            std::chars_format::scientific);
  else
    written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  // std::to_chars writes no terminating null, so the length comes from its end pointer.
  std::string_view sci(buffer, written.ptr - buffer);
  bool negative = !sci.empty() && sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  size_t e_pos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e_pos))
    if (c != '.') digits.push_back(c);
  int exponent = 0;
  // std::from_chars refuses a leading '+', so it is skipped; a '-' is left for it to read.
  std::from_chars(sci.data() + e_pos + 1 + (sci[e_pos + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                  exponent);

  Shortest out;
  const int min_digits = as_float ? 7 : 15;
  const int max_digits = std::max(static_cast<int>(digits.size()), min_digits);
  std::string text = negative ? "-" : "";
  // For doubles 1e14 stays fixed, as 14 is below 15, and 1e15 becomes "1E+15". A value with 17
  // digits raises the limit to 17.
  if (exponent < -4 || exponent >= max_digits) {
    out.scientific = true;
    text += digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    char exp_text[16];
    std::snprintf(exp_text, sizeof exp_text, "E%c%02d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    text += exp_text;
  } else if (exponent < 0) {
    // 0.05 has digit 5 and exponent -2, so one zero goes after the point.
    text += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else if (static_cast<size_t>(exponent) + 1 >= digits.size()) {
    // 1500 has digits 15 and exponent 3, so 3 + 1 - 2 = 2 zeros are added.
    text += digits + std::string(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
  } else {
    // 33.5 has digits 335 and exponent 1, so the point goes after two digits.
    text += digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
            digits.substr(static_cast<size_t>(exponent) + 1);
  }
  out.text = std::move(text);
  return out;
}

std::string Invariant::Format(double value) {
  if (!std::isfinite(value)) return NonFinite(value);
  return ShortestOf(value, false).text;
}

std::string Invariant::Format(float value) {
  if (!std::isfinite(value)) return NonFinite(value);
  return ShortestOf(value, true).text;
}

std::string Invariant::Format(int64_t value) {
  return std::to_string(value);
}

std::optional<double> Invariant::TryParseDouble(std::string_view text) {
  text = Trim(text);
  if (!IsPlainNumber(text)) return std::nullopt;
  // The grammar check has refused empty text, so front() is valid here.
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A text such as "1e400" passes the grammar but is out of range, which ec reports.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace device
