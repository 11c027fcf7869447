// Test components that write what the engine calls into one shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace core_test {

std::vector<std::string>& Journal();

class Recorder : public engine::Component {
 public:
  std::string label = "r";
  bool throw_in_update = false;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (throw_in_update) throw std::runtime_error("update failed");
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const std::string& what) { Journal().push_back(label + "." + what); }
};

// Keeps only lines that start with prefix (a label).
std::vector<std::string> JournalOf(const std::string& label);

}  // namespace core_test
