/*
 * Builds the interface that lies on the map: a card that plays city clips and a panel for entering
 * coordinates by hand. Both are placed from the overlay's top-left corner through TopLeft and
 * bring their own background image. The clip card links a video player to a picture through a
 * shared render texture, while the GPS panel is built every time and then switched on or off by
 * the GPS manager's debug flag.
 */
#include "scenes/game/map_overlay.h"

#include <memory>

#include "engine/assets/asset_database.h"
#include "engine/assets/video_clip_asset.h"
#include "engine/render/render_texture.h"
#include "engine/render/video_player.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/map/gps_debug_ui.h"
#include "game/map/gps_manager.h"
#include "game/map/video_switch_on_touch.h"
#include "scenes/kit/scene_kit.h"

namespace scenes {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

const Color kCardColor(0.102f, 0.361f, 0.471f, 0.92f);
const Color kCardText(1, 1, 1, 1);
constexpr int kClipWidth = 480;
constexpr int kClipHeight = 270;

// Anchored at the top left of the parent, its top-left corner at `corner`
// (x right, y down).
RectTransform& TopLeft(const std::string& name, RectTransform& parent, Vector2 corner,
                       Vector2 size) {
  RectTransform& rect = SceneKit::Element(name, parent, {}, size);
  rect.SetAnchors({0, 1}, {0, 1});
  rect.SetPivot({0, 1});
  // Set after the anchors and pivot, since it is measured from them. The y is negated because UI
  // coordinates run upwards: corner (24, 150) becomes (24, -150).
  rect.SetAnchoredPosition({corner.x, -corner.y});
  return rect;
}

void BuildClipCard(RectTransform& overlay) {
  // 32 wider than the clip, which leaves 16 on either side. The card ends 150 + 420 = 570 down, 30
  // above the GPS panel's top at 600.
  RectTransform& card = TopLeft("CityClips", overlay, {24, 150}, {kClipWidth + 32, 420});
  card.gameObject().AddComponent<engine::Image>().color = kCardColor;
  SceneKit::Label("Title", card, "City clips", {0, 170}, {kClipWidth, 60}, 40).color = kCardText;

  RectTransform& screen = SceneKit::Element("ClipScreen", card, {0, 10}, {kClipWidth, kClipHeight});
  // The player draws into this texture and the raw image shows it, so both must hold the same one.
  auto target = engine::RenderTexture::Create(kClipWidth, kClipHeight, false);
  auto& image = screen.gameObject().AddComponent<engine::RawImage>();
  image.renderTexture = target;
  image.color = Color::white;
  auto& player = screen.gameObject().AddComponent<engine::VideoPlayer>();
  player.targetTexture = target;
  player.isLooping = true;
  auto& clips = screen.gameObject().AddComponent<game::VideoSwitchOnTouch>();
  clips.videoPlayer = player;
  // Clips keep the order in which the database returns them; with no clip assets the list stays
  // empty.
  for (const auto& asset : engine::AssetDatabase::Main().All<engine::VideoClipAsset>())
    clips.clips.push_back(asset->clip);

  engine::Button& next =
      SceneKit::Button("NextClipButton", card, "Next clip", {0, -165}, {300, 70});
  next.GetComponentInChildren<engine::Text>()->fontSize = 36;
  next.onClick.AddPersistentListener(clips, &game::VideoSwitchOnTouch::NextVideo);
}

// Returns the panel's object so that the caller can decide whether it is active.
engine::GameObject& BuildGpsDebugPanel(RectTransform& overlay) {
  RectTransform& panel = TopLeft("GPSDebugPanel", overlay, {24, 600}, {600, 330});
  panel.gameObject().AddComponent<engine::Image>().color = Color(1, 1, 1, 0.9f);
  SceneKit::Label("Title", panel, "GPS debug", {0, 125}, {560, 60}, 36);
  auto& ui = panel.gameObject().AddComponent<game::GPSDebugUI>();
  ui.latInput = SceneKit::InputField("DebugLatitude", panel, "Latitude", {0, 50}, {560, 80});
  ui.lonInput = SceneKit::InputField("DebugLongitude", panel, "Longitude", {0, -40}, {560, 80});
  ui.applyButton = SceneKit::Button("ApplyDebugCoordinates", panel, "Apply", {0, -125}, {300, 60});
  ui.applyButton->GetComponentInChildren<engine::Text>()->fontSize = 36;
  return panel.gameObject();
}

}  // namespace

engine::CanvasGroup& BuildMapOverlay(RectTransform& area) {
  engine::CanvasGroup& overlay = SceneKit::Page("MapOverlay", area);
  auto& rect = static_cast<RectTransform&>(overlay.transform());
  BuildClipCard(rect);
  // There may be no GPSManager yet; the panel is then inactive, as it is with debug mode off. The
  // flag is read once, here, so a later change does not show or hide the panel.
  const game::GPSManager* gps = game::GPSManager::Instance.get();
  BuildGpsDebugPanel(rect).SetActive(gps && gps->debugMode);
  return overlay;
}

}  // namespace scenes
