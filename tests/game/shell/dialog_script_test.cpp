/*
 * Drives a dialogue panel frame by frame and checks what a player would notice: typed text,
 * speaker name, border, audio clip and the panel's two events. Make wires a panel by hand, and
 * Play lets it start empty before handing over the dialogue. A typical test steps through the
 * 30-frame fade-in, waits for canContinue with Typed and moves on with Tap. Events land in
 * journal_, which lives as long as the fixture object, while tests with several cases rebuild the
 * engine between them by calling TearDown and SetUp.
 */
#include "game/shell/dialog_script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "device/preferences.h"
#include "engine/assets/content_folder.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input_driver.h"
#include "engine/render/image_codec.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using game::DialogScript;
using game::DialogueEntry;
using Lines = std::vector<std::string>;

// A panel wired as the game scene wires it: two speakers with borders from
// a content folder, one clip per entry, and a journal of its two events.
class Dialogue : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    std::filesystem::create_directories(content_.path() / "borders");
    for (const char* name : {"amine", "salma"}) {
      std::vector<std::uint8_t> rgba(4 * 4 * 4, 200);
      auto png = engine::ImageCodec::EncodePng(4, 4, rgba);
      std::ofstream(content_.path() / "borders" / (std::string(name) + ".png"), std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()),
                 static_cast<std::streamsize>(png.size()));
    }
    engine::ContentFolder::SetRoot(content_.path());
  }

  // The lists are matched by position: a speaker index picks the name and the border, while the
  // position of the entry picks the clip. The panel comes back active but not yet stepped, so a
  // test can still change its fields first.
  DialogScript& Make(std::vector<DialogueEntry> entries, int clips = 3,
                     const std::string& name = "Dialogue") {
    auto& object = GameObject::CreateWith<engine::RectTransform>(name);
    object.SetActive(false);  // wired before it wakes, as a scene builder does
    auto& panel = object.AddComponent<DialogScript>();
    panel.dialogueCanvasGroup = object.AddComponent<engine::CanvasGroup>();
    auto label = [&](const char* n) -> engine::GameObject& {
      auto& child = GameObject::CreateWith<engine::RectTransform>(n);
      child.transform().SetParent(&object.transform(), false);
      return child;
    };
    panel.dialogueText = label("Text").AddComponent<engine::Text>();
    panel.CharacterName = label("Name").AddComponent<engine::Text>();
    panel.BorderSprite = label("Border").AddComponent<engine::Image>();
    panel._audioSource = object.AddComponent<engine::AudioSource>();
    panel.CharacterNameString = {"Amine", "Salma"};
    panel.borders = {engine::AssetReference("borders/amine.png"),
                     engine::AssetReference("borders/salma.png")};
    // 480000 samples at 48000 per second make ten seconds, far longer than a test sentence takes
    // to type, so a clip does not run out while a test waits.
    for (int i = 0; i < clips; ++i)
      panel.dialogClips.push_back(
          engine::AudioClip::Create("clip" + std::to_string(i), 48000 * 10, 1, 48000).value());
    panel.dialogueEntries = std::move(entries);
    panel.dialogsEvent.AddListener([this] { journal_.push_back("dialogsEvent"); });
    panel.C_event.AddListener([this] { journal_.push_back("C_event"); });
    object.SetActive(true);
    return panel;
  }
  // A panel with no dialogue of its own, then a caller's dialogue.
  DialogScript& Play(std::vector<DialogueEntry> entries, int clips = 3) {
    auto& panel = Make({}, clips);
    // This step lets the panel start with an empty list, which raises no event, so the journal
    // holds just what the explicit StartDialogue causes.
    Step();
    panel.dialogueEntries = std::move(entries);
    panel.StartDialogue();
    return panel;
  }
  // Two frames pass after the touch, so on return the panel has reacted and a clip it restarted
  // may already be slightly under way.
  void Tap() {
    engine::InputDriver::Tap({540, 300});
    Step(2);
  }
  bool Typed(DialogScript& panel) {
    return RunUntil([&] { return panel.canContinue; }, 600, "the sentence typed");
  }
  std::string Text(DialogScript& panel) { return panel.dialogueText->text; }
  std::string BorderName(DialogScript& panel) {
    return panel.BorderSprite->sprite ? panel.BorderSprite->sprite->name : "";
  }

  testing_support::TempDir content_{"trailhunt-content"};
  Lines journal_;
};

