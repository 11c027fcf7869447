// Picture downloads from file storage and from web addresses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "cloud/storage/storage.h"
#include "engine/render/image_codec.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/game/data/database_fixture.h"
#include "tests/support/loopback_http_server.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using ::testing::StartsWith;

// Runs the routines under test, as the leaderboard's rows would.
class Host : public engine::Component {};

// A 3 x 2 picture: the bottom-left pixel red, the top-left one blue, the
// rest white.
std::vector<uint8_t> SmallPng() {
  // Four bytes a pixel make 3 * 2 * 4 = 24, and 255 throughout is opaque white. The pixel above
  // the first starts at (1 * 3 + 0) * 4 = 12. The two coloured corners let a test notice a picture
  // turned upside down.
  std::vector<uint8_t> rgba(3 * 2 * 4, 255);   // rows bottom-up
  rgba[0] = 255, rgba[1] = 0, rgba[2] = 0;     // (0, 0)
  rgba[12] = 0, rgba[13] = 0, rgba[14] = 255;  // (0, 1)
  return engine::ImageCodec::EncodePng(3, 2, rgba);
}

// Pixel (x, y), y up, as RGB bytes.
std::array<uint8_t, 3> PixelOf(const engine::Sprite& sprite, int x, int y) {
  const auto& texture = *sprite.texture();
  auto data = texture.data();
  // Rows run bottom-up with 4 bytes a pixel: (0, 1) in a picture 3 wide is at 12. x and y have to
  // lie inside the picture.
  size_t at = (static_cast<size_t>(y) * texture.width() + x) * 4;
  return {data[at], data[at + 1], data[at + 2]};
}

// Puts pictures straight into storage and looks at the two local folders, so a test can tell what
// the Database left behind. DownloadSprite, UploadToFirebase and DownloadImageAndSetSprite return
// routines, which run once started on host_.
class DatabasePicturesTest : public game_testing::DatabaseFixture {
 protected:
  void SetUp() override {
    DatabaseFixture::SetUp();
    host_ = &engine::GameObject::Create("Row").AddComponent<Host>();
  }

