/*
 * Checks what writes leave in the store: set, merge, update, create, delete and add, field
 * transforms, and input that must be refused. The larger tests are tables: a loop brings the
 * document to a known state, runs one write, then reads the document back and compares its fields.
 * Starting afresh matters, since transforms build on the stored value and a leftover would shift
 * the next result. Refused writes are followed by a read as well, because an error must leave the
 * document as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/cloud/documents/documents_fixture.h"

namespace cloud_testing {
namespace {

using cloud::Array;
using cloud::FieldValue;
using cloud::Map;
using cloud::SetOptions;

const std::string kDoc = "users/alice/userData/mainData";

// The starting document for the existing half of the table. It has a nested map, an array and
// plain fields, so that a deep merge, a replacement and an untouched field give different results.
Map Existing() {
  return Map{{"name", "Ana"},
             {"stats", Map{{"hp", 10}, {"inner", Map{{"a", 1}}}}},
             {"tags", Array{"x", "y"}},
             {"level", 3}};
}

// One write with its two outcomes, on a missing and on an existing document. For a refused write
// the expected document is simply the one that was there before.
struct WriteCase {
  const char* name;
  std::function<engine::Task<void>(const cloud::DocumentReference&)> write;
  std::optional<Map> on_missing;  // nullopt: the document stays missing
  std::string missing_error;      // error kind, "" for success
  std::optional<Map> on_existing;
  std::string existing_error;
};

class WriteKinds : public DocumentsTest {};

TEST_F(WriteKinds, EachKindOnAMissingAndAnExistingDocument) {
  std::vector<WriteCase> cases = {
      {"set replaces the whole document",
       [](auto& d) {
         return d.SetAsync(Map{{"stats", Map{{"mp", 5}}}});
       },
       Map{{"stats", Map{{"mp", 5}}}}, "", Map{{"stats", Map{{"mp", 5}}}}, ""},
      {"merge merges nested maps, replaces arrays, keeps other fields",
       [](auto& d) {
         return d.SetAsync(
             Map{{"stats", Map{{"mp", 5}, {"inner", Map{{"b", 2}}}}}, {"tags", Array{"z"}}},
             SetOptions::MergeAll());
       },
       Map{{"stats", Map{{"mp", 5}, {"inner", Map{{"b", 2}}}}}, {"tags", Array{"z"}}}, "",
       Map{{"name", "Ana"},
           {"stats", Map{{"hp", 10}, {"inner", Map{{"a", 1}, {"b", 2}}}, {"mp", 5}}},
           {"tags", Array{"z"}},
           {"level", 3}},
       ""},
      {"merge of named fields replaces each named field whole and ignores the others",
       [](auto& d) {
         return d.SetAsync(Map{{"stats", Map{{"mp", 5}}}, {"level", 99}},
                           SetOptions::MergeFields({"stats"}));
       },
       Map{{"stats", Map{{"mp", 5}}}}, "",
       Map{{"name", "Ana"}, {"stats", Map{{"mp", 5}}}, {"tags", Array{"x", "y"}}, {"level", 3}},
       ""},
      {"update replaces named fields and needs the document",
       [](auto& d) {
         return d.UpdateAsync(Map{{"stats", Map{{"mp", 5}}}, {"new", true}});
       },
       std::nullopt, "not-found",
       Map{{"name", "Ana"},
           {"stats", Map{{"mp", 5}}},
           {"tags", Array{"x", "y"}},
           {"level", 3},
           {"new", true}},
       ""},
      {"create writes only a missing document",
       [](auto& d) {
         return d.CreateAsync(Map{{"a", 1}});
       },
       Map{{"a", 1}}, "", Existing(), "already-exists"},
      {"delete removes the document", [](auto& d) { return d.DeleteAsync(); }, std::nullopt, "",
       std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool existing : {false, true}) {
      // Clears what the previous round left, through the server handle. Deleting a missing
      // document succeeds, so this also works in the first round.
      Ok(db.AsServer().Document(kDoc).DeleteAsync());
      if (existing) Put(kDoc, Existing());
      auto task = c.write(db.Document(kDoc));
      // Waits for the write to finish, so the read below sees its effect.
      std::string kind = ErrorKind(task);
      // The tables mark success with an empty string, while ErrorKind reports it as <succeeded>;
      // the condition translates between the two.
      EXPECT_EQ(kind, (existing ? c.existing_error : c.missing_error).empty()
                          ? "<succeeded>"
                          : (existing ? c.existing_error : c.missing_error))
          << (existing ? "existing" : "missing");
      const auto& want = existing ? c.on_existing : c.on_missing;
      auto snap = Read(kDoc);
      // Stops here on a mismatch, since comparing the fields of a document that should not exist,
      // or does not, would tell nothing.
      ASSERT_EQ(snap.Exists(), want.has_value()) << (existing ? "existing" : "missing");
      if (want) {
        EXPECT_EQ(snap.Fields(), *want)
            << (existing ? "existing: " : "missing: ") << cloud::Value(snap.Fields()).DebugString();
      }
    }
  }
}

// One transform, the field it is applied to and the value expected there afterwards. The fields m
// and t are absent from the starting document, and s holds text, so they show what a transform
// does without a fitting old value.
struct TransformCase {
  const char* name;
  cloud::Value transform;
  const char* field;
  std::optional<cloud::Value> want;  // nullopt: the field is gone
};

TEST_F(WriteKinds, TransformsApplyToTheStoredValue) {
  // Pins the server clock, so the timestamp transform has a result that can be written down in the
  // table.
  db.SetServerClock([] { return cloud::Timestamp{1700000000, 123}; });
  std::vector<TransformCase> cases = {
      {"integer increment of an integer", FieldValue::Increment(int64_t{3}), "n", 8},
      {"negative increment", FieldValue::Increment(-7), "n", -2},
      {"integer increment of a double", FieldValue::Increment(2), "d", 3.5},
      {"double increment of an integer", FieldValue::Increment(0.5), "n", 5.5},
      {"increment of a missing field starts from 0", FieldValue::Increment(4), "m", 4},
      {"increment of text starts from 0", FieldValue::Increment(4), "s", 4},
      {"array union adds only new elements", FieldValue::ArrayUnion({2, 3, 3}), "arr",
       Array{1, 2, 3}},
      {"array union creates a missing array", FieldValue::ArrayUnion({7}), "m", Array{7}},
      {"array union replaces a non-array", FieldValue::ArrayUnion({7}), "s", Array{7}},
      {"server timestamp", FieldValue::ServerTimestamp(), "t", cloud::Timestamp{1700000000, 123}},
      {"delete removes the field", FieldValue::Delete(), "s", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, so that results do not add up. Otherwise the second case would
    // start from the 8 left by the first and give 8 - 7 = 1 instead of 5 - 7 = -2.
    Put(kDoc, Map{{"n", 5}, {"d", 1.5}, {"arr", Array{1, 2}}, {"s", "text"}});
    Ok(db.Document(kDoc).UpdateAsync(Map{{c.field, c.transform}}));
    auto snap = Read(kDoc);
    if (!c.want) {
      EXPECT_FALSE(snap.ContainsField(c.field));
      continue;
    }
    ASSERT_TRUE(snap.ContainsField(c.field));
    // Value equality tells integers from doubles, so this also checks the kind of the result: 5 +
    // 3 must stay an integer, while 5 + 0.5 becomes a double.
    EXPECT_EQ(*snap.Find(c.field), *c.want) << snap.Find(c.field)->DebugString();
  }
}

TEST_F(WriteKinds, TransformsInASetAndInANestedMerge) {
  // The document does not exist yet, so the increment starts from 0 and gives 25. The union drops
  // the repeated 7 among its own arguments.
  Ok(db.Document(kDoc).SetAsync(
      Map{{"xp", FieldValue::Increment(25)}, {"ids", FieldValue::ArrayUnion({7, 7})}}));
  EXPECT_EQ(Read(kDoc).Fields(), (Map{{"xp", 25}, {"ids", Array{7}}}));
  Ok(db.Document(kDoc).SetAsync(Map{{"stats", Map{{"hits", FieldValue::Increment(1)}}}},
                                SetOptions::MergeAll()));
  // The same merge a second time. The first one had to create the stats map and counted from 0 to
  // 1; this one must find the nested value and reach 2.
  Ok(db.Document(kDoc).SetAsync(Map{{"stats", Map{{"hits", FieldValue::Increment(1)}}}},
                                SetOptions::MergeAll()));
  EXPECT_EQ(Read(kDoc).Get<cloud::Map>("stats"), (Map{{"hits", 2}}));
  // A field delete only makes sense where something is kept.
  EXPECT_EQ(ErrorKind(db.Document(kDoc).SetAsync(Map{{"xp", FieldValue::Delete()}})),
            "invalid-argument");
}

TEST_F(WriteKinds, OverlappingIncrementsAllCount) {
  Put(kDoc, Map{{"totalPoints", 0}});
  // The tasks are started without waiting in between, so an increment worked out from an old copy
  // of the document would be lost. Fifty writes of 2 must give 100.
  std::vector<engine::Task<void>> writes;
  for (int i = 0; i < 50; ++i)
    writes.push_back(db.Document(kDoc).UpdateAsync(
        Map{{"totalPoints", FieldValue::Increment(2)}, {"ids", FieldValue::ArrayUnion({i % 5})}}));
  Ok(engine::WhenAll(writes));
  auto snap = Read(kDoc);
  EXPECT_EQ(snap.Get<int64_t>("totalPoints"), 100);
  // i % 5 offers the numbers 0 to 4 ten times each, and the union keeps one of each. Their order
  // follows the first appearance, so it also depends on the writes being applied in the order they
  // were issued.
  EXPECT_EQ(snap.Get<cloud::Array>("ids"), (Array{0, 1, 2, 3, 4}));
}

TEST_F(WriteKinds, FieldNamesAreTakenLiterally) {
  Ok(db.Document(kDoc).SetAsync(Map{{"Trail. Marrakech", true}, {"a.b", Map{{"c d", 1}}}}));
  // Must merge into the map stored under the name a.b. Were the dot taken as a path, the data
  // would land in a field b inside a new map a, and the nested c d would stand alone.
  Ok(db.Document(kDoc).SetAsync(Map{{"a.b", Map{{"e", 2}}}}, SetOptions::MergeAll()));
  Ok(db.Document(kDoc).UpdateAsync(Map{{"x.y", 3}}));
  auto snap = Read(kDoc);
  // New fields go to the end and a merged one keeps its place, which is why x.y comes last.
  EXPECT_EQ(snap.Fields().Keys(), (std::vector<std::string>{"Trail. Marrakech", "a.b", "x.y"}));
  EXPECT_EQ(snap.Get<cloud::Map>("a.b"), (Map{{"c d", 1}, {"e", 2}}));
}

TEST_F(WriteKinds, BadPathsNamesAndSizesAreRefused) {
  struct Bad {
    const char* what;
    engine::Task<void> task;
  };
  // Stored before the table is built, because building the table already starts the writes. The
  // read after the loop then shows that none of them touched the document.
  Put(kDoc, Map{{"keep", 1}});
  // The text alone is as long as the limit, so the field name and the encoding around it take the
  // document over.
  std::string big(cloud::DocumentTable::kMaxDocumentBytes, 'x');
  std::vector<Bad> cases = {
      {"empty document path", db.Document("").SetAsync(Map{{"a", 1}})},
      {"empty document id", db.Collection("users").Document("").SetAsync(Map{{"a", 1}})},
      {"empty segment", db.Document("users//userData/x").SetAsync(Map{{"a", 1}})},
      {"empty collection name",
       db.Document("users/alice").Collection("").Document("d").DeleteAsync()},
      {"a collection path as a document", db.Document("users").SetAsync(Map{{"a", 1}})},
      {"dot-dot segment", db.Document("users/alice/../bob").SetAsync(Map{{"a", 1}})},
      {"empty field name", db.Document(kDoc).SetAsync(Map{{"", 1}})},
      {"empty nested field name", db.Document(kDoc).SetAsync(Map{{"m", Map{{"", 1}}}})},
      {"a document over 1 MiB", db.Document(kDoc).SetAsync(Map{{"blob", big}})},
      {"an update growing over 1 MiB", db.Document(kDoc).UpdateAsync(Map{{"blob", big}})},
  };
  for (auto& c : cases) EXPECT_EQ(ErrorKind(c.task), "invalid-argument") << c.what;
  // This matters most for the update: its new field is small in the request's terms but joins a
  // stored document, and the refusal has to leave the old fields in place.
  EXPECT_EQ(Read(kDoc).Fields(), (Map{{"keep", 1}}));
  EXPECT_EQ(ErrorKind(db.Collection("").GetSnapshotAsync()), "invalid-argument");
  // Just under the limit is fine.
  Ok(db.Document(kDoc).SetAsync(Map{{"blob", std::string(1000000, 'x')}}));
}

TEST_F(WriteKinds, SubCollectionsSitUnderMissingDocumentsAndStayOutOfTheirParentsQueries) {
  Put("users/alice/userData/mainData", Map{{"level", 1}});
  Put("users/bob", Map{{"score", 3}});
  EXPECT_FALSE(Read("users/alice").Exists());
  auto users = Await(db.AsServer().Collection("users").GetSnapshotAsync());
  // Counts bob alone. Alice has no document of her own, and the one beneath her belongs to the
  // collection users/alice/userData, not to users.
  ASSERT_EQ(users.Count(), 1u);
  EXPECT_EQ(users.Documents()[0].Id(), "bob");
  auto data = Await(db.Collection("users/alice/userData").GetSnapshotAsync());
  ASSERT_EQ(data.Count(), 1u);
  EXPECT_EQ(data.Documents()[0].Path(), "users/alice/userData/mainData");
}

TEST_F(WriteKinds, AddGeneratesATwentyCharacterId) {
  auto messages = db.Collection("directMessages/alice_bob/messages");
  auto a = Await(messages.AddAsync(Map{{"senderId", "alice"}, {"text", "hi"}}));
  auto b = Await(messages.AddAsync(Map{{"senderId", "alice"}, {"text", "yo"}}));
  EXPECT_NE(a.Id(), b.Id());
  for (const auto& id : {a.Id(), b.Id()}) {
    // The length is part of what other code expects: the listener test for a limited window counts
    // on 20 characters when it checks the joined ids.
    EXPECT_EQ(id.size(), 20u);
    EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char c) { return std::isalnum(c); })) << id;
  }
  // Reads through the path of the returned reference, which shows that the generated id is the one
  // the message was stored under.
  EXPECT_EQ(Read(a.Path()).Get<std::string>("text"), "hi");
  EXPECT_EQ(Await(messages.GetSnapshotAsync()).Count(), 2u);
}

}  // namespace
}  // namespace cloud_testing
