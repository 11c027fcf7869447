/*
 * Tests a result type that carries either a value or an error with a kind and a message. Parse
 * produces such results and Check passes their failures on as a Status, so the tests can follow an
 * error from one type into another.
 */
#include "engine/core/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::Error;
using engine::Result;
using engine::Status;
namespace kind = engine::ErrorKind;

Result<int> Parse(const std::string& text) {
  if (text.empty()) return Result<int>::Fail(kind::kInvalidArgument, "nothing to read");
  return std::stoi(text);
}

// A failure passes up through a caller of another type unchanged.
Status Check(const std::string& text) {
  auto number = Parse(text);
  if (!number.ok()) return number.error();
  if (*number < 0) return Error(kind::kInvalidArgument, "negative");
  return engine::Ok();
}

TEST(Result, CarriesAValueOrAnError) {
  auto good = Parse("42");
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(*good, 42);
  // A good result still answers error(), with an empty kind.
  EXPECT_TRUE(good.error().Kind().empty());
  EXPECT_FALSE(good.Is(kind::kInvalidArgument));

  auto bad = Parse("");
  EXPECT_FALSE(bad.ok());
  EXPECT_FALSE(static_cast<bool>(bad));
  EXPECT_TRUE(bad.Is(kind::kInvalidArgument));
  EXPECT_FALSE(bad.Is(kind::kNotFound));
  EXPECT_EQ(bad.Message(), "nothing to read");
  EXPECT_EQ(bad.value_or(7), 7);
}

TEST(Result, StatusPassesAFailureUpAndSucceedsEmpty) {
  EXPECT_TRUE(Check("3").ok());
  EXPECT_TRUE(Check("").Is(kind::kInvalidArgument));
  EXPECT_EQ(Check("").Message(), "nothing to read");
  EXPECT_EQ(Check("-1").Message(), "negative");
}

TEST(Result, MisuseIsAProgrammerError) {
  EXPECT_THROW((void)Parse("").value(), std::logic_error);
  // An empty kind means no error, so a failure built from one is refused, even if it has a
  // message.
  EXPECT_THROW((void)Result<int>(Error()), std::logic_error);
  EXPECT_THROW((void)Status(Error("", "no kind")), std::logic_error);
}

TEST(Result, HoldsMoveOnlyValues) {
  Result<std::unique_ptr<int>> held = std::make_unique<int>(5);
  ASSERT_TRUE(held.ok());
  // The move lets value() hand the pointer out; a unique_ptr cannot be copied.
  std::unique_ptr<int> taken = std::move(held).value();
  EXPECT_EQ(*taken, 5);
}

}  // namespace
