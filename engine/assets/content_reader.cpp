/*
 * Turns the JSON of one entry into typed values. The getters look their field up through Find,
 * which notes the name in read_, so ReportUnread has to run after the reads to tell unknown names
 * from used ones. Faults are appended to the shared ContentLoad, and reading goes on with a
 * default value. Media lists and nested records are read by short-lived child readers that report
 * into the same ContentLoad, with the element's index in the path.
 */
#include "engine/assets/content_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/content_folder.h"
#include "engine/assets/content_load.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/sprite.h"

namespace engine {
namespace {

std::string KindOf(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::string:
      return "text";
    case nlohmann::json::value_t::boolean:
      return "true or false";
    // The three number types share one wording, so 1.5 in a whole number field reads: expected a
    // whole number, found a number.
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "a number";
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "null";
  }
}

}  // namespace

// Keeps references to load and json, so both must outlive the reader. The prefix goes in front of
// field names in reported paths: empty for an entry itself, "dialogueEntries[1]." for a record
// inside it.
ContentReader::ContentReader(ContentLoad& load, std::string file, std::string entry,
                             const nlohmann::json& json, std::string prefix)
    : load_(load),
      file_(std::move(file)),
      entry_(std::move(entry)),
      json_(json),
      prefix_(std::move(prefix)) {}

std::string ContentReader::Path(std::string_view field) const {
  return prefix_ + std::string(field);
}

std::string ContentReader::PathAt(std::string_view field, size_t index) const {
  return Path(field) + "[" + std::to_string(index) + "]";
}

// With an empty field the path is the prefix alone; for a reader of a whole entry that is empty
// too, so the fault names the entry.
void ContentReader::Fail(std::string_view field, std::string message) {
  load_.errors.push_back(
      {file_, entry_, field.empty() ? prefix_ : Path(field), std::move(message)});
}

// Takes a finished path, unlike Fail, which adds the prefix itself. Callers build it with Path or
// PathAt so that list elements can be named.
void ContentReader::Mistyped(const std::string& path, const nlohmann::json& value,
                             std::string_view expected) {
  load_.errors.push_back(
      {file_, entry_, path, "expected " + std::string(expected) + ", found " + KindOf(value)});
}

const nlohmann::json* ContentReader::Find(std::string_view field) {
  std::string key(field);
  // Noted before the lookup, so a field that is absent or null still counts as read. Each name is
  // stored once.
  if (std::find(read_.begin(), read_.end(), key) == read_.end()) read_.push_back(key);
  if (!json_.is_object()) return nullptr;
  auto it = json_.find(key);
  if (it == json_.end() || it->is_null()) return nullptr;
  // Points into the JSON being read, so it is valid only while that document lives unchanged.
  return &*it;
}

bool ContentReader::Has(std::string_view field) {
  return Find(field) != nullptr;
}

// Has also marks the fields as read, so a required field that is present is not reported as
// unknown even if its value is never fetched.
void ContentReader::Require(std::initializer_list<std::string_view> fields) {
  for (auto field : fields)
    if (!Has(field)) Fail(field, "missing field");
}

// Checks this object's own keys and does not descend into nested ones; ForEachRecord makes the
// same check for each record it reads.
void ContentReader::ReportUnread(std::initializer_list<std::string_view> known) {
  if (!json_.is_object()) return;
  for (auto it = json_.begin(); it != json_.end(); ++it) {
    const std::string& key = it.key();
    if (std::find(known.begin(), known.end(), key) != known.end()) continue;
    if (std::find(read_.begin(), read_.end(), key) == read_.end()) Fail(key, "unknown field");
  }
}

// An empty string that is present is returned as it is; the fallback stands in for an absent, null
// or mistyped field.
std::string ContentReader::GetText(std::string_view field, const std::string& fallback) {
  const nlohmann::json* value = Find(field);
  if (!value) return fallback;
  if (!value->is_string()) {
    Mistyped(Path(field), *value, "text");
    return fallback;
  }
  return value->get<std::string>();
}

