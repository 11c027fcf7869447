/*
 * Keeps one process-wide table, from component type name to field name to setter, and passes JSON
 * values through it onto live components. RegisterMember stores setters that end in an Assign
 * overload, which checks the JSON kind before it writes, so a refused value leaves the field as it
 * was. Set finds the component on the object, then the setter in the table, and turns a refusal
 * into a full message. A field must be registered before Set can find it.
 */
#include "scenes/kit/editable_fields.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>

#include "engine/core/process_state.h"
#include "game/map/gps_manager.h"

namespace scenes {
namespace {

using Fields =
    std::map<std::string, std::map<std::string, std::function<engine::Status(
                                                    engine::Component&, const nlohmann::json&)>>>;

// The table is made on first use. The callback empties it but leaves the registered flag set, so
// the hook goes in once, while fields must be registered again after a clear.
Fields& Registry() {
  static Fields fields;
  static bool registered = [] {
    engine::ProcessState::Register("scenes::EditableFields", [] { fields.clear(); });
    return true;
  }();
  (void)registered;
  return fields;
}

// The refusal of a value of the wrong kind, saying what was wanted.
engine::Error Wanted(const char* what) {
  return engine::Error(engine::ErrorKind::kInvalidArgument, what);
}

std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

}  // namespace

std::string EditableFields::TypeNameOf(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Cuts the namespaces off: "game::GPSManager" becomes "GPSManager", the form that Set compares
  // with TypeName().
  auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

void EditableFields::Add(const std::string& type, const std::string& field, AnySetter setter) {
  Registry()[type][field] = std::move(setter);
}

std::vector<std::string> EditableFields::FieldsOf(const std::string& component) {
  std::vector<std::string> out;
  auto it = Registry().find(component);
  if (it == Registry().end()) return out;
  for (const auto& [name, setter] : it->second) out.push_back(name);
  return out;
}

engine::Status EditableFields::Set(engine::GameObject& object, const std::string& component,
                                   const std::string& field, const nlohmann::json& value) {
  engine::Component* target = nullptr;
  std::vector<std::string> present;
  for (const auto& c : object.components()) {
    // The names are all gathered for the error message; with two components of one type, the first
    // is the target.
    present.push_back(c->TypeName());
    if (!target && c->TypeName() == component) target = c.get();
  }
  if (!target)
    return engine::Error(
        engine::ErrorKind::kNotFound,
        "no " + component + " on \"" + object.name() + "\" (it has " + Join(present) + ")");
  auto type = Registry().find(component);
  // Despite its name this points to the type's whole field table, and is null when the type has
  // none registered.
  auto setter = type == Registry().end() ? nullptr : &type->second;
  if (!setter || !setter->count(field))
    return engine::Error(engine::ErrorKind::kNotFound,
                         "no editable field \"" + field + "\" on " + component +
                             " (editable: " + Join(FieldsOf(component)) + ")");
  engine::Status set = setter->at(field)(*target, value);
  // Assign's message is only the wanted kind, so an int field "count" given "abc" reports: count
  // takes an integer, not "abc".
  if (!set.ok())
    return engine::Error(set.error().Kind(),
                         field + " takes " + set.Message() + ", not " + value.dump());
  return engine::Ok();
}

engine::Status EditableFields::Assign(std::string& target, const nlohmann::json& v) {
  if (!v.is_string()) return Wanted("a text");
  target = v.get<std::string>();
  return engine::Ok();
}

engine::Status EditableFields::Assign(int& target, const nlohmann::json& v) {
  // A float such as 3.0 is refused, not truncated.
  if (!v.is_number_integer()) return Wanted("an integer");
  auto n = v.get<int64_t>();
  // Reading 64 bits first lets 3000000000 be refused here instead of being narrowed to a wrong
  // int.
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
    return Wanted("a 32-bit integer");
  target = static_cast<int>(n);
  return engine::Ok();
}

engine::Status EditableFields::Assign(float& target, const nlohmann::json& v) {
  if (!v.is_number()) return Wanted("a number");
  target = v.get<float>();
  return engine::Ok();
}

engine::Status EditableFields::Assign(double& target, const nlohmann::json& v) {
  if (!v.is_number()) return Wanted("a number");
  target = v.get<double>();
  return engine::Ok();
}

engine::Status EditableFields::Assign(bool& target, const nlohmann::json& v) {
  if (!v.is_boolean()) return Wanted("true or false");
  target = v.get<bool>();
  return engine::Ok();
}

void EditableFields::RegisterKitFields() {
  // The game's components add their editor-set fields here as they arrive.
  // The debug setting that shows the GPS debug panel on the map.
  RegisterMember<game::GPSManager>("debugMode", &game::GPSManager::debugMode);
}

}  // namespace scenes
