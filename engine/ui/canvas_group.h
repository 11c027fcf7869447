// One opacity and two flags for a subtree of interface elements: alpha
// multiplies the opacity of everything below; interactable off makes the
// controls below ignore the pointer (they still catch it); blocksRaycasts
// off lets the pointer pass through the subtree to what lies beneath.
// Nested groups combine (alphas multiply, flags and), unless a group
// ignores its parent groups.
#pragma once

#include "engine/core/component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void Awake() override;
  void OnDestroy() override;

  // Whether the controls under `component`'s object take pointer input, by
  // the enabled groups from it up to the root (or to a group that ignores
  // its parents).
  static bool GroupsAllowInteraction(const Component& component);
};

}  // namespace engine
