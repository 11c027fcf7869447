/*
 * Exercises a file store kept in a local folder: uploads, downloads, metadata and download
 * addresses, all reached through references. The fixture uses two temporary folders, one for the
 * store and one for the device's own files, and a clock that stands still. Operations return
 * tasks, and ErrorKind drives the main thread until a task is done and turns its outcome into a
 * word to compare. The later tests cover refused names, the size cap, injected faults and what is
 * left after closing.
 */
#include "cloud/storage/storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cloud/faults.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/process_state.h"
#include "tests/support/temp_dir.h"

namespace {

using cloud::Faults;
using cloud::Storage;
namespace fs = std::filesystem;

// Waits for the task by pumping the main thread, so it must be called on that thread. "<pending>"
// means the wait ran out; otherwise the result is "<cancelled>", the kind of the error, or "<ok>".
// Callers read Result() or Exception() after this call, when the task has ended.
template <class T>
std::string ErrorKind(const engine::Task<T>& task) {
  if (!testing_support::PumpMainThreadUntil([&] { return task.IsCompleted(); })) return "<pending>";
  if (task.IsCanceled()) return "<cancelled>";
  return task.IsFaulted() ? task.Exception().Kind() : "<ok>";
}

// Reads in binary mode, so no byte is translated. A file that cannot be opened gives an empty
// string, which then differs from the expected content.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

class StorageTest : public ::testing::Test {
 protected:
  // The calling thread becomes the main thread that ErrorKind later pumps. State and queued work
  // from an earlier test are cleared before the storage is opened.
  void SetUp() override {
    engine::MainThread::SetMainThreadToCurrent();
    engine::ProcessState::ResetAll();
    engine::MainThread::Clear();
    // The clock always gives the same time, so updated_ms can be compared exactly.
    auto opened = Storage::Open({cloud_.str(), [] { return int64_t{1'798'761'600'000}; }});
    ASSERT_TRUE(opened.ok()) << opened.error().FullText();
    storage_ = std::move(opened.value());
  }
  void TearDown() override {
    // The storage goes first, while the process state and the main thread queue it may use are
    // still there.
    storage_.reset();
    engine::ProcessState::ResetAll();
    engine::MainThread::Clear();
  }

