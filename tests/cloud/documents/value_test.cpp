/*
 * Covers the value type from four sides: kinds kept through a store round trip, typed reads, the
 * binary codec and the total order. Typed reads come in three forms that must agree on what fits:
 * Get throws a ValueError, TryGet comes back empty and Read answers a Result. The order and plain
 * equality differ on purpose, as 1 and 1.0 compare as equal but are not the same value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cloud/documents/value_codec.h"
#include "tests/cloud/documents/documents_fixture.h"

namespace cloud_testing {
namespace {

using cloud::Array;
using cloud::Map;
using cloud::Timestamp;
using Kind = cloud::Value::Kind;

class Values : public DocumentsTest {};

TEST_F(Values, KindsSurviveTheStore) {
  const std::string path = "users/alice/userData/mainData";
  // The values sit where a kind or a digit is easily lost: 2.0 could come back as an integer, and
  // 4294967396 is 2^32 + 100, which 32 bits would cut to 100. The timestamp has the largest
  // nanosecond part that is less than a second.
  Ok(db.Document(path).SetAsync(Map{
      {"level", int32_t{1}},
      {"distanceTraveled", 0.0f},
      {"whole", 2.0},
      {"big", int64_t{4294967396}},
      {"min", std::numeric_limits<int64_t>::min()},
      {"when", Timestamp{1700000000, 999999999}},
      {"none", nullptr},
      {"flag", false},
      {"text", "é ✅"},
      {"mixed", Array{1, 1.0, "1", Array{}, Map{}}},
      {"WardrobeItems", Map{{"hat", true}, {"coat", false}}},
  }));
  auto snap = Await(db.Document(path).GetSnapshotAsync());
  struct Want {
    const char* field;
    Kind kind;
  };
  // Kinds are checked apart from the values, because a read as double also accepts an integer and
  // would not reveal that a double had changed its kind.
  for (auto [field, kind] : std::vector<Want>{{"level", Kind::Integer},
                                              {"distanceTraveled", Kind::Double},
                                              {"whole", Kind::Double},
                                              {"big", Kind::Integer},
                                              {"when", Kind::Timestamp},
                                              {"none", Kind::Null},
                                              {"flag", Kind::Bool},
                                              {"mixed", Kind::Array},
                                              {"WardrobeItems", Kind::Map}})
    EXPECT_EQ(snap.Find(field)->kind(), kind) << field;
  EXPECT_EQ(snap.Get<int64_t>("big"), 4294967396);
  EXPECT_EQ(snap.Get<int64_t>("min"), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(snap.Get<Timestamp>("when"), (Timestamp{1700000000, 999999999}));
  EXPECT_EQ(snap.Get<std::string>("text"), "é ✅");
  const auto& mixed = snap.Get<Array>("mixed");
  EXPECT_TRUE(mixed[0].IsInteger());
  EXPECT_TRUE(mixed[1].IsDouble());
  // The keys come back as written, hat before coat; sorting would swap them.
  EXPECT_EQ(snap.Get<Map>("WardrobeItems").Keys(), (std::vector<std::string>{"hat", "coat"}));
  EXPECT_EQ(snap.Fields().Keys().front(), "level");  // stored order
}

TEST_F(Values, TypedReadsFailClearlyOnAMismatch) {
  // Built directly from a map, without the store, so just the typed reads are under test.
  cloud::DocumentSnapshot snap("users/alice", std::make_shared<const Map>(Map{
                                                  {"i", 7},
                                                  {"big", int64_t{1} << 40},
                                                  {"d", 2.5},
                                                  {"s", "x"},
                                                  {"m", Map{}},
                                              }));
  EXPECT_EQ(snap.Get<double>("i"), 7.0);  // an integer reads as a number
  EXPECT_EQ(snap.Get<int32_t>("i"), 7);
  // TryGet gives the same empty answer for a wrong kind and for a missing field. Get, below, tells
  // the two apart by its error kind.
  EXPECT_FALSE(snap.TryGet<int64_t>("d"));
  EXPECT_FALSE(snap.TryGet<std::string>("missing"));
  // The message is compared in full, so rewording an error means changing it here too. It names
  // the field, the document, and what was expected and found. In the range case the number is
  // 2^40, which is 1099511627776.
  struct Bad {
    std::function<void()> read;
    const char* kind;
    const char* message;
  };
  std::vector<Bad> cases = {
      {[&] { snap.Get<int64_t>("d"); }, "invalid-argument",
       "field \"d\" of users/alice: expected an integer, found a double"},
      {[&] { snap.Get<std::string>("m"); }, "invalid-argument",
       "field \"m\" of users/alice: expected text, found a map"},
      {[&] { snap.Get<int32_t>("big"); }, "invalid-argument",
       "field \"big\" of users/alice: integer 1099511627776 does not fit in 32 bits"},
      {[&] { snap.Get<bool>("missing"); }, "not-found",
       "field \"missing\" is not in document users/alice"},
  };
  for (const auto& c : cases) {
    try {
      c.read();
      // Reached only when the read did not throw. An exception of another type is not caught here
      // and fails the test by itself.
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const cloud::ValueError& e) {
      EXPECT_EQ(e.error().Kind(), c.kind);
      EXPECT_EQ(e.error().Message(), c.message);
    }
  }
}

// A read of a value whose kind is not known answers what the typed read
// would have thrown, as a Result.
TEST(ValueRead, AnswersAResultWhereTheTypedReadThrows) {
  const cloud::Value integer(7), big(int64_t{1} << 40), real(2.5), text("x");
  EXPECT_EQ(*integer.Read<int32_t>(), 7);
  EXPECT_EQ(*integer.Read<double>(), 7.0);
  EXPECT_EQ(*text.Read<std::string>(), "x");
  // Asking for a Value accepts whatever kind is stored and returns it unchanged.
  EXPECT_EQ(integer.Read<cloud::Value>().value(), integer);
  // Pairs the two forms of one failing read, so that the loop can require the very same error from
  // both.
  struct Bad {
    std::function<engine::Status()> read;
    std::function<void()> as;
  };
  for (const Bad& c : std::vector<Bad>{
           {[&] { return real.Read<int64_t>().error(); }, [&] { real.AsInteger(); }},
           {[&] { return big.Read<int32_t>().error(); }, [&] { big.AsInt32(); }},
           {[&] { return text.Read<bool>().error(); }, [&] { text.AsBool(); }},
           {[&] { return integer.Read<cloud::Array>().error(); }, [&] { integer.AsArray(); }},
           {[&] { return real.Read<std::string>().error(); }, [&] { real.AsText(); }},
       }) {
    engine::Status read = c.read();
    ASSERT_FALSE(read.ok());
    try {
      c.as();
      ADD_FAILURE() << "no throw for " << read.Message();
    } catch (const cloud::ValueError& e) {
      EXPECT_EQ(read.error(), e.error());
    }
  }
}

TEST(ValueCodec, EveryTruncationOrCorruptionIsRefusedNotMisread) {
  Map doc{{"a", Array{1, 2.5, "x", Timestamp{3, 4}}}, {"m", Map{{"k", nullptr}, {"b", true}}}};
  std::string bytes = cloud::ValueCodec::Encode(doc);
  ASSERT_EQ(cloud::ValueCodec::Decode(bytes), doc);
  // Cuts the encoding at each length from 0 to one byte short of the end. None of these prefixes
  // may pass for a smaller document.
  for (size_t n = 0; n < bytes.size(); ++n)
    EXPECT_FALSE(cloud::ValueCodec::Decode(bytes.substr(0, n))) << "truncated at " << n;
  // The decoder must use up its input; a leftover byte is an error even after a complete document.
  EXPECT_FALSE(cloud::ValueCodec::Decode(bytes + "x"));
  // Keeps the first byte of a good encoding and puts a huge count behind it with no elements to
  // match, so the decoder has to refuse the count instead of believing it.
  std::string huge_count = bytes.substr(0, 1) + "\xff\xff\xff\xff\x0f";
  EXPECT_FALSE(cloud::ValueCodec::Decode(huge_count));
}

// The kinds rank null, bool, number, timestamp, text, array, map. NaN comes before negative
// infinity. Text goes by bytes, so B precedes a and é comes last. Arrays compare element by
// element with a prefix first, hence {1, 2} before {2}. For maps the key decides before the value,
// so {a: 1} precedes {b: 0}.
TEST(ValueOrder, KindsThenValues) {
  // Each value sorts strictly before the next.
  std::vector<cloud::Value> ascending = {
      nullptr,
      false,
      true,
      std::nan(""),
      -std::numeric_limits<double>::infinity(),
      std::numeric_limits<int64_t>::min(),
      -1.5,
      1,
      1.5,
      int64_t{9007199254740993},  // 2^53 + 1: above the double 2^53
      std::numeric_limits<int64_t>::max(),
      std::numeric_limits<double>::infinity(),
      Timestamp{0, 0},
      Timestamp{0, 1},
      Timestamp{1, 0},
      "",
      "B",
      "a",
      "é",
      Array{},
      Array{1},
      Array{1, 2},
      Array{2},
      Map{},
      Map{{"a", 1}},
      Map{{"b", 0}},
  };
  // Compares each pair in both directions and each value with itself, so the order has to be
  // antisymmetric, and NaN has to equal itself, which a plain comparison of doubles would not
  // give.
  for (size_t i = 0; i < ascending.size(); ++i)
    for (size_t j = 0; j < ascending.size(); ++j) {
      int want = i < j ? -1 : (i > j ? 1 : 0);
      EXPECT_EQ(cloud::Value::Compare(ascending[i], ascending[j]), want)
          << ascending[i].DebugString() << " vs " << ascending[j].DebugString();
    }
  EXPECT_EQ(cloud::Value::Compare(1, 1.0), 0);
  EXPECT_EQ(cloud::Value::Compare(int64_t{9007199254740992}, 9007199254740992.0), 0);
  // Equality keeps the kinds apart where Compare does not, so the equality checks on stored
  // documents also notice an integer that has become a double.
  EXPECT_FALSE(cloud::Value(1) == cloud::Value(1.0));
}

}  // namespace
}  // namespace cloud_testing
