/*
 * Turns a scenario's JSON into one flat list of checked steps, stopping at the first mistake with
 * a message that says where it is. Parse gives the text to a Loader, which checks settings and
 * players, then each step against the table of kinds, and loads included files in place. The steps
 * are then numbered through, and only after that are players and remembered values checked, as
 * this needs the final order. CheckSettings, CheckPlayers and CheckStepFields return a reason, or
 * the empty text when all is sound; Load puts the file and step in front.
 */
#include "app/scenario.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <regex>
#include <set>
#include <sstream>

#include "app/document_json.h"
#include "app/excerpt.h"
#include "app/step_values.h"
#include "cloud/documents/document_path.h"
#include "device/culture.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Text: a JSON text. Point: an object's name or [x, y] in pixels. Pixel:
// [x, y] only. Object: a JSON object.
enum class FieldType { Text, Number, Bool, Point, Pixel, Object, Any };

// One field of a kind. `required` is for fields needed every time; choices such as tap's "object"
// or "at" are marked optional and settled in CheckValues.
struct FieldRule {
  const char* name;
  FieldType type;
  bool required;
};

// One kind with the fields of its own. "kind", "note", "timeout" and "player" are allowed on every
// step and handled in CheckStepFields, so they are not listed.
struct KindRule {
  const char* kind;
  std::vector<FieldRule> fields;
};

// The slowest walk a step may ask for; exactly 0.1 still passes.
constexpr double kMinWalkKmh = 0.1;
// Regular expressions compile by recursion: a long one could overflow the stack.
constexpr size_t kMaxPattern = 1000;
// The longest "file" of an include step: 4096 bytes pass, 4097 do not.
constexpr size_t kMaxPath = 4096;

// Decides which steps exist and what they may hold. A new kind needs a row here, and a case in
// CheckValues when its fields depend on each other or have a range. The table is built once and
// never changes, so pointers to its rows stay valid.
const std::vector<KindRule>& Kinds() {
  using T = FieldType;
  static const std::vector<KindRule> kinds = {
      {"tap", {{"object", T::Text, false}, {"at", T::Pixel, false}}},
      {"type", {{"object", T::Text, true}, {"text", T::Text, true}}},
      {"hold", {{"object", T::Text, true}, {"seconds", T::Number, true}}},
      {"drag", {{"from", T::Point, true}, {"to", T::Point, true}, {"seconds", T::Number, false}}},
      {"pinch",
       {{"at", T::Point, false},
        {"from", T::Number, true},
        {"to", T::Number, true},
        {"seconds", T::Number, false}}},
      {"wait", {{"seconds", T::Number, true}}},
      {"wait_for",
       {{"active", T::Text, false},
        {"inactive", T::Text, false},
        {"text", T::Text, false},
        {"equals", T::Text, false},
        {"scene", T::Text, false},
        {"log", T::Text, false},
        {"log_contains", T::Text, false},
        {"notification", T::Text, false}}},
      {"walk_to",
       {{"lat", T::Number, true}, {"lon", T::Number, true}, {"speed_kmh", T::Number, false}}},
      {"apple_sign_in", {{"email", T::Text, true}, {"subject", T::Text, false}}},
      {"set_location",
       {{"lat", T::Number, true}, {"lon", T::Number, true}, {"altitude", T::Number, false}}},
      {"look", {{"yaw", T::Number, false}, {"pitch", T::Number, false}}},
      {"look_at", {{"object", T::Text, true}}},
      {"expect_text", {{"object", T::Text, true}, {"text", T::Text, true}}},
      {"expect_log", {{"text", T::Text, true}, {"contains", T::Bool, false}}},
      {"expect_notification", {{"title", T::Text, true}, {"text", T::Text, false}}},
      {"expect_share",
       {{"subject", T::Text, false}, {"text", T::Text, false}, {"file", T::Text, false}}},
      {"expect_on_map",
       {{"object", T::Text, true},
        {"lat", T::Number, true},
        {"lon", T::Number, true},
        {"within", T::Number, false}}},
      {"screenshot", {{"file", T::Text, true}}},
      {"follow_mail_link", {{"to", T::Text, true}}},
      {"read_sms_code", {{"to", T::Text, true}, {"field", T::Text, true}}},
      {"answer_permission", {{"permission", T::Text, true}, {"answer", T::Text, true}}},
      {"set",
       {{"object", T::Text, true},
        {"component", T::Text, true},
        {"field", T::Text, true},
        {"value", T::Any, true}}},
      {"cloud_merge", {{"path", T::Text, true}, {"fields", T::Object, true}}},
      {"remember", {{"name", T::Text, true}, {"from", T::Text, true}, {"pattern", T::Text, false}}},
      {"include", {{"file", T::Text, true}}},
      {"restart", {}},
  };
  return kinds;
}

