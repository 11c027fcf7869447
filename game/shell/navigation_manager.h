// A stack of full-screen pages (canvas groups) of which one is shown and
// touchable at a time. Page changes cross-fade: the incoming page takes the
// pointer at once, and when its fade-in completes every other page is at
// alpha 0. Missing page entries are skipped everywhere. The map overlay fades
// in and out on its own. Instance is the navigator created last.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/not_copied.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"

namespace game {

class NavigationManager : public engine::Component {
 public:
  static engine::Ref<NavigationManager> Instance;

  std::vector<engine::Ref<engine::CanvasGroup>> canvasGroups;
  engine::Ref<engine::CanvasGroup> CanvasGrp;
  float tweenDuration = 0.5f;
  engine::Ease fadeEase = engine::Ease::OutQuad;
  int currentIndex = 0;
  // A copy owns no fade of the original.
  engine::NotCopied<engine::Tween> activeTween;
  bool onStartIndex = false;
  int startIndex = 0;

  void Awake() override;
  void Start() override;

  // Ignores a page number that does not exist and the page already shown.
  void ShowByIndex(int index);
  void Next();
  void Previous();
  // Shows `index` at once and hides the others; stops running page fades
  // first. A number that is not a page number is ignored.
  void ShowInstant(int index);
  void ToggleMap();
  void ShowCanvas(int newIndex);
  void InitializeState();
  static void SetCanvasGroupState(engine::CanvasGroup* group, float alpha, bool interactable);

 private:
  engine::CanvasGroup* Page(int index) const;
  int PageCount() const { return static_cast<int>(canvasGroups.size()); }
  engine::Tween FadeTo(engine::CanvasGroup* group, float to, float seconds,
                       engine::Ease ease) const;

  // The unrecorded fade-outs, so ShowInstant can stop them too.
  engine::NotCopied<std::vector<engine::Tween>> fadeOuts_;
};

}  // namespace game
