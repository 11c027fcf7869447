#include "device/culture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "device/invariant.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace {

using device::Collator;
using device::Culture;
using device::Invariant;

// ICU's own spellings, written out so a change of data or of options shows.
const std::string kNarrowNbsp = "\u202F";  // fr-FR group separator
const std::string kLrm = "\u200E";         // ar-MA puts a left-to-right mark before signs

class CultureTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::ProcessState::ResetAll(); }
};

struct FormatCase {
  const char* culture;
  std::string n0_big;           // 1234567
  std::string n0_negative;      // -1234
  std::string f2;               // 1234.5
  std::string f2_half;          // -0.125
  std::string shortest_float;   // 0.1f
  std::string shortest_double;  // 2.3456789
  std::string shortest_large;   // 1e15
  std::string shortest_small;   // -1.5e-7
};

TEST_F(CultureTest, FormatsNumbersAsIcuSpellsThemForEachCulture) {
  const std::vector<FormatCase> cases = {
      {"en-US", "1,234,567", "-1,234", "1234.50", "-0.13", "0.1", "2.3456789", "1E+15", "-1.5E-07"},
      {"fr-FR", "1" + kNarrowNbsp + "234" + kNarrowNbsp + "567", "-1" + kNarrowNbsp + "234",
       "1234,50", "-0,13", "0,1", "2,3456789", "1E+15", "-1,5E-07"},
      {"ar-MA", "1.234.567", kLrm + "-1.234", "1234,50", kLrm + "-0,13", "0,1", "2,3456789",
       "1E" + kLrm + "+15", kLrm + "-1,5E" + kLrm + "-07"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.culture);
    ASSERT_TRUE(Culture::SetCurrent(c.culture));
    EXPECT_EQ(Culture::FormatN0(1234567), c.n0_big);
    EXPECT_EQ(Culture::FormatN0(-1234), c.n0_negative);
    EXPECT_EQ(Culture::FormatF2(1234.5), c.f2);
    EXPECT_EQ(Culture::FormatF2(-0.125), c.f2_half);
    EXPECT_EQ(Culture::FormatShortest(0.1f), c.shortest_float);
    EXPECT_EQ(Culture::FormatShortest(2.3456789), c.shortest_double);
    EXPECT_EQ(Culture::FormatShortest(1e15), c.shortest_large);
    EXPECT_EQ(Culture::FormatShortest(-1.5e-7), c.shortest_small);
    // What the culture writes, it reads back.
    auto parsed = Culture::TryParseDouble(Culture::FormatF2(-1234.5));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_DOUBLE_EQ(*parsed, -1234.5);
  }
}

TEST_F(CultureTest, ProfileFiguresReadAsTheGameShowsThem) {
  EXPECT_EQ(Culture::Current(), "en-US");
  EXPECT_EQ(Culture::FormatN0(12345), "12,345");
  EXPECT_EQ(Culture::FormatN0(0), "0");
  EXPECT_EQ(Culture::FormatF2(0.0), "0.00");
  EXPECT_EQ(Culture::FormatF2(3), "3.00");
  EXPECT_EQ(Culture::FormatN0(std::numeric_limits<int64_t>::min()), "-9,223,372,036,854,775,808");
  // A float keeps its own short digits, not those of the widened double.
  EXPECT_EQ(Culture::FormatShortest(100.0f / 3.0f), "33.333332");
  EXPECT_EQ(Culture::FormatShortest(static_cast<double>(100.0f / 3.0f)), "33.33333206176758");
  EXPECT_EQ(Culture::FormatShortest(16777216.0f), "16777216");
  EXPECT_EQ(Culture::FormatShortest(1e7f), "1E+07");
}

TEST_F(CultureTest, RefusesMalformedNamesAndResetsToEnUs) {
  engine::LogCapture log;
  engine::Debug::SetStderrEnabled(false);
  ASSERT_TRUE(Culture::SetCurrent("fr-FR"));
  EXPECT_FALSE(Culture::SetCurrent(""));
  EXPECT_FALSE(Culture::SetCurrent("not a tag!"));
  // Well formed, but of no language or region ICU knows.
  EXPECT_FALSE(Culture::SetCurrent("zz-ZZ"));
  EXPECT_FALSE(Culture::SetCurrent("fr-ZZ"));
  EXPECT_EQ(Culture::Current(), "fr-FR");
  for (const char* known : {"ar-MA", "fr", "zgh-MA", "es-419", "sr-Latn-RS"})
    EXPECT_TRUE(Culture::IsKnown(known)) << known;
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Culture: unknown culture name \"not a tag!\"; keeping fr-FR"));
  engine::ProcessState::ResetAll();
  EXPECT_EQ(Culture::Current(), "en-US");
  engine::Debug::SetStderrEnabled(true);
}

