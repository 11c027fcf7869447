/*
 * Builds the dialogue panel and wires its canvas group, texts, portrait border and audio source
 * into one DialogScript. The script sits on the panel's own object, next to the canvas group that
 * hides it, and receives the speakers as two parallel lists.
 */
#include "scenes/game/dialogue_panel.h"

#include "engine/audio/audio_source.h"
#include "scenes/kit/scene_kit.h"

namespace scenes {

namespace {

struct Speaker {
  const char* name;
  const char* border;  // a sprite of the content folder
};
// Speaker 0 opens the trails' dialogues, speaker 1 answers.
constexpr Speaker kSpeakers[] = {
    {"Yasmine", "sprites/portraits/yasmine.png"},
    {"Omar", "sprites/portraits/omar.png"},
};

const engine::Color kPanelColor(0.200f, 0.157f, 0.133f, 0.92f);
const engine::Color kNameColor(0.961f, 0.800f, 0.518f);

}  // namespace

game::DialogScript& BuildDialoguePanel(engine::Canvas& canvas) {
  // The y offset counts from the canvas's centre: half the height down is the bottom edge, and 230
  // up from there leaves 30 below a panel 400 high.
  engine::Image& panel =
      SceneKit::Panel("DialoguePanel", canvas.transform(), {0, -SceneKit::kCanvasHeight / 2 + 230},
                      {1040, 400}, kPanelColor);
  panel.raycastTarget = false;
  engine::GameObject& object = panel.gameObject();
  auto& group = object.AddComponent<engine::CanvasGroup>();
  // The panel is hidden through its group and not deactivated, so the object stays active with its
  // script and audio source.
  group.alpha = 0;
  group.interactable = false;
  group.blocksRaycasts = false;

  engine::Image& border =
      SceneKit::Panel("Border", panel.transform(), {-400, 60}, {200, 200}, engine::Color::white);
  border.preserveAspect = true;
  border.raycastTarget = false;
  engine::Text& name =
      SceneKit::Label("CharacterName", panel.transform(), "", {-400, -100}, {220, 70}, 44);
  name.color = kNameColor;
  engine::Text& text = SceneKit::Label("DialogueText", panel.transform(), "", {110, 0}, {780, 340},
                                       44, engine::TextAnchor::UpperLeft);
  text.color = engine::Color::white;
  // Without this the two texts could catch taps meant for what lies beneath, as the panel and
  // border are already kept from doing.
  for (engine::Text* label : {&name, &text}) label->raycastTarget = false;

  auto& dialog = object.AddComponent<game::DialogScript>();
  dialog.dialogueCanvasGroup = group;
  dialog.dialogueText = text;
  dialog.CharacterName = name;
  dialog.BorderSprite = border;
  // Both lists grow in the same pass, so one index gives a speaker's name and border together:
  // index 1 is Omar with Omar's portrait.
  for (const Speaker& speaker : kSpeakers) {
    dialog.CharacterNameString.push_back(speaker.name);
    dialog.borders.emplace_back(speaker.border);
  }
  dialog._audioSource = object.AddComponent<engine::AudioSource>();
  dialog.isKill = false;  // the hunt start and the trail completion reuse it
  return dialog;
}

}  // namespace scenes