// No conversion is made: 0, 1 and the text "true" are all reported as mistyped.
bool ContentReader::GetBool(std::string_view field, bool fallback) {
  const nlohmann::json* value = Find(field);
  if (!value) return fallback;
  if (!value->is_boolean()) {
    Mistyped(Path(field), *value, "true or false");
    return fallback;
  }
  return value->get<bool>();
}

int ContentReader::GetInt(std::string_view field, int fallback) {
  const nlohmann::json* value = Find(field);
  if (!value) return fallback;
  // Holds for signed and unsigned values alike. A number written as 2.0 is stored as floating
  // point and is reported as mistyped.
  if (value->is_number_integer()) {
    // Unsigned values beyond the signed range read as negative here and fail too.
    const auto n =
        value->is_number_unsigned()
            ? static_cast<long long>(std::min<unsigned long long>(
                  value->get<unsigned long long>(), std::numeric_limits<long long>::max()))
            : value->get<long long>();
    // 2147483647 passes and 2147483648 is reported. An unsigned value too large for long long was
    // capped at its maximum above, so it fails here instead of wrapping round.
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
      return static_cast<int>(n);
    Fail(field, "number out of the 32-bit range");
    return fallback;
  }
  Mistyped(Path(field), *value, "a whole number");
  return fallback;
}

double ContentReader::GetDouble(std::string_view field, double fallback) {
  const nlohmann::json* value = Find(field);
  if (!value) return fallback;
  if (!value->is_number()) {
    Mistyped(Path(field), *value, "a number");
    return fallback;
  }
  return value->get<double>();
}

float ContentReader::GetFloat(std::string_view field, float fallback) {
  const double value = GetDouble(field, fallback);
  // Tested before the cast, since converting a double beyond the float range is undefined
  // behaviour. For example 1e39 is reported and reads as the fallback.
  if (std::abs(value) > std::numeric_limits<float>::max()) {
    Fail(field, "number out of the 32-bit range");
    return fallback;
  }
  return static_cast<float>(value);
}

// Returns nullptr both for an absent list and for a value of another kind, which is already
// reported here, so callers just return empty. An empty list gives a valid pointer.
const nlohmann::json* ContentReader::FindArray(std::string_view field) {
  const nlohmann::json* value = Find(field);
  if (!value) return nullptr;
  if (!value->is_array()) {
    Mistyped(Path(field), *value, "a list");
    return nullptr;
  }
  return value;
}

std::vector<std::string> ContentReader::GetTextList(std::string_view field) {
  std::vector<std::string> texts;
  const nlohmann::json* array = FindArray(field);
  if (!array) return texts;
  for (size_t i = 0; i < array->size(); ++i) {
    const auto& value = (*array)[i];
    if (value.is_string()) {
      texts.push_back(value.get<std::string>());
    } else {
      Mistyped(PathAt(field, i), value, "text");
      // An empty text holds the place of the bad element, so later texts keep their index. A null
      // element is reported too.
      texts.emplace_back();
    }
  }
  return texts;
}

// Gives 0 for an absent, mistyped or unknown value, whether or not the table contains 0. Names
// must match exactly, including case, and a number is accepted only if the table lists it.
int ContentReader::EnumValue(std::string_view field,
                             const std::vector<std::pair<std::string_view, int>>& values) {
  const nlohmann::json* value = Find(field);
  if (!value) return 0;
  if (value->is_string()) {
    const auto text = value->get<std::string>();
    for (const auto& [name, number] : values)
      if (name == text) return number;
  } else if (value->is_number_integer()) {
    const auto n = value->get<long long>();
    for (const auto& [name, number] : values)
      if (number == n) return number;
  } else {
    Mistyped(Path(field), *value, "a name or a number");
    return 0;
  }
  std::string names;
  for (const auto& [name, number] : values)
    names += (names.empty() ? "" : ", ") + std::string(name);
  Fail(field, "unknown value " + value->dump() + " (one of " + names + ")");
  return 0;
}

