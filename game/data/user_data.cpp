/*
 * Small reader functions turn a cloud::Value into a typed Result, and FromDocument and SetField
 * each pair a key with its member and a reader. Named adds the field and its source to an error on
 * the way out. The two paths share their readers except for the maps, where loading is lenient and
 * setting is strict. A new field needs a line in both.
 */
#include "game/data/user_data.h"

#include <functional>
#include <utility>

namespace game {
namespace {

// A failed read names the field and where it was read.
template <class T>
engine::Result<T> Named(std::string_view field, std::string_view where, engine::Result<T> read) {
  // A good value passes through untouched. An error keeps its kind and gains a prefix, such as:
  // field "level" of UserData: followed by the reader's message.
  if (read.ok()) return read;
  return engine::Error(read.error().Kind(), "field \"" + std::string(field) + "\" of " +
                                                std::string(where) + ": " + read.Message());
}

// Every element of an array read as T.
template <class T>
engine::Result<std::vector<T>> ListOf(const cloud::Value& value) {
  auto array = value.Read<cloud::Array>();
  if (!array.ok()) return array.error();
  std::vector<T> out;
  for (const auto& element : *array) {
    auto read = element.Read<T>();
    // One bad element fails the whole list; the elements read so far are dropped with out.
    if (!read.ok()) return read.error();
    out.push_back(std::move(*read));
  }
  return out;
}

engine::Result<std::vector<std::string>> TextList(const cloud::Value& value) {
  return ListOf<std::string>(value);
}

engine::Result<std::vector<int32_t>> IdList(const cloud::Value& value) {
  return ListOf<int32_t>(value);
}

// The load's lenient rule: every entry gets a flag, false unless a boolean.
engine::Result<std::map<std::string, bool>> Flags(const cloud::Value& value) {
  auto map = value.Read<cloud::Map>();
  if (!map.ok()) return map.error();
  std::map<std::string, bool> out;
  // The && keeps AsBool from being called on an entry that is not a boolean. With entries a = true
  // and b = 1, the result is a = true, b = false; b stays in the map.
  for (const auto& [key, entry] : *map) out[key] = entry.IsBool() && entry.AsBool();
  return out;
}

// The copy's strict rule: every entry must be a boolean.
engine::Result<std::map<std::string, bool>> StrictFlags(const cloud::Value& value) {
  auto map = value.Read<cloud::Map>();
  if (!map.ok()) return map.error();
  std::map<std::string, bool> out;
  for (const auto& [key, entry] : *map) {
    auto flag = entry.Read<bool>();
    // The map that Flags accepts above, with b = 1, fails here as a whole.
    if (!flag.ok()) return flag.error();
    out[key] = *flag;
  }
  return out;
}

engine::Result<int32_t> Int32(const cloud::Value& value) {
  return value.Read<int32_t>();
}

engine::Result<float> Float(const cloud::Value& value) {
  return value.Read<float>();
}

}  // namespace

engine::Result<UserData> UserData::FromDocument(const cloud::DocumentSnapshot& snapshot) {
  const std::string& where = snapshot.Path();
  UserData data;
  // The member's own default is 0, so a document without a level would otherwise load as level 0.
  data.level = 1;
  engine::Status failed = engine::Ok();
  // A present field replaces the member's default; the first failure stops
  // the reading.
  auto read = [&](std::string_view name, auto& member, auto reader) {
    // Once a read has failed, stored is null and every later call returns at once, so failed keeps
    // the first error and no further field is looked up.
    const cloud::Value* stored = failed.ok() ? snapshot.Find(name) : nullptr;
    if (!stored) return;
    auto value = Named(name, where, reader(*stored));
    if (value.ok())
      member = std::move(*value);
    else
      failed = value.error();
  };
  // The order of these calls decides which error is reported when several fields are bad:
  // achievements comes before level, for example.
  read("achievements", data.achievements, Flags);
  read("WardrobeItems", data.WardrobeItems, Flags);
  read("level", data.level, Int32);
  read("currentXP", data.currentXP, Int32);
  read("totalPoints", data.totalPoints, Int32);
  read("trajetCompleted", data.trajetCompleted, TextList);
  read("Devuvuvs", data.Devuvuvs, IdList);
  read("Letters", data.Letters, IdList);
  read("Fragments", data.Fragments, IdList);
  read("distanceTraveled", data.distanceTraveled, Float);
  // A failure discards the whole record, including the fields already read.
  if (!failed.ok()) return failed.error();
  return data;
}

engine::Result<bool> UserData::SetField(std::string_view name, const cloud::Value& value) {
  // The value is read into a local Result first and moved into the member only on success, which
  // is what keeps the old value on failure.
  auto set = [&](auto& member, auto reader) -> engine::Result<bool> {
    auto read = Named(name, "UserData", reader(value));
    if (!read.ok()) return read.error();
    member = std::move(*read);
    return true;
  };
  // The match is exact and case-sensitive: "Level" passes every test and ends at the false below.
  if (name == "level") return set(level, Int32);
  if (name == "currentXP") return set(currentXP, Int32);
  if (name == "totalPoints") return set(totalPoints, Int32);
  if (name == "trajetCompleted") return set(trajetCompleted, TextList);
  if (name == "Devuvuvs") return set(Devuvuvs, IdList);
  if (name == "Letters") return set(Letters, IdList);
  if (name == "Fragments") return set(Fragments, IdList);
  if (name == "distanceTraveled") return set(distanceTraveled, Float);
  if (name == "achievements") return set(achievements, StrictFlags);
  if (name == "WardrobeItems") return set(WardrobeItems, StrictFlags);
  // This false is a successful Result, not an error, so a caller has to test ok() first and then
  // the value to tell an unknown name from a bad one.
  return false;
}

}  // namespace game
