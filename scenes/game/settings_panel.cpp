/*
 * Builds the settings page from bare rectangles, with helpers of its own for rows, coloured
 * images, texts, the slider and the switches. Each helper makes the objects first and then wires
 * the component that drives them, so the references it sets already exist. BuildSettingsPanel
 * stacks the rows and splits the controls between two components: SettingsManager on the page
 * takes the volume, music and sound-effects controls, and NotificationManager on a separate root
 * object takes the other two switches.
 */
#include "scenes/game/settings_panel.h"

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/shell/audio_mixer_manager.h"
#include "game/shell/notification_manager.h"
#include "game/shell/settings_manager.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

const Color kPageColor(0.980f, 0.953f, 0.902f);
const Color kTextColor(0.200f, 0.157f, 0.133f);
const Color kTrackColor(0.800f, 0.760f, 0.700f);
const Color kFillColor(0.757f, 0.333f, 0.196f);
const Color kKnobColor(0.102f, 0.361f, 0.471f);
const Color kButtonColor(0.153f, 0.557f, 0.416f);

RectTransform& Element(const std::string& name, RectTransform& parent) {
  GameObject& object = GameObject::CreateWith<RectTransform>(name);
  auto& rect = static_cast<RectTransform&>(object.transform());
  // With false the rectangle keeps its local values under the new parent, instead of being
  // recalculated to hold its place in the world.
  rect.SetParent(&parent, false);
  return rect;
}

// Anchored at the top centre of the parent, `top` units down to its centre.
RectTransform& Row(const std::string& name, RectTransform& parent, float top, Vector2 size) {
  RectTransform& rect = Element(name, parent);
  rect.SetAnchors(Vector2(0.5f, 1), Vector2(0.5f, 1));
  // Y grows upward from the anchor on the parent's top edge, so a distance down is negative: `top`
  // 520 becomes y -520.
  rect.SetAnchoredPosition(Vector2(0, -top));
  rect.SetSizeDelta(size);
  return rect;
}

engine::Image& Fill(RectTransform& rect, const Color& color) {
  auto& image = rect.gameObject().AddComponent<engine::Image>();
  image.color = color;
  return image;
}

engine::Text& Label(RectTransform& rect, const std::string& text, int size,
                    engine::TextAnchor alignment, const Color& color = kTextColor) {
  auto& label = rect.gameObject().AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = size;
  label.alignment = alignment;
  label.color = color;
  // Lets a tap on the text through to the graphic behind it, such as the face of the support
  // button.
  label.raycastTarget = false;
  return label;
}

engine::Slider& VolumeSlider(RectTransform& page) {
  RectTransform& rect = Row("MasterVolumeSlider", page, 520, Vector2(800, 60));
  // The track keeps its raycast target, so the slider can also be touched beside the knob.
  Fill(rect, kTrackColor);
  RectTransform& area = Element("Fill Area", rect);
  area.StretchToParent();
  RectTransform& fill = Element("Fill", area);
  Fill(fill, kFillColor).raycastTarget = false;
  // Made after the fill area and under the same parent, so the knob draws over the fill.
  RectTransform& handle = Element("Handle", rect);
  // A size delta adds to the span between the anchors: the knob is given 60 units of width and no
  // extra height.
  handle.SetSizeDelta(Vector2(60, 0));
  auto& knob = Fill(handle, kKnobColor);
  auto& slider = rect.gameObject().AddComponent<engine::Slider>();
  slider.fillRect = fill;
  slider.handleRect = handle;
  slider.targetGraphic = knob;
  return slider;
}

