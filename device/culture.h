// The device's current culture and the formatting of numbers shown to the
// player. The culture is process-wide, a BCP 47 name ("en-US" by default,
// the reset value between tests); every function is safe from any thread.
// Formatting goes through ICU, so the digits, separators and signs are the
// ones ICU's data gives for the culture.
//
// Collator orders texts the same on every device (ICU's root collation,
// independent of the current culture), for names two phones must agree on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace device {

class Culture {
 public:
  static constexpr const char* kDefault = "en-US";

  // Refuses (returns false, logs a warning, keeps the current one) a name
  // that IsKnown refuses.
  static bool SetCurrent(std::string_view name);
  // Whether the name is a well-formed language tag whose language (and
  // region, when it has one) ICU knows: "fr-FR" and "ar" are, "zz-ZZ" and
  // "not a tag!" are not.
  static bool IsKnown(std::string_view name);
  static std::string Current();

  // In the current culture:
  // integer with group separators, no decimals ("12,345")
  static std::string FormatN0(int64_t value);
  // exactly two decimals, halves away from zero, no group separators ("3.00")
  static std::string FormatF2(double value);
  // shortest round-trip digits, no group separators, scientific notation in
  // the same cases as Invariant::Format ("0.1", "1E+15")
  static std::string FormatShortest(float value);
  static std::string FormatShortest(double value);
  // A number typed by the player in the culture's own form; surrounding
  // blanks allowed, nothing else after the number.
  static std::optional<double> TryParseDouble(std::string_view text);

  // The same in a named culture, whatever the current one is.
  static std::string FormatN0(int64_t value, std::string_view culture);
  static std::string FormatF2(double value, std::string_view culture);
  static std::string FormatShortest(float value, std::string_view culture);
  static std::string FormatShortest(double value, std::string_view culture);
  static std::optional<double> TryParseDouble(std::string_view text, std::string_view culture);
};

class Collator {
 public:
  // Negative, zero or positive as a orders before, with or after b (UTF-8).
  static int Compare(std::string_view a, std::string_view b);
};

}  // namespace device
