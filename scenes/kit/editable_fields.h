// The fields a scenario may set on a scene's components, as an editor would
// (a chat partner's id, a trail's name). A component type registers each
// field by name with a setter that checks the JSON value it is given; only
// registered fields can be set, so a scenario reaches nothing else.
// Types are named as Component::TypeName() names them (without namespace).
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/result.h"

namespace scenes {

class EditableFields {
 public:
  // Sets the field, or fails ("invalid-argument") with what kind of value it
  // wanted as the message (e.g. "a text").
  template <class T>
  using Setter = std::function<engine::Status(T&, const nlohmann::json&)>;

  template <class T>
  requires std::is_base_of_v<engine::Component, T>
  static void Register(const std::string& field, Setter<T> setter) {
    Add(TypeNameOf(typeid(T)), field,
        [setter = std::move(setter)](engine::Component& c, const nlohmann::json& v) {
          return setter(static_cast<T&>(c), v);
        });
  }

  // A plain data member: text, integer, float, double or bool.
  template <class T, class V>
  requires std::is_base_of_v<engine::Component, T>
  static void RegisterMember(const std::string& field, V T::*member) {
    Register<T>(field, [member](T& c, const nlohmann::json& v) { return Assign(c.*member, v); });
  }

  // Sets `field` of the first component named `component` on `object`; on
  // failure the message says why not, naming what was there instead:
  // "not-found" for no such component or field, "invalid-argument" for a
  // value of the wrong kind.
  static engine::Status Set(engine::GameObject& object, const std::string& component,
                            const std::string& field, const nlohmann::json& value);
  static std::vector<std::string> FieldsOf(const std::string& component);

  // The fields of the game's components that scenes expose.
  static void RegisterKitFields();

  static std::string TypeNameOf(const std::type_info& type);

 private:
  using AnySetter = std::function<engine::Status(engine::Component&, const nlohmann::json&)>;
  static void Add(const std::string& type, const std::string& field, AnySetter setter);

  static engine::Status Assign(std::string& target, const nlohmann::json& v);
  static engine::Status Assign(int& target, const nlohmann::json& v);
  static engine::Status Assign(float& target, const nlohmann::json& v);
  static engine::Status Assign(double& target, const nlohmann::json& v);
  static engine::Status Assign(bool& target, const nlohmann::json& v);
};

}  // namespace scenes
