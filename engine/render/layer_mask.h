// The 32 object layers and masks of them. Layer 0 is "Default", 2 "Ignore
// Raycast" (left out of the default ray-cast mask), 5 "UI"; the game names
// its own layers (such as 7 for the wardrobe preview) at start-up. Names are
// class-level state, reset between tests. A mask has bit n set for layer n.
#pragma once

#include <initializer_list>
#include <string>

namespace engine {

struct LayerMask {
  static constexpr int kLayerCount = 32;
  static constexpr int kEverything = -1;
  static constexpr int kNothing = 0;

  int value = kEverything;

  constexpr LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}  // NOLINT: masks convert like ints
  constexpr operator int() const { return value; }
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < kLayerCount && ((static_cast<unsigned>(value) >> layer) & 1u);
  }

  // -1 for an unknown or empty name.
  static int NameToLayer(const std::string& name);
  // The empty text for an unnamed layer or one out of range.
  static std::string LayerToName(int layer);
  // Names a layer the engine has not named itself. False (and an error
  // logged) for a built-in layer, a number out of range, an empty name or a
  // name another layer already has.
  static bool SetLayerName(int layer, const std::string& name);
  // The mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string> names);
};

}  // namespace engine
