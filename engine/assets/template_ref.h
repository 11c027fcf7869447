// A content field naming a template ("prefab") by its TemplateRegistry key.
// Templates are built by the scenes, after content is read, so the key is
// looked up when used: Get() is nullptr until a live template has that key.
#pragma once

#include <string>
#include <utility>

namespace engine {

class GameObject;

class TemplateRef {
 public:
  TemplateRef() = default;
  explicit TemplateRef(std::string key) : key_(std::move(key)) {}

  const std::string& key() const { return key_; }
  bool empty() const { return key_.empty(); }
  GameObject* Get() const;

 private:
  std::string key_;
};

}  // namespace engine