std::pair<double, double> ContentReader::GetDoublePair(std::string_view field) {
  const nlohmann::json* value = Find(field);
  if (!value) return {0.0, 0.0};
  if (value->is_array() && value->size() == 2 && (*value)[0].is_number() && (*value)[1].is_number())
    return {(*value)[0].get<double>(), (*value)[1].get<double>()};
  // The contains tests must precede the lookups, because operator[] on a const object requires the
  // key to exist. The size test refuses extra keys, so x, y and z together are reported.
  if (value->is_object() && value->size() == 2 && value->contains("x") && value->contains("y") &&
      (*value)["x"].is_number() && (*value)["y"].is_number())
    return {(*value)["x"].get<double>(), (*value)["y"].get<double>()};
  Mistyped(Path(field), *value, "two numbers, [x, y]");
  return {0.0, 0.0};
}

Color ContentReader::GetColor(std::string_view field, const Color& fallback) {
  const nlohmann::json* value = Find(field);
  if (!value) return fallback;
  // The value is taken whole or not at all: one component of 1.5 makes the entire colour read as
  // the fallback.
  const bool shaped = value->is_array() && (value->size() == 3 || value->size() == 4) &&
                      std::all_of(value->begin(), value->end(), [](const nlohmann::json& v) {
                        return v.is_number() && v.get<double>() >= 0.0 && v.get<double>() <= 1.0;
                      });
  if (!shaped) {
    Mistyped(Path(field), *value, "a colour, [r, g, b] or [r, g, b, a] from 0 to 1");
    return fallback;
  }
  const auto at = [&](size_t i) { return (*value)[i].get<float>(); };
  return Color(at(0), at(1), at(2), value->size() == 4 ? at(3) : 1.0f);
}

template <class T, class Load>
std::shared_ptr<T> ContentReader::GetMedia(std::string_view field, std::string_view expected,
                                           std::string_view unreadable,
                                           std::map<std::string, Result<std::shared_ptr<T>>>& cache,
                                           Load load) {
  const nlohmann::json* value = Find(field);
  if (!value) return nullptr;
  if (!value->is_string()) {
    Mistyped(Path(field), *value, expected);
    return nullptr;
  }
  // Each path is loaded once per content load, failures included; a
  // failure is reported to every field that names the file.
  const auto path = value->get<std::string>();
  // The key is the path as written, so a.png and ./a.png are loaded separately. An empty text is
  // not treated as absent: it reaches the loader, and Resolve refuses it.
  auto it = cache.find(path);
  if (it == cache.end()) it = cache.emplace(path, load(path)).first;
  if (!it->second.ok()) {
    Fail(field, "unreadable " + std::string(unreadable) + ": " + it->second.Message());
    return nullptr;
  }
  return *it->second;
}

std::shared_ptr<Sprite> ContentReader::GetSprite(std::string_view field) {
  return GetMedia(
      field, "the path of a picture", "image", load_.sprites,
      [&](const std::string& path) { return ContentFolder::LoadSprite(load_.root, path); });
}

std::shared_ptr<AudioClip> ContentReader::GetClip(std::string_view field) {
  return GetMedia(field, "the path of a clip", "clip", load_.clips, [&](const std::string& path) {
    return ContentFolder::LoadClip(load_.root, path);
  });
}

std::vector<std::shared_ptr<Sprite>> ContentReader::GetSpriteList(std::string_view field) {
  std::vector<std::shared_ptr<Sprite>> sprites;
  const nlohmann::json* array = FindArray(field);
  if (!array) return sprites;
  // Each element is read as a one-field record so that its faults name it.
  for (size_t i = 0; i < array->size(); ++i) {
    const std::string key = std::string(field) + "[" + std::to_string(i) + "]";
    // The nested braces build an object with one member, not a list. For element 2 of "icons" the
    // key is "icons[2]", which GetSprite then looks up and names in its faults.
    const nlohmann::json one = {{key, (*array)[i]}};
    // The prefix is passed on unchanged because the index is already in the key. A null or
    // unreadable element gives a null pointer, so positions in the result match those in the list.
    ContentReader element(load_, file_, entry_, one, prefix_);
    sprites.push_back(element.GetSprite(key));
  }
  return sprites;
}

