#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/device/device_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class GalleryTest : public DeviceTest {
 protected:
  fs::path Photo(const std::string& name, const std::string& bytes) {
    auto path = dir.path() / "cache" / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};

TEST_F(GalleryTest, SavesACopyIntoTheAlbumReplacingAnEarlierOne) {
  auto& gallery = Open().Gallery();
  auto first = gallery.SaveImage(Photo("ARPhoto.png", "first"), "VuZOZazo", "ARphoto.png");
  ASSERT_TRUE(first.ok()) << first.Message();
  EXPECT_EQ(*first, dir.path() / "Pictures" / "VuZOZazo" / "ARphoto.png");
  EXPECT_EQ(Read(*first), "first");
  auto second = gallery.SaveImage(Photo("ARPhoto.png", "second"), "VuZOZazo", "ARphoto.png");
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(Read(*second), "second");
  EXPECT_EQ(gallery.Saves().size(), 2u);
  EXPECT_TRUE(Warnings().empty());
}

struct BadSave {
  const char* name;
  const char* album;
  const char* file;
  bool sourceExists;
  const char* error;
};

class GalleryRefusesTest : public GalleryTest, public ::testing::WithParamInterface<BadSave> {};

TEST_P(GalleryRefusesTest, AndWritesNothing) {
  const auto& c = GetParam();
  auto source = c.sourceExists ? Photo("p.png", "x") : dir.path() / "missing.png";
  auto result = Open().Gallery().SaveImage(source, c.album, c.file);
  EXPECT_FALSE(result.ok());
  EXPECT_TRUE(result.Message().starts_with(c.error)) << result.Message();
  EXPECT_TRUE(fs::is_empty(dir.path() / "Pictures"));
  EXPECT_FALSE(fs::exists(dir.path() / "escaped.png"));
  EXPECT_EQ(Warnings(), std::vector<std::string>{"Gallery save failed: " + result.Message()});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GalleryRefusesTest,
    ::testing::Values(BadSave{"ParentAlbum", "..", "escaped.png", true, "Invalid album name"},
                      BadSave{"AlbumPath", "a/../..", "escaped.png", true, "Invalid album name"},
                      BadSave{"EmptyAlbum", "", "x.png", true, "Invalid album name"},
                      BadSave{"FilePath", "VuZOZazo", "../../escaped.png", true,
                              "Invalid file name"},
                      BadSave{"Backslash", "VuZOZazo", "..\\x.png", true, "Invalid file name"},
                      BadSave{"NoSource", "VuZOZazo", "x.png", false, "No image file at "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GalleryTest, PickAnswersAtTheNextFrameFromTheScenarioThenTheSettings) {
  auto folder = dir.path() / "camera-roll";
  fs::create_directories(folder);
  std::ofstream(folder / "notes.txt") << "x";
  std::ofstream(folder / "b.JPG") << "x";
  std::ofstream(folder / "a.png") << "x";
  device::DeviceSettings settings;
  settings.pickerFolder = folder;
  auto& gallery = Open(settings).Gallery();

  gallery.QueuePickAnswer(dir.path() / "chosen.jpg");
  gallery.QueuePickAnswer(std::nullopt);
  auto chosen = gallery.PickImage("Select an image", "image/*");
  auto cancelled = gallery.PickImage();
  auto from_folder = gallery.PickImage();
  engine::MainThread::Drain();
  EXPECT_FALSE(chosen.IsCompleted());
  Step();
  ASSERT_TRUE(chosen.IsCompletedSuccessfully());
  EXPECT_EQ(chosen.Result(), (dir.path() / "chosen.jpg").string());
  EXPECT_EQ(cancelled.Result(), std::nullopt);
  EXPECT_EQ(from_folder.Result(), (folder / "a.png").string());
}

TEST_F(GalleryTest, PickWithNothingConfiguredIsCancelled) {
  auto pick = Open().Gallery().PickImage();
  Step();
  ASSERT_TRUE(pick.IsCompletedSuccessfully());
  EXPECT_FALSE(pick.Result().has_value());
}

TEST_F(GalleryTest, ShareSheetRecordsWhatWasShared) {
  auto& shares = Open().Shares();
  std::vector<std::string> printed;
  shares.SetListener([&](const auto& r) { printed.push_back(device::ShareSheet::Describe(r)); });
  auto photo = Photo("ARPhoto.png", "12345");
  shares.Share(photo.string(), "Check this AR picture!", "Look what I captured in AR");
  shares.Share((dir.path() / "gone.png").string(), "s", "t");
  ASSERT_EQ(shares.Records().size(), 2u);
  EXPECT_TRUE(shares.Records()[0].fileExists);
  EXPECT_EQ(shares.Records()[0].fileBytes, 5u);
  EXPECT_EQ(printed[0], "Shared " + photo.string() +
                            " (5 bytes): Check this AR picture! - Look what I captured in AR");
  EXPECT_FALSE(shares.Records()[1].fileExists);
  EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(GalleryTest, AppFoldersLiveInTheDeviceFolder) {
  device::DeviceSettings settings;
  settings.appIdentifier = "com.example.hunt";
  auto& paths = Open(settings).Paths();
  EXPECT_EQ(paths.PersistentDataPath(), (dir.path() / "data").string());
  EXPECT_EQ(paths.TemporaryCachePath(), (dir.path() / "cache").string());
  EXPECT_TRUE(fs::is_directory(paths.PersistentDataPath()));
  EXPECT_TRUE(fs::is_directory(paths.TemporaryCachePath()));
  EXPECT_EQ(paths.Identifier(), "com.example.hunt");
}

TEST_F(GalleryTest, OpenUrlIsRecordedAndHandedOnlyWithADisplay) {
  auto& quiet = Open().Urls();
  quiet.Open("https://example.com/track?id=1");
  EXPECT_EQ(quiet.Opened(), std::vector<std::string>{"https://example.com/track?id=1"});
  EXPECT_EQ(quiet.Handed(), 0);

  // The opener gets the address as one argument, whatever it holds.
  auto out = dir.path() / "opened.txt";
  auto script = dir.path() / "opener.sh";
  std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$DISPLAY\" \"$1\" > \"$0.out.tmp\"\n"
                        << "mv \"$0.out.tmp\" '" << out.string() << "'\n";
  fs::permissions(script, fs::perms::owner_all);
  device::DeviceSettings settings;
  settings.display = ":99";
  settings.urlOpener = script.string();
  auto& urls = Open(settings).Urls();
  urls.Open("file:///etc/passwd");
  urls.Open("https://x.test/a;touch${IFS}pwned&b='c'$(id)");
  EXPECT_EQ(urls.Handed(), 1);
  EXPECT_EQ(Warnings(),
            std::vector<std::string>{"Only http and https addresses are handed to the desktop"});
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return fs::exists(out); }, 5000));
  EXPECT_EQ(Read(out), ":99|https://x.test/a;touch${IFS}pwned&b='c'$(id)");
}