TEST_F(CultureTest, ParsesOnlyWholeNumbersOfTheCulture) {
  EXPECT_EQ(Culture::TryParseDouble(" 33.5 "), 33.5);
  EXPECT_EQ(Culture::TryParseDouble("-7.6"), -7.6);
  EXPECT_EQ(Culture::TryParseDouble("1,234.5"), 1234.5);
  EXPECT_EQ(Culture::TryParseDouble("33,5", "fr-FR"), 33.5);
  for (const char* bad : {"", "   ", "abc", "33.5x", "1.2.3", "--1"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Culture::TryParseDouble(bad).has_value());
  }
}

TEST_F(CultureTest, FormattingIsSafeFromManyThreads) {
  std::vector<std::thread> threads;
  std::vector<std::string> seen(8);
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([i, &seen] {
      for (int k = 0; k < 200; ++k)
        seen[i] = Culture::FormatN0(1000 + i, i % 2 ? "fr-FR" : "en-US");
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(seen[0], "1,000");
  EXPECT_EQ(seen[1], "1" + kNarrowNbsp + "001");
}

TEST(Invariant, WritesShortestRoundTripDigits) {
  const std::vector<std::pair<double, std::string>> doubles = {
      {0.0, "0"},
      {-0.0, "-0"},
      {33.988483, "33.988483"},
      {-6.850502, "-6.850502"},
      {0.1 + 0.2, "0.30000000000000004"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E+15"},
      {0.0001, "0.0001"},
      {1e-5, "1E-05"},
      {1.7976931348623157e308, "1.7976931348623157E+308"},
      {std::nan(""), "NaN"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const auto& [value, text] : doubles) {
    EXPECT_EQ(Invariant::Format(value), text);
    if (std::isfinite(value)) {
      auto back = Invariant::TryParseDouble(text);
      ASSERT_TRUE(back.has_value()) << text;
      EXPECT_EQ(*back, value) << text;
    }
  }
  EXPECT_EQ(Invariant::Format(0.1f), "0.1");
  EXPECT_EQ(Invariant::Format(31.6295f), "31.6295");
  EXPECT_EQ(Invariant::Format(int64_t{-42}), "-42");
}

TEST(Invariant, ParsesStrictlyAndNeverThrows) {
  EXPECT_EQ(Invariant::TryParseDouble("  -7.98 \t"), -7.98);
  EXPECT_EQ(Invariant::TryParseDouble("+1.5e2"), 150.0);
  EXPECT_EQ(Invariant::TryParseDouble(".5"), 0.5);
  EXPECT_EQ(Invariant::TryParseDouble("5."), 5.0);
  for (const char* bad : {"", " ", "1,5", "1 000", "inf", "nan", "NaN", "0x10", "1e", "e5", "-",
                          ".", "1e400", "1.5.2", "12abc", "+-1"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Invariant::TryParseDouble(bad).has_value());
  }
}

TEST(Collator, OrdersByRootCollationNotByBytes) {
  // Bytes put "Ab" first (A < a); root collation compares letters first,
  // then puts lower case before upper case at the first case difference.
  EXPECT_LT(std::string("Ab").compare("aB"), 0);
  EXPECT_LT(Collator::Compare("aB", "Ab"), 0);
  EXPECT_GT(Collator::Compare("Ab", "aB"), 0);
  EXPECT_EQ(Collator::Compare("aB", "aB"), 0);
  EXPECT_LT(Collator::Compare("apple", "Banana"), 0);
  EXPECT_LT(Collator::Compare("\xC3\xA9t\xC3\xA9", "ez"), 0);  // "été" sorts with e
}

TEST(Collator, IgnoresTheCurrentCulture) {
  // Swedish sorts "ö" after "z"; root does not, on every device.
  device::Culture::SetCurrent("sv-SE");
  EXPECT_LT(Collator::Compare("\xC3\xB6", "z"), 0);
  engine::ProcessState::ResetAll();
}

}  // namespace