// Completes the message "must be ..., found ..." in CheckStepFields.
const char* TypeWord(FieldType type) {
  switch (type) {
    case FieldType::Text:
      return "a text";
    case FieldType::Number:
      return "a number";
    case FieldType::Bool:
      return "true or false";
    case FieldType::Point:
      return "an object's name or [x, y] in pixels";
    case FieldType::Pixel:
      return "[x, y] in pixels";
    case FieldType::Object:
      return "an object";
    case FieldType::Any:
      return "a value";
  }
  return "a value";
}

// [540, 960] passes; [540] and [540, "960"] do not. Whether the point lies on the screen is not
// checked here.
bool IsPixel(const nlohmann::json& v) {
  return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
}

// Looks at the JSON type only; ranges are left to CheckValues. Any also lets null through.
bool HasType(const nlohmann::json& v, FieldType type) {
  switch (type) {
    case FieldType::Text:
      return v.is_string();
    case FieldType::Number:
      return v.is_number();  // JSON numbers are finite: the parser refuses overflows
    case FieldType::Bool:
      return v.is_boolean();
    case FieldType::Point:
      return v.is_string() || IsPixel(v);
    case FieldType::Pixel:
      return IsPixel(v);
    case FieldType::Object:
      return v.is_object();
    case FieldType::Any:
      return true;
  }
  return false;
}

// How deeply the value nests (a scalar 0), counted no further than limit + 1,
// so that measuring never recurses deeper than that.
int DepthUpTo(const nlohmann::json& v, int limit) {
  // An empty list or object counts as one level, like one that holds only scalars: 5 gives 0, []
  // and [5] give 1, [[5]] gives 2. With limit 2, [[[[5]]]] gives 3, which says "more than 2"
  // without looking further in.
  if (!v.is_structured() || v.empty()) return v.is_structured() ? 1 : 0;
  if (limit <= 0) return 1;
  int deepest = 0;
  for (const auto& element : v) {
    deepest = std::max(deepest, DepthUpTo(element, limit - 1));
    // One element that reaches the limit settles the answer, so its siblings need no measuring.
    if (deepest >= limit) break;
  }
  return 1 + deepest;
}

std::string TooDeep() {
  return "a value nested more than " + std::to_string(Scenario::kMaxDepth) + " levels deep";
}

// Takes a copy because timegm rewrites its argument into a normal date, and ParseStartTime still
// needs the fields as they were written.
std::time_t UtcSeconds(std::tm tm) {
  return timegm(&tm);
}

std::optional<std::tm> ParseUtcFields(const std::string& text) {
  std::tm tm{};
  std::istringstream in(text);
  in >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%S");
  // Only the layout is checked here: a date such as February 30 can pass and is caught in
  // ParseStartTime.
  if (in.fail()) return std::nullopt;
  char z = 0;
  in >> z;
  // Nothing may follow the Z, and an offset such as +01:00 in its place is refused.
  if (z != 'Z' || in.peek() != EOF) return std::nullopt;
  return tm;
}

// The start time, or the reason it cannot be one: not UTC as written, not
// a day of the calendar (February 30), or outside the clock's range.
std::string ParseStartTime(const std::string& text,
                           std::optional<std::chrono::system_clock::time_point>& out) {
  // Both bounds are parsed once and used without a check, so the two constants have to be written
  // in the format ParseUtcFields accepts.
  static const std::time_t earliest = UtcSeconds(*ParseUtcFields(Scenario::kEarliestStart));
  static const std::time_t latest = UtcSeconds(*ParseUtcFields(Scenario::kLatestStart));
  auto fields = ParseUtcFields(text);
  if (!fields) return "\"start_time\" must be UTC like \"2027-01-01T10:00:00Z\"";
  std::time_t t = UtcSeconds(*fields);
  // timegm carries excess days over instead of failing: 2027-02-30 becomes March 2. Converting
  // back and comparing finds the difference, 2 against 30, and refuses the text.
  std::tm back{};
  gmtime_r(&t, &back);
  if (back.tm_mday != fields->tm_mday || back.tm_mon != fields->tm_mon ||
      back.tm_year != fields->tm_year || back.tm_hour != fields->tm_hour ||
      back.tm_min != fields->tm_min || back.tm_sec != fields->tm_sec)
    return "\"start_time\" " + Excerpt::Quoted(text) + " is not a time of the calendar";
  // Both bounds are themselves allowed.
  if (t < earliest || t > latest)
    return std::string("\"start_time\" must be from ") + Scenario::kEarliestStart + " to " +
           Scenario::kLatestStart + ", found " + Excerpt::Quoted(text);
  out = std::chrono::system_clock::from_time_t(t);
  return {};
}

