/*
 * Follows a new player from the account form to the character chooser and checks what reaches the
 * player's profile document. The first fixture signs an account in and opens the form; the second
 * builds on it by writing a profile and assembling a chooser by hand in the next scene. Scene
 * requests are read straight after the call that makes them, while stored data is polled with
 * WaitFor because it arrives later.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cloud/faults.h"
#include "engine/render/texture2d.h"
#include "engine/ui/image.h"
#include "game/shell/custom_scene_manager.h"
#include "game/signin/character_selection.h"
#include "tests/game/signin/signin_fixture.h"

namespace signin_test {
namespace {

using game::CustomSceneManager;

class AccountCreation : public SignInFixture {
 protected:
  void SetUp() override {
    SignInFixture::SetUp();
    // The account is left signed in without a profile, so a document found later under this id
    // came from the form.
    uid_ = CreateAccount("amal@example.org", true);
    OpenSignIn();
  }
  void Fill(const std::string& name, const std::string& day, const std::string& month,
            const std::string& year, const std::string& location) {
    form_->usernameInputField->SetText(name);
    form_->dateInputField->SetText(day);
    form_->monthInputField->SetText(month);
    form_->yearInputField->SetText(year);
    form_->locationInputField->SetText(location);
  }
  std::string uid_;
};

TEST_F(AccountCreation, TheFormSavesTheDateAsTypedAndMovesOnWithoutWaiting) {
  struct Case {
    std::string day, month, year, stored;
  };
  for (const Case& c :
       std::vector<Case>{{"4", "07", "1999", "4/07/1999"}, {"31", "", "2001", "31//2001"}}) {
    SCOPED_TRACE(c.stored);
    // Emptied so that the second case cannot pass on the scene name the first one left behind.
    CustomSceneManager::targetScene.clear();
    // The profile write is held back: the form must not wait for it.
    cloud::Faults::DelayNext("documents.get", "users/" + uid_, 30);
    Fill("Amal", c.day, c.month, c.year, "Marrakech");
    form_->createAccountDatabase();
    EXPECT_EQ(CustomSceneManager::targetScene, "CharacterSelection");
    WaitFor(
        [&] {
          auto profile = ReadAsServer("users/" + uid_);
          // Both cases write the same document with the same name and place, so only the date
          // tells the new write from the previous one. It is joined as typed: "4" gets no leading
          // zero and an empty month leaves "31//2001".
          return profile.Exists() && profile.TryGet<std::string>("dateofBirth") == c.stored;
        },
        "the profile write");
    auto profile = ReadAsServer("users/" + uid_);
    EXPECT_EQ(profile.TryGet<std::string>("username"), "Amal");
    EXPECT_EQ(profile.TryGet<std::string>("location"), "Marrakech");
    WaitFor([&] { return GameObject::Find("in CharacterSelection"); }, "the chooser");
    OpenSignIn();
  }
}

TEST_F(AccountCreation, ABlankUserNameIsRefusedAndTheFormStays) {
  for (const std::string name : {"", "   ", "\t"}) {
    Fill(name, "4", "07", "1999", "Marrakech");
    form_->createAccountDatabase();
    EXPECT_EQ(form_->messageText->text, game::AccountCreator::kBlankUsernameMessage);
    EXPECT_EQ(CustomSceneManager::targetScene, "");
  }
  // Leaves time for a late write or scene change to show up before their absence is checked.
  Step(30);
  EXPECT_EQ(Scene(), "SignIn");
  EXPECT_FALSE(ReadAsServer("users/" + uid_).Exists()) << "nothing was written";
}

class CharacterChoice : public AccountCreation {
 protected:
  void SetUp() override {
    AccountCreation::SetUp();
    WriteProfile(uid_, Profile("Amal"));
    engine::SceneManager::LoadScene("CharacterSelection");
    Step();
    // The list, labels and portrait are all assigned before the Step below, so the chooser is
    // complete when its first frame runs.
    auto& chooser = GameObject::Create("Chooser").AddComponent<game::CharacterSelection>();
    for (const char* name : {"Yasmine", "Omar", "Salma"}) chooser.CharacterSO.push_back(Make(name));
    auto label = [](const char* name) {
      return Ref<engine::Text>(
          GameObject::CreateWith<engine::RectTransform>(name).AddComponent<engine::Text>());
    };
    chooser.CharacterNameText = label("Name");
    chooser.CharacterAgeText = label("Age");
    chooser.CharacterOriginText = label("Origin");
    chooser.CharacterSprite =
        GameObject::CreateWith<engine::RectTransform>("Portrait").AddComponent<engine::Image>();
    chooser_ = chooser;
    Step();
  }
  static game::CharacterSelection::Character Make(const std::string& name) {
    auto character = std::make_shared<game::CharacterSO>();
    character->CharacterName = name;
    // The age depends on the name's length, which lets a test tell the picks apart: "Omar" gives
    // 20 + 4 = 24, "Yasmine" 27.
    character->CharacterAge = std::to_string(20 + name.size());
    character->CharacterOrigin = "from " + name;
    character->CharacterSprite = engine::Sprite::FromTexture(engine::Texture2D::Create(4, 4));
    return character;
  }
  // Holds no value while the profile lacks the field, which keeps "never saved" apart from a saved
  // 0.
  std::optional<int64_t> StoredIndex() {
    return ReadAsServer("users/" + uid_).TryGet<int64_t>("CharacterIndex");
  }
  Ref<game::CharacterSelection> chooser_;
};

TEST_F(CharacterChoice, TheLastPickIsShownAndSavedByItsNumber) {
  chooser_->ChooseCharacter(chooser_->CharacterSO[0]);
  chooser_->ChooseCharacter(chooser_->CharacterSO[1]);
  EXPECT_EQ(chooser_->CharacterNameText->text, "Omar");
  EXPECT_EQ(chooser_->CharacterAgeText->text, "24");
  EXPECT_EQ(chooser_->CharacterOriginText->text, "from Omar");
  EXPECT_EQ(chooser_->CharacterSprite->sprite, chooser_->CharacterSO[1]->CharacterSprite);
  chooser_->ConfirmChoice();
  EXPECT_EQ(CustomSceneManager::targetScene, "Game");
  // Numbers count from 1, so the entry at position 1 is saved as 2.
  WaitFor([&] { return StoredIndex() == 2; }, "\"CharacterIndex\" 2");
  WaitFor([&] { return InGame(); }, "the scene \"Game\"");
}

TEST_F(CharacterChoice, ConfirmingWithoutAListedPick) {
  // No pick: nothing written, the next scene all the same.
  chooser_->ConfirmChoice();
  EXPECT_EQ(CustomSceneManager::targetScene, "Game");
  Step(5);
  WaitFor([&] { return InGame(); }, "the scene \"Game\"");
  // Read only after the game scene is up, so a write started by the confirmation has had time to
  // arrive.
  EXPECT_EQ(StoredIndex(), std::nullopt);
}

TEST_F(CharacterChoice, APickThatIsNotInTheListIsNumberZero) {
  // This object was never added to the list. Since listed picks start at 1, the saved 0 cannot be
  // mistaken for one of them.
  chooser_->ChooseCharacter(Make("Stranger"));
  chooser_->ConfirmChoice();
  WaitFor([&] { return StoredIndex() == 0; }, "\"CharacterIndex\" 0");
}

}  // namespace
}  // namespace signin_test
