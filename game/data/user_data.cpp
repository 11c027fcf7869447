#include "game/data/user_data.h"

#include <functional>
#include <utility>

namespace game {
namespace {

[[noreturn]] void Refuse(std::string_view field, std::string_view where,
                         const engine::Error& error) {
  throw cloud::ValueError(engine::Error(
      error.Kind(),
      "field \"" + std::string(field) + "\" of " + std::string(where) + ": " + error.Message()));
}

// Reads one value as a field's type, naming the field when it does not fit.
template <class T, class Read>
T ReadAs(std::string_view field, std::string_view where, const cloud::Value& value, Read read) {
  try {
    return read(value);
  } catch (const cloud::ValueError& e) {
    Refuse(field, where, e.error());
  }
}

std::vector<std::string> TextList(const cloud::Value& value) {
  std::vector<std::string> out;
  for (const auto& element : value.AsArray()) out.push_back(element.AsText());
  return out;
}

std::vector<int32_t> IdList(const cloud::Value& value) {
  std::vector<int32_t> out;
  for (const auto& element : value.AsArray()) out.push_back(element.AsInt32());
  return out;
}

// The load's lenient rule: every entry gets a flag, false unless a boolean.
std::map<std::string, bool> Flags(const cloud::Value& value) {
  std::map<std::string, bool> out;
  for (const auto& [key, entry] : value.AsMap()) out[key] = entry.IsBool() && entry.AsBool();
  return out;
}

// The copy's strict rule: every entry must be a boolean.
std::map<std::string, bool> StrictFlags(const cloud::Value& value) {
  std::map<std::string, bool> out;
  for (const auto& [key, entry] : value.AsMap()) out[key] = entry.AsBool();
  return out;
}

}  // namespace

UserData UserData::FromDocument(const cloud::DocumentSnapshot& snapshot) {
  const std::string& where = snapshot.Path();
  auto field = [&](std::string_view name) { return snapshot.Find(name); };
  UserData data;
  if (const auto* v = field("achievements"))
    data.achievements = ReadAs<std::map<std::string, bool>>("achievements", where, *v, Flags);
  if (const auto* v = field("WardrobeItems"))
    data.WardrobeItems = ReadAs<std::map<std::string, bool>>("WardrobeItems", where, *v, Flags);
  auto int32 = [&](std::string_view name, int32_t absent) {
    const auto* v = field(name);
    return v ? ReadAs<int32_t>(name, where, *v, [](const cloud::Value& x) { return x.AsInt32(); })
             : absent;
  };
  data.level = int32("level", 1);
  data.currentXP = int32("currentXP", 0);
  data.totalPoints = int32("totalPoints", 0);
  if (const auto* v = field("trajetCompleted"))
    data.trajetCompleted = ReadAs<std::vector<std::string>>("trajetCompleted", where, *v, TextList);
  if (const auto* v = field("Devuvuvs"))
    data.Devuvuvs = ReadAs<std::vector<int32_t>>("Devuvuvs", where, *v, IdList);
  if (const auto* v = field("Letters"))
    data.Letters = ReadAs<std::vector<int32_t>>("Letters", where, *v, IdList);
  if (const auto* v = field("Fragments"))
    data.Fragments = ReadAs<std::vector<int32_t>>("Fragments", where, *v, IdList);
  if (const auto* v = field("distanceTraveled"))
    data.distanceTraveled = ReadAs<float>("distanceTraveled", where, *v,
                                          [](const cloud::Value& x) { return x.AsFloat(); });
  return data;
}

bool UserData::SetField(std::string_view name, const cloud::Value& value) {
  constexpr std::string_view kWhere = "UserData";
  auto set = [&](auto& member, auto read) {
    member = ReadAs<std::remove_reference_t<decltype(member)>>(name, kWhere, value, read);
    return true;
  };
  auto int32 = [](const cloud::Value& x) { return x.AsInt32(); };
  if (name == "level") return set(level, int32);
  if (name == "currentXP") return set(currentXP, int32);
  if (name == "totalPoints") return set(totalPoints, int32);
  if (name == "trajetCompleted") return set(trajetCompleted, TextList);
  if (name == "Devuvuvs") return set(Devuvuvs, IdList);
  if (name == "Letters") return set(Letters, IdList);
  if (name == "Fragments") return set(Fragments, IdList);
  if (name == "distanceTraveled")
    return set(distanceTraveled, [](const cloud::Value& x) { return x.AsFloat(); });
  if (name == "achievements") return set(achievements, StrictFlags);
  if (name == "WardrobeItems") return set(WardrobeItems, StrictFlags);
  return false;
}

}  // namespace game