// The reason lat and lon are not a place on Earth, or the empty text.
std::string CheckCoordinates(double lat, double lon) {
  // The limits count as places: latitude 90 and longitude -180 both pass.
  if (lat < -90 || lat > 90) return "\"lat\" must be from -90 to 90, found " + Excerpt::Of(lat);
  if (lon < -180 || lon > 180) return "\"lon\" must be from -180 to 180, found " + Excerpt::Of(lon);
  return {};
}

// The checks of a step beyond its fields' types; the empty text when sound.
std::string CheckValues(const std::string& kind, const nlohmann::json& step) {
  // Runs after types and required fields have been checked, so required fields are read directly.
  // An optional field needs has() first, because reading a missing key of a const JSON object is
  // undefined.
  auto has = [&](const char* f) { return step.contains(f); };
  auto number = [&](const char* f) { return step[f].get<double>(); };
  if (kind == "wait_for") {
    // "equals" is not counted, being the other half of "text". So "text" with "equals" counts 1
    // and passes, "active" with "log" counts 2, and "equals" alone counts 0.
    int conditions = 0;
    for (const char* c :
         {"active", "inactive", "text", "scene", "log", "log_contains", "notification"})
      conditions += has(c) ? 1 : 0;
    if (conditions != 1)
      return "needs exactly one of \"active\", \"inactive\", \"text\", \"scene\", \"log\", "
             "\"log_contains\", \"notification\"";
    // Catches what the count lets through: "text" without "equals", and "equals" beside another
    // condition such as "active".
    if (has("text") != has("equals")) return "\"text\" goes with \"equals\"";
  }
  // Equal means both or neither, and either is wrong.
  if (kind == "tap" && has("object") == has("at"))
    return "needs one of \"object\" (a name) or \"at\" ([x, y] in pixels)";
  // Zero seconds is allowed.
  if ((kind == "wait" || kind == "hold" || kind == "drag" || kind == "pinch") && has("seconds") &&
      number("seconds") < 0)
    return "\"seconds\" must not be negative";
  if (kind == "pinch" && (number("from") <= 0 || number("to") <= 0))
    return "\"from\" and \"to\" must be distances between the fingers, in pixels above 0";
  if (kind == "walk_to" || kind == "set_location" || kind == "expect_on_map") {
    if (std::string why = CheckCoordinates(number("lat"), number("lon")); !why.empty()) return why;
  }
  if (kind == "expect_on_map" && has("within") && !(number("within") >= 0))
    return "\"within\" must be a distance in metres, not negative";
  if (kind == "walk_to" && has("speed_kmh") && !(number("speed_kmh") >= kMinWalkKmh))
    return "\"speed_kmh\" must be a speed of at least " + Excerpt::Of(kMinWalkKmh) +
           " km/h, found " + Excerpt::Of(step["speed_kmh"]);
  if (kind == "answer_permission" &&
      !device::PermissionAnswerFromName(step["answer"].get<std::string>()))
    return "\"answer\" must be \"granted\", \"denied\" or \"dismissed\"";
  if (kind == "screenshot") {
    std::string file = step["file"].get<std::string>();
    // The name must stay inside the screenshot folder, so separators, ".." anywhere and a leading
    // dot are refused; even "a..png" fails.
    bool plain = !file.empty() && file.find('/') == std::string::npos &&
                 file.find('\\') == std::string::npos && file.find("..") == std::string::npos &&
                 file.front() != '.';
    // The size test has to come before substr, where size() - 4 would wrap around for a shorter
    // name. The shortest name that passes is like "a.png", 5 characters.
    if (!plain || file.size() < 5 || file.substr(file.size() - 4) != ".png")
      return "\"file\" must be a plain file name ending in .png, found " + Excerpt::Quoted(file);
  }
  if (kind == "expect_share" && !has("subject") && !has("text") && !has("file"))
    return "needs at least one of \"subject\", \"text\", \"file\"";
  if (kind == "cloud_merge") {
    std::string path = step["path"].get<std::string>();
    // The path and fields are checked here, and the converted fields dropped, so that a bad step
    // is refused on loading and not in the middle of a run.
    if (engine::Status bad = cloud::DocumentPath::CheckDocument(path); !bad.ok())
      return "\"path\": " + Excerpt::Quoted(bad.Message());
    if (auto fields = DocumentJson::FieldsFromJson(step["fields"]); !fields.ok())
      return "\"fields\": " + fields.Message();
  }
  if (kind == "remember") {
    std::string name = step["name"].get<std::string>();
    std::string from = step["from"].get<std::string>();
    // "uid" is taken: it stands for the signed-in player's id, which a remembered value must not
    // replace.
    if (!StepValues::IsName(name) || name == StepValues::kUserId)
      return "\"name\" must be letters, digits and _ (and not \"uid\"), found " +
             Excerpt::Quoted(name);
    if (from != "user_id" && from != "log")
      return "\"from\" must be \"user_id\" or \"log\", found " + Excerpt::Quoted(from);
    // Refuses both mistakes at once: "log" without a pattern, and "user_id" with one.
    if ((from == "log") != has("pattern")) return "\"pattern\" goes with \"from\": \"log\"";
    // Has to come before the compile below, since compiling is what a long pattern makes
    // dangerous.
    if (has("pattern") && step["pattern"].get_ref<const std::string&>().size() > kMaxPattern)
      return "\"pattern\" must be at most " + std::to_string(kMaxPattern) + " characters";
    if (has("pattern")) {
      try {
        // Compiled only to see whether it throws; the result is dropped.
        std::regex(step["pattern"].get<std::string>(), std::regex::ECMAScript);
      } catch (const std::regex_error& e) {
        return "\"pattern\" is not a regular expression: " + std::string(e.what());
      }
    }
  }
  if (kind == "include" && (step["file"].get_ref<const std::string&>().empty() ||
                            step["file"].get_ref<const std::string&>().size() > kMaxPath))
    return "\"file\" must name a scenario file";
  return {};
}

