/*
 * Builds the loading widgets on a canvas the caller supplies and joins them up: the track carries
 * the slider, the slider moves the fill, and LoadingManager receives the slider. The slider must
 * exist before the manager, which is therefore made last.
 */
#include "scenes/loading/loading_screen.h"

#include "engine/ui/slider.h"
#include "game/shell/loading_dots.h"
#include "game/shell/loading_manager.h"
#include "scenes/kit/scene_kit.h"

namespace scenes {

namespace {

const engine::Color kTrack(0.80f, 0.76f, 0.70f);
const engine::Color kFill(0.757f, 0.333f, 0.196f);

}  // namespace

void BuildLoadingScreen(engine::Canvas& canvas) {
  engine::Transform& root = canvas.transform();
  engine::Image& track = SceneKit::Panel("ProgressBar", root, {0, -120}, {800, 48}, kTrack);
  // Neither image takes touches, as the bar only displays progress.
  track.raycastTarget = false;
  engine::RectTransform& area = SceneKit::Element("Fill Area", track.transform(), {0, 0}, {0, 0});
  area.StretchToParent();
  engine::Image& fill = SceneKit::Panel("Fill", area, {0, 0}, {0, 0}, kFill);
  fill.raycastTarget = false;
  auto& slider = track.gameObject().AddComponent<engine::Slider>();
  slider.fillRect = static_cast<engine::RectTransform*>(&fill.transform());
  slider.interactable = false;
  // Starts the bar empty without raising a change event.
  slider.SetValueWithoutNotify(0);

  engine::Text& dots = SceneKit::Label("LoadingDots", root, ".", {0, -220}, {300, 100}, 72);
  dots.gameObject().AddComponent<game::LoadingDots>();

  engine::GameObject::Create("LoadingManager").AddComponent<game::LoadingManager>().progressBar =
      slider;
}

}  // namespace scenes
