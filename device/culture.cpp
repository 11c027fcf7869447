/*
 * Turns numbers into player-facing text and back through ICU, and orders names. The calls without
 * a culture argument take a copy of the process-wide name and pass it to the overloads that take
 * one. The formatting overloads look up a cached set of formatters by name and fall back to the
 * invariant text when ICU reports an error. Changing the culture therefore needs no cache
 * clearing, and parsing builds its own ICU object for each call.
 */
#include "device/culture.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "device/invariant.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace device {
namespace {

namespace number = icu::number;

std::mutex g_mutex;
std::string g_current = Culture::kDefault;

const bool g_registered = [] {
  engine::ProcessState::Register("device::Culture", [] {
    std::lock_guard lock(g_mutex);
    g_current = Culture::kDefault;
  });
  return true;
}();

// A malformed tag gives the root locale, so the formatting overloads still produce text for a name
// that was never checked by IsKnown.
icu::Locale LocaleOf(std::string_view name) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale =
      icu::Locale::forLanguageTag(icu::StringPiece(name.data(), name.size()), status);
  if (U_FAILURE(status)) return icu::Locale::getRoot();
  return locale;
}

// Formatters are immutable once made and safe to share between threads.
struct Formatters {
  number::LocalizedNumberFormatter n0;
  number::LocalizedNumberFormatter f2;
  number::LocalizedNumberFormatter fixed;
  number::LocalizedNumberFormatter scientific;
};

// The returned reference outlives the lock, since each set sits in its own heap block and entries
// are never removed or replaced.
const Formatters& FormattersFor(std::string_view name) {
  static std::mutex cache_mutex;
  static std::map<std::string, std::unique_ptr<Formatters>, std::less<>> cache;
  std::lock_guard lock(cache_mutex);
  auto found = cache.find(name);
  if (found != cache.end()) return *found->second;
  icu::Locale locale = LocaleOf(name);
  auto base = number::NumberFormatter::withLocale(locale);
  // The initialisers go by position, so they must stay in the order of the struct's fields.
  // Aligned grouping also separates four-digit numbers where a locale would leave them whole, as
  // Spanish does with 1234. Half-up rounding turns 0.125 into 0.13, where ICU's default half-even
  // gives 0.12.
  auto made = std::make_unique<Formatters>(Formatters{
      base.precision(number::Precision::integer()).grouping(UNUM_GROUPING_ON_ALIGNED),
      base.precision(number::Precision::fixedFraction(2))
          .roundingMode(UNUM_ROUND_HALFUP)
          .grouping(UNUM_GROUPING_OFF),
      base.precision(number::Precision::unlimited()).grouping(UNUM_GROUPING_OFF),
      base.precision(number::Precision::unlimited())
          .grouping(UNUM_GROUPING_OFF)
          .notation(number::Notation::scientific().withMinExponentDigits(2).withExponentSignDisplay(
              UNUM_SIGN_ALWAYS)),
  });
  auto& stored = cache[std::string(name)];
  stored = std::move(made);
  return *stored;
}

// The status is shared with the formatting call made in the argument list, so an error from there
// is seen here and gives an empty string.
std::string ToUtf8(const number::FormattedNumber& formatted, UErrorCode& status) {
  std::string out;
  if (U_FAILURE(status)) return out;
  icu::UnicodeString text = formatted.toString(status);
  if (U_FAILURE(status)) return {};
  text.toUTF8String(out);
  return out;
}

std::string Shortest(double value, bool as_float, std::string_view culture) {
  const Formatters& f = FormattersFor(culture);
  UErrorCode status = U_ZERO_ERROR;
  std::string out;
  if (!std::isfinite(value)) {
    // ShortestOf cannot take infinities or NaN, so ICU writes its own symbols for them.
    out = ToUtf8(f.fixed.formatDouble(value, status), status);
  } else {
    // ICU is handed the exact shortest digits as a decimal, so a float keeps
    // its own short form ("0.1", not the widened double's digits).
    Invariant::Shortest digits = Invariant::ShortestOf(value, as_float);
    const auto& formatter = digits.scientific ? f.scientific : f.fixed;
    out = ToUtf8(formatter.formatDecimal(digits.text, status), status);
    if (out.empty()) out = digits.text;
  }
  if (U_FAILURE(status)) {
    engine::Debug::LogWarning("Culture: ICU could not format a number for " + std::string(culture));
    // A float was widened exactly on the way in, so the cast recovers it and its short digits.
    return as_float ? Invariant::Format(static_cast<float>(value)) : Invariant::Format(value);
  }
  return out;
}

}  // namespace