// Checks one step as written; the empty text when it is sound. Sets out's
// kind as soon as it is known.
std::string CheckStepFields(const nlohmann::json& step, ScenarioStep& out) {
  if (!step.is_object()) return "a step must be an object, found " + Excerpt::Of(step);
  if (!step.contains("kind") || !step["kind"].is_string()) return "a step needs a \"kind\" text";
  std::string kind = step["kind"].get<std::string>();
  // Points into the static table, so it stays valid after the loop.
  const KindRule* rule = nullptr;
  for (const auto& k : Kinds())
    if (kind == k.kind) rule = &k;
  if (!rule) return "unknown kind " + Excerpt::Quoted(kind);
  // Set before the fields are looked at, so that an error in one of them can still name the kind
  // in its message.
  out.kind = kind;
  // First pass: each field present must be known and of the right type. "note" is for the reader
  // of the scenario and may hold any value.
  for (const auto& [key, value] : step.items()) {
    if (key == "kind" || key == "note") continue;
    if (key == "timeout") {
      if (!value.is_number() || value.get<double>() <= 0)
        return "\"timeout\" must be a positive number";
      out.timeout = value.get<double>();
      continue;
    }
    if (key == "player") {
      if (!value.is_string()) return "\"player\" must be a text, found " + Excerpt::Of(value);
      // Whether this player exists is checked later, in CheckPlayersAndValues, once the whole list
      // of players and steps is there.
      out.player = value.get<std::string>();
      continue;
    }
    const FieldRule* field = nullptr;
    for (const auto& f : rule->fields)
      if (key == f.name) field = &f;
    if (!field) return "unknown field " + Excerpt::Quoted(key);
    if (!HasType(value, field->type))
      return "\"" + key + "\" must be " + TypeWord(field->type) + ", found " + Excerpt::Of(value);
  }
  // Second pass, as the first sees only fields that are present. It must come before CheckValues,
  // which reads required fields without testing for them.
  for (const auto& f : rule->fields)
    if (f.required && !step.contains(f.name)) return std::string("missing \"") + f.name + "\"";
  return CheckValues(kind, step);
}