TEST_F(Dialogue, PlaysSentencesOnTapsAndFadesOutAfterTheLast) {
  auto& panel = Play({{0, {"Hello", "Come"}}, {1, {"Go"}}});
  EXPECT_EQ(panel.currentDialogueIndex, 0);
  // The fade-in comes first; the speaker and typing start when it completes.
  Step(29);
  EXPECT_FALSE(panel.isTyping);
  EXPECT_LT(panel.dialogueCanvasGroup->alpha, 1);
  Step();
  EXPECT_FLOAT_EQ(panel.dialogueCanvasGroup->alpha, 1);
  EXPECT_TRUE(panel.isTyping);
  EXPECT_EQ(panel.CharacterName->text, "Amine");

  Tap();  // while typing: nothing
  ASSERT_TRUE(Typed(panel));
  EXPECT_EQ(Text(panel), "Hello");
  EXPECT_EQ(panel.currentSentenceIndex, 0);
  Tap();
  EXPECT_EQ(panel.currentSentenceIndex, 1);
  ASSERT_TRUE(Typed(panel));
  EXPECT_EQ(Text(panel), "Come");
  EXPECT_TRUE(journal_.empty());
  Tap();
  EXPECT_EQ(journal_, Lines{"dialogsEvent"});
  EXPECT_EQ(panel.currentDialogueIndex, 1);
  EXPECT_EQ(panel.CharacterName->text, "Salma");
  ASSERT_TRUE(Typed(panel));
  Tap();
  // dialogsEvent marks the end of an entry, not of a sentence, so three sentences in two entries
  // raise it twice. C_event follows the last one and marks the end of the whole dialogue.
  EXPECT_EQ(journal_, (Lines{"dialogsEvent", "dialogsEvent", "C_event"}));
  EXPECT_FALSE(panel.canContinue);
  // With two entries, index 2 is one past the end, so code that reads dialogueEntries by this
  // index has to check the range first.
  EXPECT_EQ(panel.currentDialogueIndex, 2);
  EXPECT_FALSE(panel._audioSource->isPlaying());
  Step(30);
  EXPECT_FLOAT_EQ(panel.dialogueCanvasGroup->alpha, 0);
  EXPECT_EQ(Text(panel), "Go");  // stays, hidden by the alpha
  Tap();
  EXPECT_EQ(journal_.size(), 3u);
  EXPECT_TRUE(panel.gameObject().activeSelf());  // not a killing panel
}

// Length counts characters, not bytes: "Ça va" takes 6 bytes in UTF-8 but types as 5 characters,
// and the emoji with two Arabic letters takes 8 bytes but types as 3. The label changes at
// characters 1, 3 and 5, so "Salut" appears as "S", "Sal", "Salut". Cutting by bytes would split a
// character.
TEST_F(Dialogue, TypesCharactersAtTypeSpeedRefreshingEverySecondOne) {
  struct Case {
    const char* sentence;
    int characters;
    Lines shown;
  };
  const std::vector<Case> cases = {
      {"Salut", 5, {"S", "Sal", "Salut"}},
      {"Ça va", 5, {"Ç", "Ça ", "Ça va"}},
      {"👋مر", 3, {"👋", "👋مر"}},
      {"", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sentence);
    TearDown();
    SetUp();
    auto& panel = Play({{0, {c.sentence}}});
    Step(30);  // the fade-in; typing begins in its last frame
    double started = engine::Time::time();
    Lines shown;
    if (!Text(panel).empty()) shown.push_back(Text(panel));
    while (!panel.canContinue && engine::Time::time() - started < 2) {
      Step();
      if (!Text(panel).empty() && (shown.empty() || shown.back() != Text(panel)))
        shown.push_back(Text(panel));
    }
    EXPECT_EQ(shown, c.shown);
    // Five characters at 0.05 s each take 0.25 s, or 15 frames. The margin of one and a half
    // frames is there because typing can end only on a frame.
    EXPECT_NEAR(engine::Time::time() - started, c.characters * 0.05, 1.5 / 60);
    Step(2);  // lets the border load finish before the next case starts afresh
  }
}

TEST_F(Dialogue, EverySentenceRestartsItsEntrysClip) {
  auto& panel = Play({{0, {"One", "Two", "Three"}}, {1, {"Four"}}}, 2);
  for (int sentence = 0; sentence < 4; ++sentence) {
    SCOPED_TRACE(sentence);
    if (sentence == 0)
      Step(30);
    else
      Tap();
    ASSERT_TRUE(panel._audioSource->clip);
    EXPECT_EQ(panel._audioSource->clip->name(), sentence < 3 ? "clip0" : "clip1");
    EXPECT_TRUE(panel._audioSource->isPlaying());
    // A restarted clip is below 0.05 s here. Without the restart, the half second played after the
    // previous sentence would leave it above 0.4 s.
    EXPECT_LT(panel._audioSource->time(), 3.0f / 60);
    ASSERT_TRUE(Typed(panel));
    Step(30);
    EXPECT_GT(panel._audioSource->time(), 0.4f);
  }
}

