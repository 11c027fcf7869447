// Sizes an element asks of the layout group above it, in its own units; a
// negative value means no preference (the element's content, or its
// current size, decides). flexible shares out the room left over, in
// proportion. ignoreLayout takes the element out of its group's layout.
#pragma once

#include "engine/core/component.h"

namespace engine {

class LayoutElement : public Component {
 public:
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;
  bool ignoreLayout = false;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace engine