// Fills `out` while it reads, so after an error some settings are already in it; Load then fails
// and Parse returns no scenario.
std::string CheckSettings(const nlohmann::json& s, ScenarioSettings& out) {
  if (!s.is_object()) return "\"settings\" must be an object";
  for (const auto& [key, value] : s.items()) {
    if (key == "start_location") {
      // The size test refuses extra keys, such as an altitude, that would otherwise be ignored
      // without a word.
      if (!value.is_object() || !value.contains("lat") || !value.contains("lon") ||
          !value["lat"].is_number() || !value["lon"].is_number() || value.size() != 2)
        return "\"start_location\" must be {\"lat\": number, \"lon\": number}";
      double lat = value["lat"].get<double>(), lon = value["lon"].get<double>();
      if (std::string why = CheckCoordinates(lat, lon); !why.empty())
        return "\"start_location\": " + why;
      out.startLatitude = lat;
      out.startLongitude = lon;
    } else if (key == "start_time") {
      if (!value.is_string()) return "\"start_time\" must be UTC like \"2027-01-01T10:00:00Z\"";
      if (std::string why = ParseStartTime(value.get<std::string>(), out.startTime); !why.empty())
        return why;
    } else if (key == "culture") {
      if (!value.is_string()) return "\"culture\" must be a text";
      out.culture = value.get<std::string>();
      if (!device::Culture::IsKnown(out.culture))
        return "\"culture\" " + Excerpt::Quoted(out.culture) + " is not a culture name";
    } else if (key == "seed") {
      // The parser stores a whole number as unsigned only when it has no sign and fits 64 bits. So
      // -1, 1.0 and 18446744073709551616 are all refused, the last because it is read as a
      // floating-point number.
      if (!value.is_number_unsigned())
        return "\"seed\" must be a whole number from 0 to 18446744073709551615, found " +
               Excerpt::Of(value);
      out.seed = value.get<uint64_t>();
    } else if (key == "permissions") {
      if (!value.is_object()) return "\"permissions\" must be an object of name to answer";
      // Keys come in sorted order, and a short name and its full name share one entry. When both
      // "android.permission.CAMERA" and "camera" are given, "camera" comes later and wins.
      for (const auto& [name, answer] : value.items()) {
        std::string word = answer.is_string() ? answer.get<std::string>() : "";
        if (word == "ask") {
          // "ask" is stored as an entry without an answer, which is not the same as leaving the
          // permission out.
          out.permissions[Scenario::PermissionName(name)] = std::nullopt;
        } else if (auto a = device::PermissionAnswerFromName(word)) {
          out.permissions[Scenario::PermissionName(name)] = *a;
        } else {
          return "permission " + Excerpt::Quoted(name) +
                 " must be answered \"granted\", \"denied\", \"dismissed\" or \"ask\"";
        }
      }
    } else if (key == "apple_account") {
      if (!value.is_boolean()) return "\"apple_account\" must be true or false";
      out.appleAccount = value.get<bool>();
    } else if (key == "ar_available") {
      if (value.is_boolean()) {
        out.arAvailability = value.get<bool>() ? device::ArAvailability::Supported
                                               : device::ArAvailability::Unsupported;
      } else if (value == "needs_install") {
        out.arAvailability = device::ArAvailability::NeedsInstall;
      } else {
        return "\"ar_available\" must be true, false or \"needs_install\"";
      }
    } else {
      return "unknown setting " + Excerpt::Quoted(key);
    }
  }
  return {};
}

// A player's name: it names folders and prefixes the log, so plain.
bool IsPlayerName(const std::string& name) {
  // At most 32 characters, compared by range and not with isalnum, so that the result does not
  // depend on the locale.
  if (name.empty() || name.size() > 32) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '-'))
      return false;
  return true;
}

std::string CheckPlayers(const nlohmann::json& v, std::vector<std::string>& out) {
  // One player alone is refused: a scenario for one leaves "players" out. The names are kept in
  // the order listed.
  if (!v.is_array() || v.size() < 2)
    return "\"players\" must be a list of two or more names, found " + Excerpt::Of(v);
  for (const auto& p : v) {
    if (!p.is_string() || !IsPlayerName(p.get<std::string>()))
      return "a player's name must be letters, digits, _ and -, found " + Excerpt::Of(p);
    if (std::find(out.begin(), out.end(), p.get<std::string>()) != out.end())
      return "player " + Excerpt::Quoted(p.get<std::string>()) + " is named twice";
    out.push_back(p.get<std::string>());
  }
  return {};
}