bool Culture::IsKnown(std::string_view name) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale =
      icu::Locale::forLanguageTag(icu::StringPiece(name.data(), name.size()), status);
  if (U_FAILURE(status) || name.empty() || locale.getLanguage()[0] == '\0') return false;
  // ICU takes any well-formed tag and falls back to its root data for one
  // it has never heard of; a name of nowhere is a mistake, not a culture.
  auto listed = [](const char* const* list, const char* code) {
    for (; *list; ++list)
      if (std::strcmp(*list, code) == 0) return true;
    return false;
  };
  if (!listed(icu::Locale::getISOLanguages(), locale.getLanguage())) return false;
  // A region is a country's code or a numeric area ("es-419").
  const char* region = locale.getCountry();
  // The emptiness test is needed because an empty region would also match, with both lengths 0;
  // for "419" both are 3.
  bool numeric = region[0] != '\0' && std::strspn(region, "0123456789") == std::strlen(region);
  return region[0] == '\0' || numeric || listed(icu::Locale::getISOCountries(), region);
}

bool Culture::SetCurrent(std::string_view name) {
  if (!IsKnown(name)) {
    // Current() takes g_mutex itself, and the mutex is not recursive, so the lock is taken only
    // after this branch.
    engine::Debug::LogWarning("Culture: unknown culture name \"" + std::string(name) +
                              "\"; keeping " + Current());
    return false;
  }
  std::lock_guard lock(g_mutex);
  g_current = std::string(name);
  return true;
}

std::string Culture::Current() {
  std::lock_guard lock(g_mutex);
  return g_current;
}

std::string Culture::FormatN0(int64_t value) {
  // The temporary string from Current() lives until the inner call returns, so the view passed on
  // stays valid.
  return FormatN0(value, Current());
}
std::string Culture::FormatF2(double value) {
  return FormatF2(value, Current());
}
std::string Culture::FormatShortest(float value) {
  return FormatShortest(value, Current());
}
std::string Culture::FormatShortest(double value) {
  return FormatShortest(value, Current());
}
std::optional<double> Culture::TryParseDouble(std::string_view text) {
  return TryParseDouble(text, Current());
}

std::string Culture::FormatN0(int64_t value, std::string_view culture) {
  UErrorCode status = U_ZERO_ERROR;
  std::string out = ToUtf8(FormattersFor(culture).n0.formatInt(value, status), status);
  if (U_FAILURE(status)) return Invariant::Format(value);
  return out;
}

std::string Culture::FormatF2(double value, std::string_view culture) {
  UErrorCode status = U_ZERO_ERROR;
  std::string out = ToUtf8(FormattersFor(culture).f2.formatDouble(value, status), status);
  if (U_FAILURE(status)) return Invariant::Format(value);
  return out;
}

std::string Culture::FormatShortest(float value, std::string_view culture) {
  return Shortest(value, true, culture);
}

std::string Culture::FormatShortest(double value, std::string_view culture) {
  return Shortest(value, false, culture);
}

std::optional<double> Culture::TryParseDouble(std::string_view text, std::string_view culture) {
  icu::UnicodeString input =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
  input.trim();
  if (input.isEmpty()) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(
      icu::NumberFormat::createInstance(LocaleOf(culture), status));
  if (U_FAILURE(status) || !format) return std::nullopt;
  format->setLenient(false);
  icu::Formattable result;
  icu::ParsePosition position(0);
  format->parse(input, result, position);
  // Both positions count UTF-16 units, so a partial parse is refused: "12abc" stops at index 2 of
  // 5.
  if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
  status = U_ZERO_ERROR;
  double value = result.getDouble(status);
  // ICU also parses the locale's infinity and NaN signs, which the finite check refuses.
  if (U_FAILURE(status) || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Root collation puts "a" before "B", while the byte order used when ICU fails puts "B" (66)
// before "a" (97). Texts that differ in bytes can still compare as 0, so a result of 0 does not
// prove equality.
int Collator::Compare(std::string_view a, std::string_view b) {
  // One collator per thread: compare() is const, but a private instance
  // keeps any internal caching off shared state.
  thread_local std::unique_ptr<icu::Collator> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> made(
        icu::Collator::createInstance(icu::Locale::getRoot(), status));
    // A null collator is kept for the thread's lifetime and sends each comparison to byte order.
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  if (!collator) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  UErrorCode status = U_ZERO_ERROR;
  UCollationResult r = collator->compareUTF8(icu::StringPiece(a.data(), a.size()),
                                             icu::StringPiece(b.data(), b.size()), status);
  if (U_FAILURE(status)) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  return r == UCOL_LESS ? -1 : (r == UCOL_EQUAL ? 0 : 1);
}

}  // namespace device
