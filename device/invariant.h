// Number texts in the invariant culture: the same on every device, for
// coordinates and any text that is stored or exchanged rather than shown.
// Doubles and floats are written in their shortest round-trip form ("0.1",
// "33.988483", "1E+15", "1E-05"); parsing never throws and reports failure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace device {

class Invariant {
 public:
  // Fixed notation unless the decimal exponent is below -4 or at least the
  // number of significant digits (minimum 15 for doubles, 7 for floats);
  // then "d.dddE+XX". Non-finite values read "NaN", "Infinity", "-Infinity".
  static std::string Format(double value);
  static std::string Format(float value);
  static std::string Format(int64_t value);

  // Accepts surrounding blanks, an optional sign, digits with one optional
  // '.', and an optional exponent. No group separators, no hexadecimal, no
  // "inf"/"nan", nothing out of the double range.
  static std::optional<double> TryParseDouble(std::string_view text);

  // The shortest round-trip digits of a value in the form written by Format:
  // a plain decimal ("-12.5") or a scientific one ("1.5E+20"), which
  // ICU can take as a decimal number. Non-finite values are not handled.
  struct Shortest {
    std::string text;
    bool scientific = false;
  };
  static Shortest ShortestOf(double value, bool as_float);
};

}  // namespace device