  void Store(const std::string& path, std::vector<uint8_t> bytes) {
    // Each object is labelled image/jpeg whatever its bytes, which lets a test store something
    // that is no picture.
    auto put = Wait(cloud::Storage::DefaultInstance()->GetReference(path).PutBytes(std::move(bytes),
                                                                                   "image/jpeg"));
    ASSERT_TRUE(put.IsCompletedSuccessfully()) << put.Exception().FullText();
  }
  static fs::path DataFolder() { return device::Device::Instance().Paths().PersistentDataPath(); }
  static fs::path CacheFolder() { return device::Device::Instance().Paths().TemporaryCachePath(); }
  static std::vector<std::string> Files(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::vector<uint8_t> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Starts a download on the host and collects what it calls back with.
  struct Delivery {
    // A null entry is a failed download; an empty list means no call has come yet.
    std::vector<std::shared_ptr<engine::Sprite>> calls;
  };
  std::shared_ptr<Delivery> Download(const std::string& folder, const std::string& file) {
    // Shared with the callback, which may run after this function has returned; both sides hold
    // the list, so it lasts as long as either needs it.
    auto delivery = std::make_shared<Delivery>();
    host_->StartCoroutine(db_->DownloadSprite(
        folder, file,
        [delivery](std::shared_ptr<engine::Sprite> s) { delivery->calls.push_back(s); }));
    return delivery;
  }

  engine::Text& StatusLabel() {
    auto& label = engine::GameObject::CreateWith<engine::RectTransform>("Status")
                      .AddComponent<engine::Text>();
    label.text = "Pick a picture";
    return label;
  }
  // Runs an upload of the picked file to "UserImages/<uid>" and records every
  // text the label shows, frame by frame, until `done` holds.
  std::vector<std::string> Upload(std::vector<uint8_t> bytes, engine::Text* label,
                                  const std::function<bool()>& done, std::string file = {}) {
    std::vector<std::string> shown;
    auto record = [&] {
      // Adds a text when it differs from the last one, so a label unchanged for many frames gives
      // one entry. With no label the list stays empty.
      if (label && (shown.empty() || shown.back() != label->text)) shown.push_back(label->text);
    };
    record();
    host_->StartCoroutine(db_->UploadToFirebase("/sdcard/picked.png", std::move(bytes), label,
                                                "UserImages", file.empty() ? uid_ : file));
    // Starting the routine may already change the label, so the text is noted again before the
    // first wait.
    record();
    WaitFor([&] {
      record();
      return done();
    });
    return shown;
  }
  cloud::StorageMetadata Stored(const std::string& path) {
    auto meta = Wait(cloud::Storage::DefaultInstance()->GetReference(path).GetMetadata());
    EXPECT_TRUE(meta.IsCompletedSuccessfully()) << meta.Exception().FullText();
    return meta.IsCompletedSuccessfully() ? meta.Result() : cloud::StorageMetadata{};
  }

  Host* host_ = nullptr;
};

TEST_F(DatabasePicturesTest, StoredPictureBecomesAWholeCentredSprite) {
  const auto png = SmallPng();
  Store("UserImages/" + uid_, png);
  auto delivery = Download("UserImages", uid_);
  ASSERT_TRUE(WaitFor([&] { return !delivery->calls.empty(); }));
  Step(3);
  ASSERT_EQ(delivery->calls.size(), 1u);
  const auto& sprite = delivery->calls[0];
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->rect().x, 0);
  EXPECT_EQ(sprite->rect().y, 0);
  EXPECT_EQ(sprite->rect().width, 3);
  EXPECT_EQ(sprite->rect().height, 2);
  EXPECT_EQ(sprite->pivot().x, 0.5f);
  EXPECT_EQ(sprite->pivot().y, 0.5f);
  // Red at the bottom and blue above it: a flipped picture would swap the two.
  EXPECT_EQ(PixelOf(*sprite, 0, 0), (std::array<uint8_t, 3>{255, 0, 0}));
  EXPECT_EQ(PixelOf(*sprite, 0, 1), (std::array<uint8_t, 3>{0, 0, 255}));

  EXPECT_EQ(Files(DataFolder()), std::vector<std::string>{uid_}) << "kept under the file name";
  // The kept file is the download byte for byte, not a picture encoded anew.
  EXPECT_EQ(Bytes(DataFolder() / uid_), png);
  EXPECT_TRUE(Files(CacheFolder()).empty()) << "no partial file left";
  EXPECT_EQ(log_.Texts(),
            std::vector<std::string>{"[Success] Sprite loaded from: UserImages/" + uid_});
}