engine::Error Invalid(std::string message) {
  return engine::Error(engine::ErrorKind::kInvalidContent, std::move(message));
}

// The step's kind when it is one, else the empty text.
std::string KnownKind(const nlohmann::json& step) {
  // Used for a step that nests too deeply, before CheckStepFields has seen it, so nothing about
  // its shape can be assumed.
  if (!step.is_object() || !step.contains("kind") || !step["kind"].is_string()) return {};
  for (const auto& k : Kinds())
    if (step["kind"] == k.kind) return k.kind;
  return {};
}

// For example "demo.json: step 2 (tap): ", or "demo.json: step 2: " when the kind is not known.
// The number counts within this file, unlike the one in ScenarioStep::Label.
std::string StepPrefix(const std::string& file, int number, const std::string& kind) {
  return file + ": step " + std::to_string(number) + (kind.empty() ? "" : " (" + kind + ")") + ": ";
}

// Reads a scenario file whole, refusing what is not one before reading it.
engine::Result<std::string> ReadScenarioFile(const std::string& path) {
  std::error_code ec;
  // Missing files and folders are told apart before opening, because opening a folder may succeed
  // and only fail on reading.
  fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status))
    return engine::Error(engine::ErrorKind::kNotFound, path + ": cannot be read (no such file)");
  if (fs::is_directory(status))
    return engine::Error(engine::ErrorKind::kInvalidArgument,
                         path + ": is a folder, not a scenario file");
  std::uintmax_t size = fs::file_size(path, ec);
  // When the size cannot be told, reading goes on and the check after it enforces the limit. The
  // messages spell out 16 MiB, so they have to change along with kMaxFileBytes.
  if (!ec && size > Scenario::kMaxFileBytes)
    return engine::Error(
        engine::ErrorKind::kInvalidArgument,
        path + ": is " + std::to_string(size) + " bytes; a scenario file holds at most 16 MiB");
  std::ifstream in(path, std::ios::binary);
  if (!in) return engine::Error(engine::ErrorKind::kIo, path + ": cannot be read");
  // At most one byte past the limit, in case the file grew since.
  std::string text(Scenario::kMaxFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets the fail and end flags, which is the usual case; only
  // bad() means a real read error. gcount then tells how much was read.
  if (in.bad()) return engine::Error(engine::ErrorKind::kIo, path + ": cannot be read");
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > Scenario::kMaxFileBytes)
    return engine::Error(engine::ErrorKind::kInvalidArgument,
                         path + ": is over 16 MiB; a scenario file holds at most 16 MiB");
  return text;
}

// Loads one file's steps into the scenario, the included ones in place.
class Loader {
 public:
  // Keeps a reference, so the scenario must outlive the loader. One loader serves the main file
  // and all its includes, which is how files_ can see the whole chain.
  explicit Loader(Scenario& scenario) : scenario_(scenario) {}

