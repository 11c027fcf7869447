/*
 * Keeps one process-wide table of layer names and turns names into layer numbers and masks.
 * Table() fills in the built-in names on first use and registers a callback that restores that
 * state, dropping names the game has set. SetLayerName relies on NameToLayer to keep names unique,
 * and GetMask uses it to find the bits.
 */
#include "engine/render/layer_mask.h"

#include <array>

#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace engine {
namespace {

struct LayerNames {
  std::array<std::string, LayerMask::kLayerCount> names;
  std::array<bool, LayerMask::kLayerCount> builtIn{};
};

void SetBuiltIns(LayerNames& table) {
  table = LayerNames{};
  auto builtIn = [&](int layer, const char* name) {
    table.names[layer] = name;
    table.builtIn[layer] = true;
  };
  builtIn(0, "Default");
  builtIn(1, "TransparentFX");
  builtIn(2, "Ignore Raycast");
  builtIn(4, "Water");
  builtIn(5, "UI");
}

LayerNames& Table() {
  static LayerNames table = [] {
    LayerNames t;
    SetBuiltIns(t);
    ProcessState::Register("engine::LayerMask", [] { SetBuiltIns(Table()); });
    return t;
  }();
  return table;
}

}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
  // Unnamed layers hold empty strings, so without this check an empty name would match the first
  // of them.
  if (name.empty()) return -1;
  const auto& names = Table().names;
  for (int i = 0; i < kLayerCount; ++i)
    if (names[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Table().names[layer];
}

bool LayerMask::SetLayerName(int layer, const std::string& name) {
  auto& table = Table();
  if (layer < 0 || layer >= kLayerCount || table.builtIn[layer]) {
    Debug::LogError("Layer " + std::to_string(layer) + " cannot be named by the game");
    return false;
  }
  if (name.empty()) {
    Debug::LogError("Layer " + std::to_string(layer) + " needs a non-empty name");
    return false;
  }
  const int existing = NameToLayer(name);
  // Giving a layer the name it already has is allowed and changes nothing.
  if (existing >= 0 && existing != layer) {
    Debug::LogError("Layer name '" + name + "' is already layer " + std::to_string(existing));
    return false;
  }
  table.names[layer] = name;
  return true;
}

int LayerMask::GetMask(std::initializer_list<std::string> names) {
  unsigned mask = 0;
  for (const auto& name : names) {
    const int layer = NameToLayer(name);
    // The unsigned 1 lets layer 31 use the top bit. "Water" and "UI" give 16 + 32 = 48.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

}  // namespace engine