TEST_F(Dialogue, EntryWithoutAClipPlaysNone) {
  // The closing dialogue keeps the opening's clips, which may be fewer.
  auto& panel = Play({{0, {"With clip"}}, {1, {"Without"}}, {0, {"None either"}}}, 1);
  Step(30);
  EXPECT_TRUE(panel._audioSource->isPlaying());
  // Entry 2 has speaker 0 again and still gets no clip, because clips go by entry and not by
  // speaker. The source's clip must be cleared as well as stopped, or the previous one would stay
  // set.
  for (int entry = 1; entry < 3; ++entry) {
    ASSERT_TRUE(Typed(panel));
    Tap();
    EXPECT_FALSE(panel._audioSource->isPlaying());
    EXPECT_FALSE(panel._audioSource->clip);
    EXPECT_TRUE(panel.isTyping);
  }
  ASSERT_TRUE(Typed(panel));
  Tap();
  EXPECT_EQ(journal_.back(), "C_event");
  EXPECT_TRUE(log_.Texts(LogLevel::Error).empty());
}

// An entry without sentences ends the whole dialogue and is not skipped, so "Unreached" is not
// typed. C_event still comes, which lets its listeners go on, but the empty entry raises no
// dialogsEvent: in the third case the single one belongs to "Only".
TEST_F(Dialogue, IncompleteDialoguesEndInsteadOfHanging) {
  struct Case {
    const char* what;
    std::vector<DialogueEntry> entries;
    int taps;  // sentences to pass before the gap
    Lines events;
  };
  const std::vector<Case> cases = {
      {"no entries", {}, 0, {"C_event"}},
      {"first entry without sentences", {{0, {}}, {1, {"Unreached"}}}, 0, {"C_event"}},
      {"later entry without sentences", {{0, {"Only"}}, {1, {}}}, 1, {"dialogsEvent", "C_event"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    journal_.clear();
    auto& panel = Play(c.entries);
    for (int i = 0; i < c.taps; ++i) {
      Step(30);
      ASSERT_TRUE(Typed(panel));
      Tap();
    }
    Step(40);
    EXPECT_EQ(journal_, c.events);
    EXPECT_FLOAT_EQ(panel.dialogueCanvasGroup->alpha, 0);
    EXPECT_FALSE(panel.isTyping);
    EXPECT_FALSE(panel.canContinue);
    Tap();
    EXPECT_EQ(journal_, c.events);
  }
}

TEST_F(Dialogue, StartingAgainWhileTypingStopsTheOldSentence) {
  auto& panel = Play({{0, {"A long first sentence that is still typing"}}});
  Step(40);
  ASSERT_TRUE(panel.isTyping);
  panel.dialogueEntries = {{1, {"New"}}};
  panel.StartDialogue();
  EXPECT_FALSE(panel.isTyping);
  EXPECT_FALSE(panel.canContinue);
  Step(10);
  std::string frozen = Text(panel);
  Step(19);  // the old routine would go on typing during the new fade-in
  EXPECT_EQ(Text(panel), frozen);
  Step();
  ASSERT_TRUE(Typed(panel));
  EXPECT_EQ(Text(panel), "New");
  EXPECT_EQ(panel.CharacterName->text, "Salma");
  Step(60);
  EXPECT_EQ(Text(panel), "New");
  EXPECT_TRUE(panel.canContinue);
}

TEST_F(Dialogue, SpeakerWithoutANameLogsAndStillTypes) {
  auto& panel = Play({{0, {"First"}}, {5, {"Second"}}});
  Step(30);
  ASSERT_TRUE(Typed(panel));
  Tap();
  // Speaker 5 lies past the two names. The panel logs that once, keeps the name it showed before
  // and types on.
  EXPECT_EQ(log_.Texts(LogLevel::Error),
            Lines{"Character index 5 has no name in CharacterNameString"});
  EXPECT_EQ(panel.CharacterName->text, "Amine");
  ASSERT_TRUE(Typed(panel));
  EXPECT_EQ(Text(panel), "Second");
}

TEST_F(Dialogue, BordersFollowTheSpeakers) {
  auto& panel = Make({});
  panel.borders.push_back(engine::AssetReference());                       // speaker 2: no border
  panel.borders.push_back(engine::AssetReference("borders/missing.png"));  // speaker 3: fails
  panel.CharacterNameString = {"Amine", "Salma", "Narrator", "Ghost"};
  Step();
  panel.dialogueEntries = {{0, {"a"}}, {1, {"b"}}, {0, {"c"}}, {2, {"d"}}, {3, {"e"}}};
  panel.StartDialogue();
  // Speakers run 0, 1, 0, 2, 3. Speaker 2 has an empty reference and speaker 3 a file that does
  // not load; both times the border already shown stays, hence amine for the last three.
  const Lines expected = {"amine", "salma", "amine", "amine", "amine"};
  for (size_t entry = 0; entry < expected.size(); ++entry) {
    SCOPED_TRACE(entry);
    if (entry == 0)
      Step(30);
    else
      Tap();
    Step(3);  // a border that has to be loaded arrives a moment later
    ASSERT_TRUE(Typed(panel));
    EXPECT_EQ(BorderName(panel), expected[entry]);
  }
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "Failed to load border sprite: 3"));
}

