/*
 * Runs a dialogue as a state machine over two indices, entry and sentence. StartDialogue resets
 * them and fades the panel in; the end of that fade shows the speaker and the first sentence. The
 * typing coroutine sets canContinue when it is done, and the next press goes through NextSentence
 * to another sentence or to EndDialogue. The typing handle, the fade and the loaded borders are
 * kept in running_.
 */
#include "game/shell/dialog_script.h"

#include "device/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/shell/dialog_on_click.h"
#include "game/shell/scene_singleton.h"
#include "game/shell/typewriter.h"

namespace game {

engine::Ref<DialogScript> DialogScript::Instance;

void DialogScript::Awake() {
  SceneSingleton::Claim(Instance, *this, "game::DialogScript");
}

void DialogScript::Start() {
  // Hidden before the early returns, so a scene without dialogue, or with one already played, does
  // not show the panel.
  if (dialogueCanvasGroup) dialogueCanvasGroup->alpha = 0;
  if (dialogueEntries.empty()) return;  // this scene has no dialogue of its own
  auto& prefs = device::Preferences::Current();
  if (!dialogueReference.empty() && prefs.HasKey(dialogueReference)) return;
  StartDialogue();
  // Written when the dialogue begins, so one that is left halfway also counts as played.
  if (!dialogueReference.empty()) prefs.SetString(dialogueReference, "true");
}

void DialogScript::Update() {
  if (canContinue && DialogOnClick::PressBeganThisFrame()) NextSentence();
}

// Null once the index has passed the last entry, which callers take as a finished dialogue.
const DialogueEntry* DialogScript::CurrentEntry() const {
  if (currentDialogueIndex < 0 || currentDialogueIndex >= static_cast<int>(dialogueEntries.size()))
    return nullptr;
  return &dialogueEntries[currentDialogueIndex];
}

// Clearing both flags makes presses do nothing until another sentence has been typed out.
void DialogScript::StopTyping() {
  if (running_->typing) StopCoroutine(running_->typing);
  running_->typing = engine::RoutineHandle();
  isTyping = false;
  canContinue = false;
}

void DialogScript::FadePanel(float to, bool showFirstSentence) {
  // Ends the earlier fade so that two tweens do not write alpha together; the new one starts from
  // the alpha reached so far.
  running_->fade.Kill();
  engine::Ref<engine::CanvasGroup> panel = dialogueCanvasGroup;
  running_->fade = engine::Tween::To<float>([panel] { return panel ? panel->alpha : 0.0f; },
                                            [panel](const float& a) {
                                              if (panel) panel->alpha = a;
                                            },
                                            to, fadeDuration)
                       .SetLink(GetLife());
  if (!showFirstSentence) return;
  engine::Ref<DialogScript> self(this);
  running_->fade.OnComplete([self] {
    if (!self) return;
    self->LoadCharacterUI();
    self->ShowSentence();
  });
}

void DialogScript::StartDialogue() {
  StopTyping();
  currentDialogueIndex = 0;
  currentSentenceIndex = 0;
  if (dialogueEntries.empty() || dialogueEntries[0].sentences.empty()) {
    EndDialogue();
    return;
  }
  FadePanel(1.0f, true);
}

void DialogScript::LoadCharacterUI() {
  const DialogueEntry* entry = CurrentEntry();
  if (!entry) return;
  const int idx = entry->characterIndex;
  // Counted up before the early returns, so a speaker with a cached border or none also outdates a
  // load still under way.
  const long request = ++running_->borderRequest;
  if (idx < 0 || idx >= static_cast<int>(CharacterNameString.size())) {
    engine::Debug::LogError("Character index " + std::to_string(idx) +
                            " has no name in CharacterNameString");
    return;
  }
  if (CharacterName) CharacterName->text = CharacterNameString[idx];
  if (idx >= static_cast<int>(borders.size()) || !borders[idx].RuntimeKeyIsValid()) return;

  if (auto cached = running_->loadedBorders.find(idx); cached != running_->loadedBorders.end()) {
    if (BorderSprite) BorderSprite->sprite = cached->second;
    return;
  }
  engine::Ref<DialogScript> self(this);
  borders[idx].LoadSpriteAsync().ContinueWithOnMainThread(
      [self, idx, request](const engine::Task<std::shared_ptr<engine::Sprite>>& load) {
        if (!self) return;
        if (!load.IsCompletedSuccessfully() || !load.Result()) {
          engine::Debug::LogWarning("Failed to load border sprite: " + std::to_string(idx));
          return;
        }
        // Kept even when the speaker has changed, so the next request for this index needs no
        // load.
        self->running_->loadedBorders[idx] = load.Result();
        // A later speaker has been shown since: this border is no longer wanted.
        if (request != self->running_->borderRequest) return;
        if (self->BorderSprite) self->BorderSprite->sprite = load.Result();
      });
}

void DialogScript::ShowSentence() {
  if (dialogueText) dialogueText->text.clear();
  const DialogueEntry* entry = CurrentEntry();
  if (!entry || currentSentenceIndex < 0 ||
      currentSentenceIndex >= static_cast<int>(entry->sentences.size())) {
    EndDialogue();
    return;
  }
  std::string sentence = entry->sentences[currentSentenceIndex];
  if (_audioSource) {
    // Clips are matched to entries, not sentences, so every sentence of an entry calls Play on the
    // same clip.
    const bool hasClip = currentDialogueIndex < static_cast<int>(dialogClips.size()) &&
                         dialogClips[currentDialogueIndex];
    if (hasClip) {
      _audioSource->clip = dialogClips[currentDialogueIndex];
      _audioSource->Play();
    } else {
      _audioSource->Stop();
      _audioSource->clip = nullptr;
    }
  }
  StopTyping();
  running_->typing = StartCoroutine(TypeSentence(std::move(sentence)));
}

// Takes the sentence by value because the coroutine outlives the call that started it and goes on
// reading the text between waits.
engine::Routine DialogScript::TypeSentence(std::string sentence) {
  isTyping = true;
  canContinue = false;
  if (dialogueText) dialogueText->text.clear();
  std::string buffer;
  int k = 0;
  for (std::string_view character : Typewriter::Characters(sentence)) {
    buffer += character;
    // The label is refreshed on every second character: "abcd" shows "a", then "abc", and the
    // assignment after the loop adds the "d".
    if (k % 2 == 0 && dialogueText) dialogueText->text = buffer;
    ++k;
    co_await engine::WaitForSeconds(typeSpeed);
  }
  if (dialogueText) dialogueText->text = sentence;
  isTyping = false;
  canContinue = true;
}

void DialogScript::NextSentence() {
  if (isTyping) return;
  const DialogueEntry* entry = CurrentEntry();
  if (!entry) return;  // the dialogue has ended
  ++currentSentenceIndex;
  if (currentSentenceIndex >= static_cast<int>(entry->sentences.size())) {
    ++currentDialogueIndex;
    currentSentenceIndex = 0;
    // Raised after each finished entry, the last included, with the indices already moved on.
    // Entries of 2 and 1 sentences go (0,0), (0,1), (1,0), then end at index 2.
    dialogsEvent.Invoke();
    if (currentDialogueIndex >= static_cast<int>(dialogueEntries.size())) {
      EndDialogue();
      return;
    }
    LoadCharacterUI();
  }
  ShowSentence();
}

// Reached from missing data as well as after the last sentence, so C_event is raised in both
// cases.
void DialogScript::EndDialogue() {
  if (_audioSource) _audioSource->Stop();
  canContinue = false;
  FadePanel(0.0f, false);
  C_event.Invoke();
  if (isKill) engine::Destroy(gameObject());
}

}  // namespace game
