// The dialogue panel: plays an array of DialogueEntry, one speaker at a
// time, typing each sentence a character (code point) at a time over the
// entry's voice clip; a tap or key press after a sentence is complete moves
// on, and the panel fades out when the last sentence is passed. The scene's
// own dialogue plays when the panel starts, once per device when it has a
// dialogueReference key. Incomplete data never leaves the panel up: an empty
// dialogue or an entry without sentences ends it, a missing clip plays
// nothing. Instance is the scene's first panel.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_reference.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/not_copied.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shell/dialogue_entry.h"

namespace game {

class DialogScript : public engine::Component {
 public:
  static engine::Ref<DialogScript> Instance;

  engine::Ref<engine::CanvasGroup> dialogueCanvasGroup;
  engine::Ref<engine::Text> dialogueText;
  engine::Ref<engine::Text> CharacterName;
  engine::Ref<engine::Image> BorderSprite;
  std::string dialogueReference;
  std::vector<std::string> CharacterNameString;
  std::vector<engine::AssetReference> borders;  // an empty key is a missing entry
  float typeSpeed = 0.05f;
  float fadeDuration = 0.5f;
  std::vector<DialogueEntry> dialogueEntries;
  int currentDialogueIndex = 0;
  int currentSentenceIndex = 0;
  bool isTyping = false;
  bool canContinue = false;
  engine::Event<> C_event;
  engine::Event<> dialogsEvent;
  engine::Ref<engine::AudioSource> _audioSource;
  std::vector<std::shared_ptr<engine::AudioClip>> dialogClips;
  bool isKill = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Begins with the panel's fade-in, whatever state it is in; a sentence
  // being typed is stopped.
  void StartDialogue();
  void NextSentence();
  void LoadCharacterUI();
  void ShowSentence();
  engine::Routine TypeSentence(std::string sentence);
  void EndDialogue();

 private:
  // Per-copy state that a copy made by Instantiate must not share.
  struct Running {
    engine::RoutineHandle typing;
    engine::Tween fade;
    long borderRequest = 0;  // the speaker request a border load belongs to
    std::map<int, std::shared_ptr<engine::Sprite>> loadedBorders;
  };

  void StopTyping();
  void FadePanel(float to, bool showFirstSentence);
  const DialogueEntry* CurrentEntry() const;

  engine::NotCopied<Running> running_;
};

}  // namespace game