  // `origin`: empty for the scenario's own file, else the file as the
  // include steps named it.
  engine::Status Load(const std::string& text, const std::string& file, const std::string& origin,
                      const std::string& player) {
    // Parsing without exceptions gives a discarded value for bad JSON.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return Invalid(file + ": not valid JSON");
    // The document and its "steps" list take up two levels, which leaves a step kMaxDepth - 2:
    // with a limit of 10, a step could have 8. The loop only finds the step to name; when the
    // depth lies elsewhere, the message names the file alone.
    if (DepthUpTo(doc, Scenario::kMaxDepth) > Scenario::kMaxDepth) {
      if (doc.is_object() && doc.contains("steps") && doc["steps"].is_array()) {
        int number = 0;
        for (const auto& step : doc["steps"]) {
          ++number;
          if (DepthUpTo(step, Scenario::kMaxDepth - 2) > Scenario::kMaxDepth - 2) {
            return Invalid(StepPrefix(file, number, KnownKind(step)) + TooDeep());
          }
        }
      }
      return Invalid(file + ": " + TooDeep());
    }
    if (!doc.is_object())
      return Invalid(file + ": a scenario is an object with \"name\" and \"steps\"");
    // Only included files have an origin. They need a "name" as well, but it is not used.
    const bool included = !origin.empty();
    for (const auto& [key, value] : doc.items()) {
      if (key == "name" || key == "steps" || key == "note") continue;
      if (!included && (key == "settings" || key == "players")) continue;
      if (included && (key == "settings" || key == "players"))
        return Invalid(file + ": an included file gives steps only; \"" + key +
                       "\" belong to the scenario that includes it");
      return Invalid(file + ": unknown field " + Excerpt::Quoted(key));
    }
    if (!doc.contains("name") || !doc["name"].is_string())
      return Invalid(file + ": needs a \"name\" text");
    if (!included) {
      scenario_.name = doc["name"].get<std::string>();
      if (doc.contains("settings")) {
        if (std::string why = CheckSettings(doc["settings"], scenario_.settings); !why.empty())
          return Invalid(file + ": settings: " + why);
      }
      if (doc.contains("players")) {
        if (std::string why = CheckPlayers(doc["players"], scenario_.players); !why.empty())
          return Invalid(file + ": " + why);
      }
    }
    if (!doc.contains("steps") || !doc["steps"].is_array())
      return Invalid(file + ": needs a \"steps\" list");
    // The file is on this list only while its steps load, so including it twice in a row is fine
    // and only a circle is refused. An error leaves the entry behind, which does no harm as the
    // whole load fails with it.
    files_.push_back(Identity(file));
    int number = 0;
    for (const auto& step : doc["steps"]) {
      ScenarioStep parsed;
      ++number;
      std::string why = CheckStepFields(step, parsed);
      // A step without a player takes the one of the include step that brought it in. This must
      // come before the include branch, so that the player is passed on through nested includes.
      if (why.empty() && parsed.player.empty()) parsed.player = player;
      if (why.empty() && parsed.kind == "include") {
        engine::Status in = Include(step["file"].get<std::string>(), file, origin, parsed.player);
        // Each level adds its own prefix, so the message leads from the outermost file down to the
        // step at fault.
        if (!in.ok()) return Invalid(StepPrefix(file, number, parsed.kind) + in.Message());
        // The include step itself is not stored; its place is taken by the steps it brought in.
        continue;
      }
      if (!why.empty()) return Invalid(StepPrefix(file, number, parsed.kind) + why);
      // Counts the steps of all files together, so repeated includes cannot get round the limit.
      if (scenario_.steps.size() >= Scenario::kMaxSteps)
        return Invalid(StepPrefix(file, number, parsed.kind) + "more than " +
                       std::to_string(Scenario::kMaxSteps) + " steps in all");
      // The whole step is kept as written, with any ${name} in it still unreplaced.
      parsed.args = step;
      if (included) parsed.origin = origin + " step " + std::to_string(number);
      scenario_.steps.push_back(std::move(parsed));
    }
    files_.pop_back();
    return engine::Ok();
  }

 private:
  // What tells two names of one file apart from two files.
  static std::string Identity(const std::string& file) {
    // Resolves links and "..", so that "a.json" and "sub/../a.json" compare equal; if that fails,
    // the absolute path is compared as text.
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(file, ec);
    return ec ? fs::absolute(file, ec).lexically_normal().string() : canonical.string();
  }

  engine::Status Include(const std::string& name, const std::string& from,
                         const std::string& from_origin, const std::string& player) {
    // Relative to the folder of the including file, not the working directory. An absolute name
    // replaces the folder.
    fs::path path = fs::path(from).parent_path() / name;
    std::string file = path.lexically_normal().string();
    std::string identity = Identity(file);
    if (std::find(files_.begin(), files_.end(), identity) != files_.end())
      return Invalid(file + " is already being included by " + from +
                     " (the files include each other)");
    // files_ already holds the scenario's own file, so with a limit of 3 the third nested include
    // sees 3 entries and passes, and the fourth sees 4 and is refused.
    if (static_cast<int>(files_.size()) > Scenario::kMaxIncludeDepth)
      return Invalid(file + ": included more than " + std::to_string(Scenario::kMaxIncludeDepth) +
                     " files deep");
    auto text = ReadScenarioFile(file);
    if (!text.ok()) return text.error();
    // The name as seen from the scenario's own folder: when "parts/a.json" includes "b.json", the
    // origin is "parts/b.json". It must not be empty, since Load tells an included file by it.
    std::string origin =
        from_origin.empty()
            ? name
            : (fs::path(from_origin).parent_path() / name).lexically_normal().string();
    return Load(*text, file, origin, player);
  }

