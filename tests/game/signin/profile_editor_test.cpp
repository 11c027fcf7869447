/*
 * Drives the profile editor and the views that show a player's picture and identity, against the
 * fixture's cloud and device folders. SetUp signs a player in, opens the sign-in scene and wires
 * an editor by hand; the tests then press its buttons through onClick and wait for the status text
 * or the cloud's content to change. A picked picture travels from the device's gallery to the
 * editor's preview, to Account::UserSprite, which the picture views follow, and to storage under
 * the player's uid. The identity views differ: they read their values once, when they start.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cloud/faults.h"
#include "cloud/storage/storage.h"
#include "device/device.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "game/data/player_prefs_helper.h"
#include "game/signin/account_variable_loader.h"
#include "game/signin/load_player_name.h"
#include "game/signin/load_player_picture.h"
#include "game/signin/profile_manager.h"
#include "tests/game/signin/signin_fixture.h"

namespace signin_test {
namespace {

using engine::LogLevel;
using game::Account;
using Bytes = std::vector<uint8_t>;

// Binary mode keeps the bytes exact for the comparisons with the uploaded picture. A file that
// cannot be opened gives an empty vector, which is also what Stored returns for a failed download.
Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A signed-in player with a profile, in a scene with the profile editor.
class ProfileEditor : public SignInFixture {
 protected:
  // The order matters: the account and its profile document have to exist before the sign-in scene
  // opens, because Account takes over the signed-in user there. The assertion on _userId checks
  // that it did; when it fails, gtest skips the test body, so no test runs with an unset editor_.
  void SetUp() override {
    SignInFixture::SetUp();
    uid_ = CreateAccount("amal@example.org", true);
    WriteProfile(uid_, Profile("Amal"));
    OpenSignIn();
    ASSERT_EQ(Account::_userId, uid_);
    Account::SetDisplayName("Amal");

    auto button = [](const char* name) {
      return Ref<engine::Button>(
          GameObject::CreateWith<engine::RectTransform>(name).AddComponent<engine::Button>());
    };
    auto& editor = GameObject::Create("Profile editor").AddComponent<game::ProfileManager>();
    editor.uploadImage = button("Upload");
    editor.saveChanges = button("Save");
    editor.imageDisplay =
        GameObject::CreateWith<engine::RectTransform>("Picture").AddComponent<engine::RawImage>();
    editor.statusText =
        GameObject::CreateWith<engine::RectTransform>("Status").AddComponent<engine::Text>();
    editor.displayNameIF = Field("Display name");
    editor_ = editor;
    // Components start in the frame after they are added, so this step comes once the editor's
    // references are all set.
    Step();
  }
  // An image file of the given size whose pixels carry `shade`.
  std::filesystem::path Picture(const std::string& name, int width, int height, float shade) {
    // The shade goes into the red channel, so two pictures differ in content as well as in size.
    // The output stream is a temporary that is closed at the end of its statement, so the file is
    // complete on disk before the path is returned.
    auto texture = engine::Texture2D::Create(width, height);
    std::vector<engine::Color> pixels(width * height, engine::Color(shade, 0.5f, 0.2f));
    texture->SetPixels(pixels);
    const std::filesystem::path path = device_dir_.path() / name;
    const Bytes png = texture->EncodeToPNG();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return path;
  }
  // The answer is queued before the click because the click is what asks the gallery for one. A
  // nullopt answer plays the player who closes the picker without choosing.
  void Pick(std::optional<std::filesystem::path> answer) {
    device::Device::Instance().Gallery().QueuePickAnswer(std::move(answer));
    editor_->uploadImage->onClick.Invoke();
  }
  // Downloads what the cloud holds for this player. The local copy is removed first, so bytes from
  // an earlier call cannot pass for a new download. An empty result means that the download
  // failed, as it does when nothing was uploaded.
  Bytes Stored() {
    const std::string local = (device_dir_.path() / "downloaded").string();
    std::filesystem::remove(local);
    auto got = cloud::Storage::DefaultInstance()->GetReference("UserImages/" + uid_).GetFile(local);
    WaitFor([&] { return got.IsCompleted(); }, "the download");
    return got.IsCompletedSuccessfully() ? ReadBytes(local) : Bytes();
  }
  std::string Status() const { return editor_->statusText->text; }

  std::string uid_;
  Ref<game::ProfileManager> editor_;
};

TEST_F(ProfileEditor, SavingTheNameWritesItAsTypedEvenEmpty) {
  device::Preferences::Current().SetString("UserUsername", "Amal");
  // The empty name comes second, so it has to replace a stored name that is not empty. A save that
  // skipped empty input would leave "Amal the Bold" in the document and the wait would run out.
  for (const std::string name : {"Amal the Bold", ""}) {
    editor_->displayNameIF->SetText(name);
    editor_->saveChanges->onClick.Invoke();
    EXPECT_EQ(Account::DisplayName(), name) << "set at once";
    WaitFor(
        [&] { return ReadAsServer("users/" + uid_).TryGet<std::string>("displayName") == name; },
        "\"displayName\" " + name);
  }
  // The display name and the "UserUsername" preference are separate values: saving the first
  // leaves the second alone.
  EXPECT_EQ(device::Preferences::Current().GetString("UserUsername"), "Amal");
}

TEST_F(ProfileEditor, APickedPictureIsShownMadeThePlayersAndUploadedUnchanged) {
  // The avatar view is added and started before the pick, so its sprite can change only by
  // following Account, not by reading the picture at its own start.
  auto& view = GameObject::CreateWith<engine::RectTransform>("Avatar");
  auto& image = view.AddComponent<engine::Image>();
  view.AddComponent<game::LoadPlayerPicture>();
  Step();

  const auto first = Picture("first.png", 1200, 800, 0.1f);
  Pick(first);
  // A rfind from position 0 is a prefix test, so text after "Upload complete!" is accepted.
  WaitFor([&] { return Status().rfind("Upload complete!", 0) == 0; }, "the upload");
  EXPECT_EQ(editor_->selectedImagePath, first.string());
  ASSERT_TRUE(editor_->imageDisplay->texture);
  EXPECT_EQ(editor_->imageDisplay->texture->width(), 1200);
  auto& rect = static_cast<engine::RectTransform&>(editor_->imageDisplay->transform());
  EXPECT_EQ(rect.sizeDelta(), engine::Vector2(1200, 800));
  ASSERT_TRUE(Account::UserSprite());
  EXPECT_EQ(Account::UserSprite()->rect(), engine::Rect(0, 0, 1200, 800));
  EXPECT_EQ(Account::UserSprite()->pivot(), engine::Vector2(0.5f, 0.5f));
  EXPECT_EQ(image.sprite, Account::UserSprite()) << "an enabled view follows the pick";
  EXPECT_EQ(Stored(), ReadBytes(first));

  // Another pick goes to the same place and replaces the first.
  const auto second = Picture("second.png", 64, 32, 0.9f);
  Pick(second);
  // The first upload already set the status text, so this waits on the stored bytes instead. Each
  // probe is a complete download with its own wait inside.
  WaitFor([&] { return Stored() == ReadBytes(second); }, "the second upload");
  EXPECT_EQ(rect.sizeDelta(), engine::Vector2(64, 32));
}

TEST_F(ProfileEditor, NothingHappensForACancelledPickAFileThatIsGoneOrOneThatIsNoImage) {
  Pick(std::nullopt);
  Step(5);
  EXPECT_EQ(editor_->selectedImagePath, "");

  // Starts the coroutine directly with a path, without the picker. The log is checked with no
  // frame in between, so the unreadable file must be reported before the coroutine first yields.
  editor_->StartCoroutine(editor_->HandleImage((device_dir_.path() / "gone.png").string()));
  EXPECT_TRUE(log_.ContainsSubstring("The picked image cannot be read: "));

  const std::filesystem::path fake = device_dir_.path() / "fake.png";
  std::ofstream(fake) << "not a picture at all";
  Pick(fake);
  WaitFor([&] { return Status() == "Image could not be read."; }, "the refusal");
  // The checks below expect things not to happen, so frames are run first to give a late preview
  // or upload time to show up.
  Step(30);
  EXPECT_FALSE(editor_->imageDisplay->texture);
  EXPECT_FALSE(Account::UserSprite());
  EXPECT_TRUE(Stored().empty()) << "nothing was uploaded";
}

TEST_F(ProfileEditor, PictureViewsOnImagesAndRawImages) {
  auto placeholder = engine::Texture2D::Create(8, 8);
  auto& imageView = GameObject::CreateWith<engine::RectTransform>("On image");
  auto& image = imageView.AddComponent<engine::Image>();
  image.sprite = engine::Sprite::FromTexture(placeholder);
  imageView.AddComponent<game::LoadPlayerPicture>();
  auto& rawView = GameObject::CreateWith<engine::RectTransform>("On raw image");
  auto& raw = rawView.AddComponent<engine::RawImage>();
  raw.texture = placeholder;
  auto& rawPicture = rawView.AddComponent<game::LoadPlayerPicture>();
  Step();
  EXPECT_FALSE(image.sprite) << "an image shows no picture while there is none";
  EXPECT_EQ(raw.texture, placeholder) << "a raw image keeps its texture";

  auto sheet = engine::Texture2D::Create(200, 100);
  Account::SetUserSprite(engine::Sprite::Create(sheet, engine::Rect(50, 25, 100, 50)));
  EXPECT_EQ(image.sprite, Account::UserSprite());
  EXPECT_EQ(raw.texture, sheet);
  // The raw image gets the whole sheet and selects the sprite's part through uvRect, as fractions
  // of the 200 x 100 texture: 50/200 = 0.25, 25/100 = 0.25, 100/200 = 0.5 and 50/100 = 0.5.
  EXPECT_EQ(raw.uvRect, engine::Rect(0.25f, 0.25f, 0.5f, 0.5f));

  // A disabled view stops following; enabled again it catches up at once.
  rawPicture.SetEnabled(false);
  auto other = engine::Texture2D::Create(10, 10);
  Account::SetUserSprite(engine::Sprite::FromTexture(other));
  EXPECT_EQ(raw.texture, sheet);
  rawPicture.SetEnabled(true);
  EXPECT_EQ(raw.texture, other);
  EXPECT_EQ(raw.uvRect, engine::Rect(0, 0, 1, 1));
}

TEST_F(ProfileEditor, IdentityViewsShowWhatTheyFindWhenTheyStart) {
  device::Preferences::Current().SetString("UserUsername", "Amal");
  auto& name = GameObject::CreateWith<engine::RectTransform>("Name").AddComponent<engine::Text>();
  GameObject::Create("Name view").AddComponent<game::LoadPlayerName>().playerNameText = name;

  using Var = game::AccountVariableLoader::AccountVariable;
  Account::_userTag = "#Ab3dE9";
  struct Case {
    Var variable;
    std::string shows;
  };
  // The last case casts a number that is none of the four named values, to reach the "Unknown"
  // fallback. The order counts: labels[i] belongs to cases[i], and index 3 is read again below as
  // the tag.
  const std::vector<Case> cases = {{Var::UserId, uid_},
                                   {Var::UserEmail, "amal@example.org"},
                                   {Var::UserUsername, "Amal"},
                                   {Var::userTag, "#Ab3dE9"},
                                   {static_cast<Var>(7), "Unknown"}};
  std::vector<engine::Text*> labels;
  for (const Case& c : cases) {
    auto& object = GameObject::CreateWith<engine::RectTransform>("Value");
    labels.push_back(&object.AddComponent<engine::Text>());
    // No targetText is assigned here, so the loader has to find the Text on its own object. The
    // "No label" object has none, which gives the error expected below.
    object.AddComponent<game::AccountVariableLoader>().variableToDisplay = c.variable;
  }
  GameObject::Create("No label").AddComponent<game::AccountVariableLoader>();
  Step();
  EXPECT_EQ(name.text, "Amal");
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(labels[i]->text, cases[i].shows);
  EXPECT_TRUE(log_.Contains(LogLevel::Error,
                            "AccountVariableLoader: the text label (targetText) is not assigned on "
                            "No label."));

  // Neither follows later changes.
  Account::_userTag = "#Zz9Zz9";
  device::Preferences::Current().SetString("UserUsername", "Someone");
  Step(3);
  EXPECT_EQ(labels[3]->text, "#Ab3dE9");
  EXPECT_EQ(name.text, "Amal");
}

}  // namespace
}  // namespace signin_test