  testing_support::TempDir cloud_{"cloud"};
  testing_support::TempDir device_{"device"};
  std::unique_ptr<Storage> storage_;
};

TEST_F(StorageTest, BytesGoUpWithTheirContentTypeAndComeBackIntoALocalFile) {
  auto ref = storage_->GetReference("UserImages").Child("abc123");
  EXPECT_EQ(ref.FullPath(), "UserImages/abc123");
  EXPECT_EQ(ref.Name(), "abc123");
  // The length is given because a zero byte would otherwise end the text. Eight signature bytes, a
  // zero, six letters and the literal's own closing zero make 16.
  const std::string png("\x89PNG\r\n\x1a\n\0binary", 16);
  auto put = ref.PutBytes(Bytes(png), "image/jpeg");
  ASSERT_EQ(ErrorKind(put), "<ok>");
  EXPECT_EQ(put.Result().size_bytes, 16);
  EXPECT_EQ(put.Result().content_type, "image/jpeg");

  // A reference made from the full path must reach the same object as one made with Child.
  auto meta = storage_->GetReference("UserImages/abc123").GetMetadata();
  ASSERT_EQ(ErrorKind(meta), "<ok>");
  EXPECT_EQ(meta.Result().content_type, "image/jpeg");
  EXPECT_EQ(meta.Result().updated_ms, 1'798'761'600'000);

  auto local = device_.path() / "abc123";
  // With a longer file in place, a download that wrote over it without cutting it off would leave
  // the old ending behind.
  std::ofstream(local) << "an older download, longer than the new bytes";
  ASSERT_EQ(ErrorKind(ref.GetFile(local.string())), "<ok>");
  EXPECT_EQ(ReadFile(local), png);
  // The downloaded file must be the sole entry in the device's folder.
  for (const auto& entry : fs::directory_iterator(device_.path()))
    EXPECT_EQ(entry.path(), local) << "a temporary file was left behind";

  // A second upload replaces the first.
  ASSERT_EQ(ErrorKind(ref.PutBytes(Bytes("second"), "image/png")), "<ok>");
  // "second" is shorter than the 16 bytes before it, so leftovers in the store or in the local
  // file would show.
  ASSERT_EQ(ErrorKind(ref.GetFile(local.string())), "<ok>");
  EXPECT_EQ(ReadFile(local), "second");
}

TEST_F(StorageTest, TheDownloadAddressIsAPlainFileAddressOfTheStoredBytes) {
  auto ref = storage_->GetReference("UserImages/player one");
  ASSERT_EQ(ErrorKind(ref.PutBytes(Bytes("pixels"))), "<ok>");
  auto url = ref.GetDownloadUrl();
  ASSERT_EQ(ErrorKind(url), "<ok>");
  const auto& address = url.Result();
  ASSERT_TRUE(address.starts_with("file:///")) << address;
  EXPECT_EQ(address.find('?'), std::string::npos) << address;
  EXPECT_TRUE(address.ends_with("/storage/objects/UserImages/player%20one")) << address;
  auto path = address.substr(7);
  path.replace(path.find("%20"), 3, " ");
  EXPECT_EQ(ReadFile(path), "pixels");

  auto meta = ref.GetMetadata();
  ASSERT_EQ(ErrorKind(meta), "<ok>");
  // The upload named no content type, so this is the default.
  EXPECT_EQ(meta.Result().content_type, "application/octet-stream");
}

TEST_F(StorageTest, MissingFilesAreNotFoundAndLeaveTheLocalFileAlone) {
  auto ref = storage_->GetReference("UserImages/never-uploaded");
  auto local = device_.path() / "never-uploaded";
  // A download that emptied or created its target before looking for the object would destroy this
  // text.
  std::ofstream(local) << "kept";
  auto get = ref.GetFile(local.string());
  EXPECT_EQ(ErrorKind(get), "not-found");
  EXPECT_EQ(get.Exception().Message(),
            "No object exists at the desired reference: UserImages/never-uploaded");
  EXPECT_EQ(ReadFile(local), "kept");
  EXPECT_EQ(ErrorKind(ref.GetDownloadUrl()), "not-found");
  EXPECT_EQ(ErrorKind(ref.GetMetadata()), "not-found");
}

TEST_F(StorageTest, NamesThatCouldLeaveTheirFolderAreRefused) {
  auto root = storage_->GetReference("UserImages");
  // Bad names come from whole paths, from Child and from a reference that was never given a name.
  // The explicit lengths 11 and 3 keep the zero byte inside the name instead of ending it there. A
  // good child name does not repair a bad parent, as "..", then "x", shows.
  std::vector<cloud::StorageReference> refused = {
      storage_->GetReference(""),
      storage_->GetReference(".."),
      storage_->GetReference("../escape"),
      storage_->GetReference("UserImages/../../escape"),
      storage_->GetReference("UserImages/."),
      storage_->GetReference("/etc/passwd"),
      storage_->GetReference("UserImages//x"),
      storage_->GetReference("UserImages/"),
      storage_->GetReference("UserImages\\x"),
      storage_->GetReference(std::string_view("User\0Images", 11)),
      root.Child(".."),
      root.Child("a/b"),
      root.Child(""),
      root.Child(std::string_view("x\0y", 3)),
      storage_->GetReference("..").Child("x"),
      cloud::StorageReference(),
  };
  // Making such a reference does not fail; the refusal comes as the result of each operation.
  for (const auto& ref : refused) {
    EXPECT_EQ(ErrorKind(ref.PutBytes(Bytes("x"))), "invalid-argument") << ref.FullPath();
    EXPECT_EQ(ErrorKind(ref.GetFile((device_.path() / "out").string())), "invalid-argument")
        << ref.FullPath();
    EXPECT_EQ(ErrorKind(ref.GetDownloadUrl()), "invalid-argument") << ref.FullPath();
  }
  EXPECT_FALSE(fs::exists(device_.path() / "out"));
  // Folders may exist in the store, but no file may have been written under any of these names.
  for (const auto& entry : fs::recursive_directory_iterator(cloud_.path()))
    EXPECT_FALSE(entry.is_regular_file()) << entry.path();
}

TEST_F(StorageTest, UploadsAreCappedAtTenMebibytes) {
  auto ref = storage_->GetReference("UserImages/big");
  // One byte over the cap is refused and stores nothing; exactly 10 * 1024 * 1024 bytes, tried
  // next, go through.
  EXPECT_EQ(ErrorKind(ref.PutBytes(std::vector<uint8_t>(Storage::kMaxPutBytes + 1, 7))),
            "invalid-argument");
  EXPECT_EQ(ErrorKind(ref.GetMetadata()), "not-found");
  auto exact = ref.PutBytes(std::vector<uint8_t>(Storage::kMaxPutBytes, 7));
  ASSERT_EQ(ErrorKind(exact), "<ok>");
  EXPECT_EQ(exact.Result().size_bytes, 10 * 1024 * 1024);
}

TEST_F(StorageTest, OperationsObeyFaultsForTheirKindAndPath) {
  auto ref = storage_->GetReference("UserImages/p1");
  // The fault matches any name under UserImages and is used up by the first upload, so the same
  // upload succeeds the second time.
  Faults::FailNext("storage.put", "UserImages/*", engine::Error("unavailable", "no network"));
  auto put = ref.PutBytes(Bytes("x"));
  EXPECT_EQ(ErrorKind(put), "unavailable");
  EXPECT_EQ(put.Exception().Message(), "no network");
  EXPECT_EQ(ErrorKind(ref.GetMetadata()), "not-found");  // nothing was stored
  ASSERT_EQ(ErrorKind(ref.PutBytes(Bytes("x"))), "<ok>");

  Faults::CancelNext("storage.get", "UserImages/p1");
  EXPECT_EQ(ErrorKind(ref.GetFile((device_.path() / "p1").string())), "<cancelled>");
  EXPECT_FALSE(fs::exists(device_.path() / "p1"));

  // The fault is for p1. The request for p2 neither meets it nor uses it up and gets its ordinary
  // "not-found"; the request for p1 then fails as armed.
  Faults::FailNext("storage.url", "UserImages/p1", engine::Error("permission-denied", "no"));
  EXPECT_EQ(ErrorKind(storage_->GetReference("UserImages/p2").GetDownloadUrl()), "not-found");
  EXPECT_EQ(ErrorKind(ref.GetDownloadUrl()), "permission-denied");

  // The first request is swallowed and never completes, while the second one is answered. Waiting
  // for the second pumps the main thread, so the first had its chance to complete.
  Faults::NoSnapshotNext("storage.url", "UserImages/p1");
  auto lost = ref.GetDownloadUrl();
  EXPECT_EQ(ErrorKind(ref.GetDownloadUrl()), "<ok>");
  EXPECT_FALSE(lost.IsCompleted());
  // Four faults were armed in this test, and each has been used by now.
  EXPECT_EQ(Faults::Armed(), 0);
}

TEST_F(StorageTest, AClosedStorageAndTheDefaultInstance) {
  auto ref = storage_->GetReference("UserImages/p1");
  // The reference outlives the closing, and its operations then fail through their task.
  storage_->Close();
  EXPECT_EQ(ErrorKind(ref.PutBytes(Bytes("x"))), "unavailable");

  // Opening a storage directly, as the fixture does, does not make it the default one.
  EXPECT_EQ(Storage::DefaultInstance(), nullptr);
  ASSERT_TRUE(Storage::OpenDefault({cloud_.str(), {}}).ok());
  ASSERT_NE(Storage::DefaultInstance(), nullptr);
  EXPECT_EQ(ErrorKind(Storage::DefaultInstance()->GetReference("a/b").PutBytes(Bytes("x"))),
            "<ok>");
  // Resetting the process state also drops the default instance, which keeps it from leaking into
  // the next test.
  engine::ProcessState::ResetAll();
  EXPECT_EQ(Storage::DefaultInstance(), nullptr);
}

}  // namespace