std::vector<std::shared_ptr<AudioClip>> ContentReader::GetClipList(std::string_view field) {
  std::vector<std::shared_ptr<AudioClip>> clips;
  const nlohmann::json* array = FindArray(field);
  if (!array) return clips;
  for (size_t i = 0; i < array->size(); ++i) {
    // The same one-field record as in GetSpriteList, so a fault names the element, such as
    // "sounds[0]".
    const std::string key = std::string(field) + "[" + std::to_string(i) + "]";
    const nlohmann::json one = {{key, (*array)[i]}};
    ContentReader element(load_, file_, entry_, one, prefix_);
    clips.push_back(element.GetClip(key));
  }
  return clips;
}

// A null value is reported here, so GetRef and GetRefList filter nulls out before calling.
std::shared_ptr<detail::AssetRefSlot> ContentReader::RefSlot(const std::string& path,
                                                             const nlohmann::json& value,
                                                             TypeCheck check) {
  if (!value.is_string() || value.get<std::string>().empty()) {
    load_.errors.push_back({file_, entry_, path,
                            "expected the id of an entry, found " +
                                (value.is_string() ? std::string("empty text") : KindOf(value))});
    return nullptr;
  }
  auto slot = std::make_shared<detail::AssetRefSlot>();
  slot->id = value.get<std::string>();
  // The slot is shared between the returned reference and this list, so resolving it later through
  // the list reaches the reference the definition holds. The path is stored now because the reader
  // may be gone by then.
  load_.refs.push_back({slot, {file_, entry_, path, {}}, check});
  return slot;
}

// Stores the text as a key and loads nothing, so a key that names no asset is not noticed here. An
// absent field gives an empty key, for which RuntimeKeyIsValid is false.
AssetReference ContentReader::GetReference(std::string_view field) {
  return AssetReference(GetText(field));
}

std::vector<AssetReference> ContentReader::GetReferenceList(std::string_view field) {
  std::vector<AssetReference> references;
  const nlohmann::json* array = FindArray(field);
  if (!array) return references;
  for (size_t i = 0; i < array->size(); ++i) {
    const auto& value = (*array)[i];
    if (value.is_string()) {
      references.emplace_back(value.get<std::string>());
    } else {
      // Null is a permitted gap here, unlike in GetTextList. Either way an empty reference is
      // added to keep the positions.
      if (!value.is_null()) Mistyped(PathAt(field, i), value, "text");
      references.emplace_back();
    }
  }
  return references;
}

TemplateRef ContentReader::GetTemplate(std::string_view field) {
  return TemplateRef(GetText(field));
}

void ContentReader::ForEachRecord(std::string_view field,
                                  const std::function<void(ContentReader&)>& read) {
  const nlohmann::json* array = FindArray(field);
  if (!array) return;
  for (size_t i = 0; i < array->size(); ++i) {
    const auto& value = (*array)[i];
    if (!value.is_object()) {
      Mistyped(PathAt(field, i), value, "an object");
      // No call is made for a bad element, null included, so read may run fewer times than the
      // list has elements.
      continue;
    }
    // The trailing dot joins the prefix to inner names: field "sentences" of element 1 is reported
    // as "dialogueEntries[1].sentences".
    ContentReader element(load_, file_, entry_, value, PathAt(field, i) + ".");
    read(element);
    // Must follow read, which marks the fields it looks at. The element reader ends with this pass
    // of the loop, so read must not keep a reference to it.
    element.ReportUnread({});
  }
}

}  // namespace engine