TEST_F(Dialogue, LateBorderOfAnEarlierSpeakerIsDropped) {
  struct Case {
    const char* what;
    int second_speaker;
    const char* border;
  };
  for (const Case& c :
       {Case{"later speaker has a border", 1, "salma"}, Case{"later speaker has none", 2, ""}}) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    auto& panel = Make({});
    panel.CharacterNameString.push_back("Narrator");
    Step();
    // An empty first sentence is complete at once, so the next speaker can
    // be asked for before the first border has loaded.
    panel.dialogueEntries = {{0, {""}}, {c.second_speaker, {"Later"}}};
    panel.StartDialogue();
    Step(30);
    ASSERT_TRUE(panel.canContinue);
    ASSERT_EQ(BorderName(panel), "");
    // Called directly because Tap steps two frames, in which the first border could arrive before
    // the speaker changes.
    panel.NextSentence();
    Step(5);
    // A border that arrives for the earlier speaker must be ignored, or amine could replace salma
    // or appear beside speaker 2, who has no border in the list.
    EXPECT_EQ(BorderName(panel), c.border);
  }
}

TEST_F(Dialogue, SceneDialoguePlaysOncePerDeviceWithAKey) {
  device::Preferences::OpenCurrent(device_dir_.path());
  struct Case {
    const char* key;
    Lines plays;  // "yes"/"no" for three openings of the scene
  };
  for (const Case& c : {Case{"intro_seen", {"yes", "no", "no"}}, Case{"", {"yes", "yes", "yes"}}}) {
    SCOPED_TRACE(c.key);
    for (const auto& expected : c.plays) {
      auto& object = GameObject::CreateWith<engine::RectTransform>("Scene panel");
      object.SetActive(false);
      auto& panel = object.AddComponent<DialogScript>();
      panel.dialogueCanvasGroup = object.AddComponent<engine::CanvasGroup>();
      panel.CharacterNameString = {"Guide"};
      panel.dialogueReference = c.key;
      // The entries are in place before the panel wakes, so the dialogue starts by itself. Text,
      // name label, border and audio source stay unset, and the panel has to cope with that.
      panel.dialogueEntries = {{0, {"Welcome"}}};
      object.SetActive(true);
      Step(31);
      EXPECT_EQ(panel.isTyping ? "yes" : "no", expected);
      EXPECT_FLOAT_EQ(panel.dialogueCanvasGroup->alpha, expected == "yes" ? 1.0f : 0.0f);
      // The old panel must be gone before the next opening: while it lives it holds Instance, and
      // a second panel would remove itself.
      engine::Destroy(object);
      Step();
    }
  }
  EXPECT_EQ(device::Preferences::Current().GetString("intro_seen"), "true");
  device::Preferences::Close();
}

TEST_F(Dialogue, FirstPanelWinsAndAKillingPanelGoesAfterItsDialogue) {
  auto& first = Make({});
  auto& second = Make({}, 0, "Second");
  // A Ref can be asked whether its object still exists; the plain reference second must not be
  // used after the step below.
  engine::Ref<GameObject> secondObject(second.gameObject());
  Step();
  EXPECT_EQ(DialogScript::Instance.get(), &first);
  EXPECT_FALSE(secondObject);

  first.isKill = true;
  engine::Ref<GameObject> firstObject(first.gameObject());
  first.dialogueEntries = {{0, {"Bye"}}};
  first.StartDialogue();
  Step(30);
  ASSERT_TRUE(Typed(first));
  Tap();
  // With isKill the object goes within the tap's two frames, without waiting for a 30-frame
  // fade-out, and Instance is emptied with it. C_event still reaches its listener.
  EXPECT_FALSE(firstObject);
  EXPECT_FALSE(DialogScript::Instance);
  EXPECT_EQ(journal_.back(), "C_event");
}

}  // namespace