engine::Toggle& Switch(const std::string& name, const std::string& text, RectTransform& page,
                       float top) {
  RectTransform& rect = Row(name, page, top, Vector2(800, 100));
  RectTransform& box = Element("Background", rect);
  // Anchor and pivot are both at the middle of the left edge, so the box starts exactly at the
  // row's left side.
  box.SetAnchors(Vector2(0, 0.5f), Vector2(0, 0.5f));
  box.SetPivot(Vector2(0, 0.5f));
  box.SetSizeDelta(Vector2(80, 80));
  auto& background = Fill(box, kTrackColor);
  RectTransform& mark = Element("Checkmark", box);
  mark.StretchToParent();
  // Insets the mark by 12 on each side, 56 x 56 inside the 80 x 80 box, so a rim of the background
  // stays visible. The maximum offsets are negative because they are measured from the top right
  // corner.
  mark.SetOffsetMin(Vector2(12, 12));
  mark.SetOffsetMax(Vector2(-12, -12));
  auto& check = Fill(mark, kFillColor);
  check.raycastTarget = false;
  RectTransform& label = Element("Label", rect);
  label.StretchToParent();
  // The box ends at 80, so the text starts 40 units to its right.
  label.SetOffsetMin(Vector2(120, 0));
  Label(label, text, 48, engine::TextAnchor::MiddleLeft);
  // The box is the only part of the row that takes taps: the mark and the text let them through,
  // and the row itself has no image.
  auto& toggle = rect.gameObject().AddComponent<engine::Toggle>();
  toggle.targetGraphic = background;
  toggle.graphic = check;
  return toggle;
}

}  // namespace

GameObject& BuildSettingsPanel(RectTransform* parent) {
  if (!parent) {
    GameObject& root = GameObject::CreateWith<RectTransform>("SettingsCanvas");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetReferenceResolution(Vector2(1080, 1920));
    // From here on both cases share one path. The function still returns the page, so a caller
    // that passed null finds the new canvas as the page's parent.
    parent = &canvas.rectTransform();
  }
  RectTransform& page = Element("SETTINGS PAGE", *parent);
  page.StretchToParent();
  Fill(page, kPageColor);

  Label(Row("Title", page, 200, Vector2(900, 120)), "Settings", 72,
        engine::TextAnchor::MiddleCenter);
  Label(Row("MasterVolumeLabel", page, 420, Vector2(800, 80)), "Volume", 48,
        engine::TextAnchor::MiddleLeft);
  engine::Slider& slider = VolumeSlider(page);
  // The switches are 100 high and 140 apart, which leaves 40 between them. Distances run to a
  // row's centre: the last switch covers 1070 to 1170, and the support button starts at 1280.
  engine::Toggle& music = Switch("MusicToggle", "Music", page, 700);
  engine::Toggle& sfx = Switch("SFXToggle", "Sound effects", page, 840);
  engine::Toggle& system = Switch("SystemNotificationToggle", "Notifications", page, 980);
  engine::Toggle& popups = Switch("NotificationToggle", "In-game pop-ups", page, 1120);

  RectTransform& support = Row("SupportButton", page, 1340, Vector2(600, 120));
  auto& face = Fill(support, kButtonColor);
  RectTransform& caption = Element("Label", support);
  caption.StretchToParent();
  Label(caption, "Support", 48, engine::TextAnchor::MiddleCenter, Color::white);
  auto& button = support.gameObject().AddComponent<engine::Button>();
  button.targetGraphic = face;

  auto& settings = page.gameObject().AddComponent<game::SettingsManager>();
  settings.masterVolumeSlider = slider;
  settings.musicToggle = music;
  settings.sfxToggle = sfx;
  settings.audioMixer = game::AudioMixerManager::GameMixer();
  // The address is wrapped in a std::string so that the listener's argument is a string and not a
  // bare character pointer.
  button.onClick.AddPersistentListener(settings, &game::SettingsManager::OpenSupportLink,
                                       std::string(kSupportAddress));

  // The notification switches drive the game's one NotificationManager: this
  // copy, at the scene's root, hands them to it as it comes to life and goes
  // (or, when the scene opens without one, becomes it).
  auto& notifications =
      GameObject::Create("NotificationSwitches").AddComponent<game::NotificationManager>();
  notifications.systemNotificationToggle = system;
  notifications.notificationToggle = popups;
  return page.gameObject();
}

}  // namespace scenes
