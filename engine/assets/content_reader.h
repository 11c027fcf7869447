// Reads the fields of one content entry for a definition type's factory, and
// records every fault with the file, the entry and the field instead of
// stopping. A field that is absent (or null) reads as its default (zero,
// false, empty, absent) without complaint, as an unfilled field should;
// Require names the fields an entry must have. A field of the wrong kind is
// reported and read as its default. Sprites and clips are paths relative to
// the content folder, loaded now (each file once per load); references to
// other definitions are ids, resolved after every file is read. When the
// factory returns, every field of the entry it never looked at is reported
// as unknown, which catches misspelt names.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_ref.h"
#include "engine/assets/asset_reference.h"
#include "engine/assets/template_ref.h"
#include "engine/core/result.h"
#include "engine/math/color.h"

namespace engine {

class AudioClip;
class Sprite;
struct ContentLoad;

class ContentReader {
 public:
  ContentReader(const ContentReader&) = delete;
  ContentReader& operator=(const ContentReader&) = delete;

  const std::string& file() const { return file_; }
  // The entry's id, or "entries[i]" for an entry without one.
  const std::string& entry() const { return entry_; }
  const nlohmann::json& json() const { return json_; }

  // Present and not null.
  bool Has(std::string_view field);
  // Reports each listed field that is absent or null.
  void Require(std::initializer_list<std::string_view> fields);
  // Records a fault of the factory's own (a value out of range, ...).
  void Fail(std::string_view field, std::string message);

  // `fallback` is what an absent field reads as (a default such as "true"
  // for a flag); a mistyped field reads as it too.
  std::string GetText(std::string_view field, const std::string& fallback = {});
  bool GetBool(std::string_view field, bool fallback = false);
  // A whole number that fits 32 bits.
  int GetInt(std::string_view field, int fallback = 0);
  float GetFloat(std::string_view field, float fallback = 0.0f);
  double GetDouble(std::string_view field, double fallback = 0.0);
  std::vector<std::string> GetTextList(std::string_view field);
  // An enumeration by the name of a value ("Medium") or its number (1).
  template <class E>
  E GetEnum(std::string_view field, std::initializer_list<std::pair<std::string_view, E>> values);
  // [x, y] or {"x": ..., "y": ...}.
  std::pair<double, double> GetDoublePair(std::string_view field);
  // [r, g, b] or [r, g, b, a], each from 0 to 1; alpha defaults to 1.
  Color GetColor(std::string_view field, const Color& fallback = Color(0, 0, 0, 0));

  std::shared_ptr<Sprite> GetSprite(std::string_view field);
  // Entries may be null (absent); a bad entry reads as absent.
  std::vector<std::shared_ptr<Sprite>> GetSpriteList(std::string_view field);
  std::shared_ptr<AudioClip> GetClip(std::string_view field);
  std::vector<std::shared_ptr<AudioClip>> GetClipList(std::string_view field);

  // Another entry by id; it must be a T (or derive from it).
  template <class T>
  AssetRef<T> GetRef(std::string_view field);
  template <class T>
  std::vector<AssetRef<T>> GetRefList(std::string_view field);

  AssetReference GetReference(std::string_view field);
  std::vector<AssetReference> GetReferenceList(std::string_view field);
  TemplateRef GetTemplate(std::string_view field);

  // Calls `read` with a reader for each object of an array of records (a
  // dialogue's entries); their faults name "field[i].inner".
  void ForEachRecord(std::string_view field, const std::function<void(ContentReader&)>& read);

 private:
  friend class AssetDatabase;
  using TypeCheck = bool (*)(const AssetDefinition&);

  ContentReader(ContentLoad& load, std::string file, std::string entry, const nlohmann::json& json,
                std::string prefix);

  // The field's value, or nullptr when absent or null; marks the field as read.
  const nlohmann::json* Find(std::string_view field);
  std::string Path(std::string_view field) const;
  std::string PathAt(std::string_view field, size_t index) const;
  void Mistyped(const std::string& path, const nlohmann::json& value, std::string_view expected);
  // A media field: the file it names, loaded with `load` once per content
  // load into `cache`; none when absent, not a path or unreadable (each
  // reported as a fault of the field).
  template <class T, class Load>
  std::shared_ptr<T> GetMedia(std::string_view field, std::string_view expected,
                              std::string_view unreadable,
                              std::map<std::string, Result<std::shared_ptr<T>>>& cache, Load load);
  // Marks every field that was not read as unknown; `known` fields are exempt.
  void ReportUnread(std::initializer_list<std::string_view> known);
  const nlohmann::json* FindArray(std::string_view field);
  std::shared_ptr<detail::AssetRefSlot> RefSlot(const std::string& path,
                                                const nlohmann::json& value, TypeCheck check);
  int EnumValue(std::string_view field,
                const std::vector<std::pair<std::string_view, int>>& values);

  template <class T>
  static bool IsA(const AssetDefinition& definition) {
    return dynamic_cast<const T*>(&definition) != nullptr;
  }

  ContentLoad& load_;
  std::string file_;
  std::string entry_;
  const nlohmann::json& json_;
  std::string prefix_;
  std::vector<std::string> read_;
};

template <class E>
E ContentReader::GetEnum(std::string_view field,
                         std::initializer_list<std::pair<std::string_view, E>> values) {
  std::vector<std::pair<std::string_view, int>> table;
  for (const auto& [name, value] : values) table.emplace_back(name, static_cast<int>(value));
  return static_cast<E>(EnumValue(field, table));
}

template <class T>
AssetRef<T> ContentReader::GetRef(std::string_view field) {
  const nlohmann::json* value = Find(field);
  if (!value) return {};
  return AssetRef<T>(RefSlot(Path(field), *value, &IsA<T>));
}

template <class T>
std::vector<AssetRef<T>> ContentReader::GetRefList(std::string_view field) {
  std::vector<AssetRef<T>> refs;
  const nlohmann::json* array = FindArray(field);
  if (!array) return refs;
  for (size_t i = 0; i < array->size(); ++i) {
    const auto& value = (*array)[i];
    refs.push_back(value.is_null() ? AssetRef<T>()
                                   : AssetRef<T>(RefSlot(PathAt(field, i), value, &IsA<T>)));
  }
  return refs;
}

}  // namespace engine
