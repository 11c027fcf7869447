/*
 * Keeps one page current and changes it by cross-fade or at once. ShowByIndex, which Next and
 * Previous also use, makes the range and same-page checks before ShowCanvas starts the fades. The
 * fade-in is held in activeTween and the fade-outs in fadeOuts_. currentIndex moves when a fade
 * starts, not when it ends.
 */
#include "game/shell/navigation_manager.h"

#include "engine/core/process_state.h"

namespace game {

engine::Ref<NavigationManager> NavigationManager::Instance;

void NavigationManager::Awake() {
  engine::ProcessState::Register("game::NavigationManager", [] { Instance.Reset(); });
  Instance = this;
}

void NavigationManager::Start() {
  // Puts currentIndex on screen first, so that a different startIndex fades in from a settled
  // state.
  InitializeState();
  if (onStartIndex) ShowByIndex(startIndex);
}

// Null means either a number out of range or a missing entry, so callers need one test.
engine::CanvasGroup* NavigationManager::Page(int index) const {
  if (index < 0 || index >= PageCount()) return nullptr;
  return canvasGroups[index].get();
}

void NavigationManager::ShowByIndex(int index) {
  if (canvasGroups.empty() || index < 0 || index >= PageCount() || index == currentIndex) return;
  ShowCanvas(index);
}

void NavigationManager::Next() {
  if (currentIndex < PageCount() - 1) ShowByIndex(currentIndex + 1);
}

void NavigationManager::Previous() {
  if (currentIndex > 0) ShowByIndex(currentIndex - 1);
}

void NavigationManager::ShowInstant(int index) {
  if (index < 0 || index >= PageCount()) return;
  // Fades are stopped before the alphas are set, or a running one would overwrite them.
  activeTween->Kill();
  for (auto& fade : *fadeOuts_) fade.Kill();
  fadeOuts_->clear();
  for (int i = 0; i < PageCount(); ++i)
    SetCanvasGroupState(Page(i), i == index ? 1.0f : 0.0f, i == index);
  currentIndex = index;
}

void NavigationManager::ToggleMap() {
  engine::CanvasGroup* overlay = CanvasGrp.get();
  if (!overlay) return;
  // Only an alpha of exactly 0 counts as hidden; an overlay at 0.3 fades out.
  FadeTo(overlay, overlay->alpha == 0.0f ? 1.0f : 0.0f, 0.5f, engine::Ease::OutQuad);
}

void NavigationManager::ShowCanvas(int newIndex) {
  engine::CanvasGroup* outgoing = Page(currentIndex);
  engine::CanvasGroup* incoming = Page(newIndex);

  if (activeTween->IsActive()) activeTween->Kill();

  // Input changes hands before the fades begin, so the outgoing page takes no presses while still
  // visible.
  for (auto& page : canvasGroups) {
    if (!page) continue;
    page->interactable = false;
    page->blocksRaycasts = false;
  }
  if (incoming) {
    incoming->interactable = true;
    incoming->blocksRaycasts = true;
  }

  // Drops finished fades so the list does not grow with every page change.
  std::erase_if(*fadeOuts_, [](const engine::Tween& t) { return !t.IsActive(); });
  if (outgoing && outgoing != incoming)
    fadeOuts_->push_back(FadeTo(outgoing, 0.0f, tweenDuration, fadeEase));

  if (incoming) {
    engine::Ref<NavigationManager> self(this);
    activeTween = FadeTo(incoming, 1.0f, tweenDuration, fadeEase).OnComplete([self, newIndex] {
      if (!self) return;
      for (int i = 0; i < self->PageCount(); ++i)
        if (i != newIndex)
          if (auto* page = self->Page(i)) page->alpha = 0.0f;
    });
  } else {
    // A missing entry still becomes current: the old page fades out and nothing fades in.
    activeTween = engine::Tween();
  }
  currentIndex = newIndex;
}

void NavigationManager::InitializeState() {
  for (int i = 0; i < PageCount(); ++i)
    SetCanvasGroupState(Page(i), i == currentIndex ? 1.0f : 0.0f, i == currentIndex);
}

void NavigationManager::SetCanvasGroupState(engine::CanvasGroup* group, float alpha,
                                            bool interactable) {
  if (!group) return;
  group->alpha = alpha;
  group->interactable = interactable;
  group->blocksRaycasts = interactable;
}

// The group must not be null, since its life is read here to link the tween.
engine::Tween NavigationManager::FadeTo(engine::CanvasGroup* group, float to, float seconds,
                                        engine::Ease ease) const {
  engine::Ref<engine::CanvasGroup> target(group);
  return engine::Tween::To<float>([target] { return target ? target->alpha : 0.0f; },
                                  [target](const float& a) {
                                    if (target) target->alpha = a;
                                  },
                                  to, seconds)
      .SetEase(ease)
      .SetLink(group->GetLife());
}

}  // namespace game