  Scenario& scenario_;
  std::vector<std::string> files_;  // the files being loaded, outermost first
};

// The checks that need the whole scenario: each step's player, and values
// used only once a remember step before keeps them.
engine::Status CheckPlayersAndValues(const Scenario& scenario) {
  // One set for all players, as remembered values are shared: a step of player b may use what a
  // step of player a kept earlier. The user id needs no remember step.
  std::set<std::string> kept = {StepValues::kUserId};
  for (const auto& step : scenario.steps) {
    std::string prefix = scenario.file + ": " + step.Label() + ": ";
    if (scenario.players.empty() && !step.player.empty())
      return Invalid(prefix + "\"player\" needs the scenario's \"players\"");
    if (!scenario.players.empty() && std::find(scenario.players.begin(), scenario.players.end(),
                                               step.player) == scenario.players.end())
      return Invalid(prefix + (step.player.empty() ? "needs a \"player\": one of the \"players\""
                                                   : "player " + Excerpt::Quoted(step.player) +
                                                         " is not one of the \"players\""));
    auto names = StepValues::NamesIn(step.args);
    if (!names.ok()) return Invalid(prefix + names.Message());
    for (const auto& name : *names)
      if (!kept.count(name))
        return Invalid(prefix + "${" + name + "} is used before a remember step keeps it");
    // Added after the step's own names were checked, so a remember step cannot use the value it is
    // about to keep.
    if (step.kind == "remember") kept.insert(step.args["name"].get<std::string>());
  }
  return engine::Ok();
}

}  // namespace

std::string ScenarioStep::Label() const {
  // For example "step 4 (tap, player a, login.json step 2)": the fourth step overall, and the
  // second of the included file.
  std::string label = "step " + std::to_string(number) + " (" + kind;
  if (!player.empty()) label += ", player " + player;
  if (!origin.empty()) label += ", " + origin;
  return label + ")";
}

std::vector<std::string> Scenario::Kinds() {
  std::vector<std::string> out;
  // The qualifier is needed: plain Kinds() would mean this very method, not the table's function.
  for (const auto& k : app::Kinds()) out.push_back(k.kind);
  return out;
}

std::string Scenario::PermissionName(const std::string& name) {
  static const std::map<std::string, std::string> shorts = {
      {"location", "android.permission.ACCESS_FINE_LOCATION"},
      {"camera", "android.permission.CAMERA"},
      {"read_storage", "android.permission.READ_EXTERNAL_STORAGE"},
      {"write_storage", "android.permission.WRITE_EXTERNAL_STORAGE"},
      {"notifications", "android.permission.POST_NOTIFICATIONS"},
  };
  // A name not in the table is returned unchanged, so full Android permission names work too, and
  // no name is refused here.
  auto it = shorts.find(name);
  return it == shorts.end() ? name : it->second;
}

engine::Status Scenario::CheckStep(const nlohmann::json& step) {
  // A step checked by itself has no document or list around it, so it gets the full depth. Its
  // player and its ${name} values are not checked, as that takes the whole scenario.
  if (DepthUpTo(step, kMaxDepth) > kMaxDepth) return Invalid(TooDeep());
  ScenarioStep parsed;
  if (std::string why = CheckStepFields(step, parsed); !why.empty()) return Invalid(why);
  return engine::Ok();
}

engine::Result<Scenario> Scenario::Load(const std::string& path) {
  // Only reads the file; `path` goes along to Parse because included files are found relative to
  // it.
  auto text = ReadScenarioFile(path);
  if (!text.ok()) return text.error();
  return Parse(*text, path);
}

engine::Result<Scenario> Scenario::Parse(const std::string& text, const std::string& file) {
  Scenario scenario;
  scenario.file = file;
  Loader loader(scenario);
  if (engine::Status loaded = loader.Load(text, file, "", ""); !loaded.ok()) return loaded.error();
  int number = 0;
  // Numbered after the includes are in place: if the second of three steps includes a file of two,
  // the numbers run from 1 to 4. This has to come before the next check, whose messages use the
  // labels.
  for (auto& step : scenario.steps) step.number = ++number;
  if (engine::Status checked = CheckPlayersAndValues(scenario); !checked.ok())
    return checked.error();
  return scenario;
}

}  // namespace app