TEST_F(GalleryTest, AppleSignInAnswersFromTheScenarioOrCancels) {
  auto& apple = Open().AppleSignIn();
  auto nobody = apple.RequestIdentityToken("abc");
  Step();
  EXPECT_TRUE(nobody.IsCanceled()) << "no Apple account on the device";

  std::vector<std::string> asked;
  apple.SetTokenSource([&](const std::string& nonce) -> std::optional<std::string> {
    asked.push_back(nonce);
    if (nonce == "cancel-me") return std::nullopt;
    return "token-for-" + nonce;
  });
  auto token = apple.RequestIdentityToken("9f86d08");
  auto cancelled = apple.RequestIdentityToken("cancel-me");
  EXPECT_FALSE(token.IsCompleted());
  Step();
  ASSERT_TRUE(token.IsCompletedSuccessfully());
  EXPECT_EQ(token.Result(), "token-for-9f86d08");
  EXPECT_TRUE(cancelled.IsCanceled());
  EXPECT_EQ(asked, (std::vector<std::string>{"9f86d08", "cancel-me"}));

  apple.SetHold(true);
  auto held = apple.RequestIdentityToken("n1");
  auto second = apple.RequestIdentityToken("n2");
  Steps(5);
  EXPECT_EQ(apple.Pending(), (std::vector<std::string>{"n1", "n2"}));
  EXPECT_TRUE(apple.Answer("scenario-token"));
  EXPECT_TRUE(apple.Cancel());
  EXPECT_FALSE(apple.Cancel());
  EXPECT_EQ(held.Result(), "scenario-token");
  EXPECT_TRUE(second.IsCanceled());
}

}  // namespace