TEST_F(DatabasePicturesTest, EveryFailedDownloadCallsBackOnceWithNone) {
  const std::string path = "UserImages/" + uid_;
  // Where the picture is kept on the device; the decode error names this file rather than the
  // storage path.
  const std::string local = (DataFolder() / uid_).string();
  struct Case {
    const char* name;
    std::string file;
    std::function<void()> arrange;
    std::string line;  // the start of the one error line
  };
  // "never uploaded" has to come first, since later cases store something under the same path and
  // leave it there. The last two names are refused as invalid-argument, a reason other than
  // not-found.
  const Case cases[] = {
      {"never uploaded", uid_, [] {}, "[Firebase] Failed to download '" + path + "': not-found"},
      {"not an image", uid_,
       [&] {
         Store(path, {'n', 'o', 't', ' ', 'p', 'n', 'g'});
       },
       "[Texture] Failed to decode image from bytes: " + local},
      {"storage fails", uid_,
       [&] {
         Store(path, SmallPng());
         cloud::Faults::FailNext("storage.get", path, engine::Error("unavailable", "down"));
       },
       "[Firebase] Failed to download '" + path + "': unavailable: down"},
      {"storage cancels", uid_, [&] { cloud::Faults::CancelNext("storage.get", path); },
       "[Firebase] Failed to download '" + path + "': cancelled: the request was cancelled"},
      {"name leaves the folder", "../../escape", [] {},
       "[Firebase] Failed to download 'UserImages/../../escape': invalid-argument"},
      {"name holds a folder", "a/b", [] {},
       "[Firebase] Failed to download 'UserImages/a/b': invalid-argument"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    log_.Clear();
    auto delivery = Download("UserImages", c.file);
    ASSERT_TRUE(WaitFor([&] { return !delivery->calls.empty(); }));
    Step(3);
    ASSERT_EQ(delivery->calls.size(), 1u);
    // Failure is reported by one call with null, so a caller waiting for the picture is not left
    // hanging.
    EXPECT_EQ(delivery->calls[0], nullptr);
    auto lines = log_.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_THAT(lines[0].text, StartsWith(c.line));
    EXPECT_TRUE(Files(CacheFolder()).empty());
    // Drops a fault the download did not use, so it cannot reach the next case.
    cloud::Faults::Clear();
  }
  // Joined to the data folder, ../../escape would land two levels up; nothing may be written
  // there.
  EXPECT_FALSE(fs::exists(DataFolder().parent_path().parent_path() / "escape"));
}

TEST_F(DatabasePicturesTest, TwoDownloadsOfOnePictureBothDeliver) {
  Store("UserImages/" + uid_, SmallPng());
  auto first = Download("UserImages", uid_);
  // Starts without waiting for the first, and both end in the same local file.
  auto second = Download("UserImages", uid_);
  ASSERT_TRUE(WaitFor([&] { return first->calls.size() == 1 && second->calls.size() == 1; }));
  ASSERT_NE(first->calls[0], nullptr);
  ASSERT_NE(second->calls[0], nullptr);
  EXPECT_NE(first->calls[0]->texture(), second->calls[0]->texture());
  EXPECT_EQ(Bytes(DataFolder() / uid_), SmallPng());
  EXPECT_TRUE(Files(CacheFolder()).empty());
}

TEST_F(DatabasePicturesTest, WebPictureBecomesASpriteTheRightWayUp) {
  const auto png = SmallPng();
  // Building the string from a range keeps the zero bytes of a PNG, where a C string would stop at
  // the first.
  testing_support::LoopbackHttpServer server(
      {{"/me.png", {200, "OK", "image/png", std::string(png.begin(), png.end())}}});
  ASSERT_TRUE(server.Listening());
  std::vector<std::shared_ptr<engine::Sprite>> calls;
  // Called directly, without host_: this method needs no component from the caller.
  db_->DownloadToSprite(server.Url("/me.png"), [&](auto sprite) { calls.push_back(sprite); });
  ASSERT_TRUE(WaitFor([&] { return !calls.empty(); }));
  Step(3);
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_NE(calls[0], nullptr);
  EXPECT_EQ(calls[0]->rect().width, 3);
  EXPECT_EQ(calls[0]->rect().height, 2);
  EXPECT_EQ(calls[0]->pivot().x, 0.5f);
  EXPECT_EQ(calls[0]->pivot().y, 0.5f);
  EXPECT_EQ(PixelOf(*calls[0], 0, 0), (std::array<uint8_t, 3>{255, 0, 0}));
  EXPECT_EQ(PixelOf(*calls[0], 0, 1), (std::array<uint8_t, 3>{0, 0, 255}));
  EXPECT_EQ(log_.Texts(), std::vector<std::string>{"Image downloaded successfully."});
}

TEST_F(DatabasePicturesTest, FailedWebPictureCallsBackOnceWithNone) {
  // A picture on this device that an address from another player's profile
  // must not reach.
  const fs::path local = DataFolder() / "private.png";
  {
    auto png = SmallPng();
    // The temporary stream closes at the end of this statement, so the file is whole before the
    // cases run. It is a valid picture: if the file address were followed, a sprite would arrive.
    std::ofstream(local, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  testing_support::LoopbackHttpServer server(
      {{"/page.html", {200, "OK", "text/html", "<html></html>"}}});
  ASSERT_TRUE(server.Listening());
  struct Case {
    std::string url;
    std::string line;
  };
  // An HTTP error, a good answer whose body is no picture, and two schemes that are refused. The
  // page comes with status 200, so it is the decoding that fails.
  const Case cases[] = {
      {server.Url("/missing.png"), "Image download failed: HTTP error 404 Not Found"},
      {server.Url("/page.html"), "Image download failed: Cannot decode the image"},
      {"file://" + local.string(), "Image download failed: Unsupported address"},
      {"ftp://example.com/a.png", "Image download failed: Unsupported address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    log_.Clear();
    std::vector<std::shared_ptr<engine::Sprite>> calls;
    host_->StartCoroutine(
        db_->DownloadImageAndSetSprite(c.url, [&](auto s) { calls.push_back(s); }));
    ASSERT_TRUE(WaitFor([&] { return !calls.empty(); }));
    Step(3);
    EXPECT_EQ(calls, std::vector<std::shared_ptr<engine::Sprite>>{nullptr});
    EXPECT_EQ(log_.Texts(LogLevel::Error), std::vector<std::string>{c.line});
  }
}

TEST_F(DatabasePicturesTest, UploadShowsItsProgressAndTheAddressAndStoresAsJpeg) {
  auto& label = StatusLabel();
  const auto png = SmallPng();
  auto shown = Upload(png, &label, [&] { return log_.ContainsSubstring("Download URL: "); });
  Step(2);
  // The starting text, Uploading..., Upload complete!, and the last one again with the address on
  // a second line.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0], "Pick a picture");
  EXPECT_EQ(shown[1], "Uploading...");
  EXPECT_EQ(shown[2], "Upload complete!");
  auto texts = log_.Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "Upload successful!");
  ASSERT_THAT(texts[1], StartsWith("Download URL: "));
  // Storage chooses the address, so it is cut from the log line and compared with what the label
  // shows.
  const std::string url = texts[1].substr(std::string("Download URL: ").size());
  EXPECT_FALSE(url.empty());
  EXPECT_EQ(label.text, "Upload complete!\n" + url);

  // The stored bytes are the picked file unchanged, labelled as JPEG.
  auto meta = Stored("UserImages/" + uid_);
  EXPECT_EQ(meta.content_type, "image/jpeg");
  EXPECT_EQ(meta.size_bytes, static_cast<int64_t>(png.size()));
  // The round trip shows that the jpeg label does not matter to the decoder: PNG bytes still give
  // a sprite.
  auto delivery = Download("UserImages", uid_);
  ASSERT_TRUE(WaitFor([&] { return !delivery->calls.empty(); }));
  ASSERT_NE(delivery->calls[0], nullptr);
  EXPECT_EQ(Bytes(DataFolder() / uid_), png);
}

TEST_F(DatabasePicturesTest, AddressJoinsWhateverTheLabelShowsByThen) {
  auto& label = StatusLabel();
  // The delay leaves frames between the end of the upload and the arrival of the address, in which
  // the label can be changed.
  cloud::Faults::DelayNext("storage.url", "UserImages/" + uid_, 5);
  Upload(SmallPng(), &label, [&] { return label.text == "Upload complete!"; });
  label.text = "Saved";
  ASSERT_TRUE(WaitFor([&] { return log_.ContainsSubstring("Download URL: "); }));
  Step(1);
  // The address is appended to the current text. Had the earlier text been remembered, Upload
  // complete! would come back over Saved.
  EXPECT_THAT(label.text, StartsWith("Saved\n"));
}

TEST_F(DatabasePicturesTest, FailedUploadShowsUploadFailed) {
  const std::string path = "UserImages/" + uid_;
  struct Case {
    const char* name;
    std::function<void()> arm;
    std::string line;
  };
  const Case cases[] = {
      {"storage fails",
       [&] {
         cloud::Faults::FailNext("storage.put", path, engine::Error("unavailable", "no network"));
       },
       "Upload failed: unavailable: no network"},
      {"storage cancels", [&] { cloud::Faults::CancelNext("storage.put", path); },
       "Upload failed: cancelled: the request was cancelled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    c.arm();
    auto& label = StatusLabel();
    auto shown = Upload(SmallPng(), &label, [&] { return label.text == "Upload failed."; });
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Pick a picture", "Uploading...", "Upload failed."}));
    EXPECT_EQ(log_.Texts(), std::vector<std::string>{c.line});
    EXPECT_TRUE(log_.Contains(LogLevel::Error, c.line));
  }
  // Without a label the upload still runs and logs.
  log_.Clear();
  // A null label is allowed; the log alone then reports the progress.
  Upload(SmallPng(), nullptr, [&] { return log_.ContainsSubstring("Download URL: "); });
  EXPECT_TRUE(log_.Contains("Upload successful!"));
}

TEST_F(DatabasePicturesTest, FailedAddressOnlyLeavesItOffTheLabel) {
  auto& label = StatusLabel();
  cloud::Faults::FailNext("storage.url", "UserImages/" + uid_,
                          engine::Error("unavailable", "down"));
  // The fault is spent once the address has been asked for; Settle then gives a late change of
  // label or log time to appear.
  Upload(SmallPng(), &label, [&] { return cloud::Faults::Armed() == 0; });
  Settle();
  EXPECT_EQ(label.text, "Upload complete!");
  // An exact list: the failed address leaves no line, not even an error, and the upload still
  // counts as successful.
  EXPECT_EQ(log_.Texts(), std::vector<std::string>{"Upload successful!"});
}

// Bytes every other player would download must be a picture of a sensible
// size, stored under the player's own name.
TEST_F(DatabasePicturesTest, UploadRefusesWhatShouldNotBeStored) {
  std::vector<uint8_t> huge = SmallPng();
  // Still begins as a valid PNG, one byte over the limit, so its size is what gets it refused.
  huge.resize(cloud::Storage::kMaxPutBytes + 1);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string file;
  };
  // An empty file here means Upload uses the player's id, so the first three fail for their bytes.
  // The last two carry a good picture and fail for the name.
  const Case cases[] = {
      {"not a picture", {'%', 'P', 'D', 'F', '-', '1', '.', '4'}, ""},
      {"empty", {}, ""},
      {"over 10 MiB", huge, ""},
      {"name leaves the folder", SmallPng(), "../profile"},
      {"name holds a folder", SmallPng(), uid_ + "/x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    // A probe: had a request been sent, it would have used up the fault and reported unavailable
    // instead of invalid-argument.
    cloud::Faults::FailNext("storage.put", "", engine::Error("unavailable", "probe"));
    auto& label = StatusLabel();
    auto shown = Upload(
        c.bytes, &label, [&] { return label.text == "Upload failed."; }, c.file);
    // Uploading... is not among the texts, so the refusal comes before the upload is announced.
    EXPECT_EQ(shown, (std::vector<std::string>{"Pick a picture", "Upload failed."}));
    auto errors = log_.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], StartsWith("Upload failed: invalid-argument: "));
    EXPECT_EQ(cloud::Faults::Armed(), 1) << "nothing was sent";
    cloud::Faults::Clear();
  }
  // Asked directly, because Stored expects the object to exist.
  auto meta =
      Wait(cloud::Storage::DefaultInstance()->GetReference("UserImages/" + uid_).GetMetadata());
  EXPECT_TRUE(meta.IsFaulted()) << "nothing is stored";
}

}  // namespace
