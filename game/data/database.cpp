/*
 * Keeps a player's progress in cloud documents and moves pictures to and from cloud storage.
 * Initialize stores the user id and starts RunCheck, which creates the progress document if needed
 * and passes on to RunLoad; that fills current_user_data_ and calls back. The public item calls
 * wrap coroutines as tasks, and their failures reach the caller through the task. AddItem changes
 * the cloud and the profile labels but not current_user_data_, while RunUpdateField copies a
 * change there once the cloud has accepted it. The component is reached through the shared
 * instance.
 */
#include "game/data/database.h"

#include <atomic>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <utility>

#include "cloud/documents/documents.h"
#include "cloud/documents/field_value.h"
#include "cloud/storage/storage.h"
#include "device/app_paths.h"
#include "device/device.h"
#include "device/web_request.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/render/image_codec.h"
#include "engine/render/texture2d.h"
#include "game/signin/user_profile_manager.h"

// Awaited tasks are named locals, never built inside the co_await
// expression: GCC 12 destroys some temporaries there twice (a capturing
// lambda, a braced aggregate), which frees a shared task state early.

namespace game {

using engine::Debug;
namespace fs = std::filesystem;

engine::Ref<Database> Database::instance;

// Describes one kind of collected item, so that CreateArray, AddItem and GetItems can serve
// cassettes, letters and lost cassettes with the same code. The coroutines keep a reference to it
// across their waits, which is why the three kinds are static constants.
struct Database::ItemKind {
  const char* field;
  const char* created_log;  // nullptr: the create logs nothing
  const char* added_log;    // nullptr: the add logs nothing
  const char* missing_log;
};

namespace {

// The two document names under a user's "userData": one holds the progress record, the other maps
// trail names to completion flags.
constexpr const char* kProgressDocument = "mainData";
constexpr const char* kTrailsDocument = "trajetsCompleted";

// Why a finished cloud request did not succeed: its error, or "cancelled".
template <class T>
engine::Error FailureOf(const engine::Task<T>& task) {
  // Valid only for a task that did not succeed, because it takes the error out of the result
  // without testing it. The text is used when the task was cancelled and carries no error of its
  // own.
  return task.ToResult("the request was cancelled").error();
}

// A user id names one document of "users": anything that would address
// another path is refused.
engine::Status CheckDocumentId(const std::string& id, const char* what) {
  // The caller's wording of what was checked goes into the message, so the same test serves user
  // ids and document ids.
  if (id.empty())
    return engine::Error(engine::ErrorKind::kInvalidArgument,
                         std::string("the ") + what + " is empty");
  // A slash would split the id into further path segments: "a/b" is refused, "ab" passes. The dot
  // names are refused because they are relative path steps.
  if (id.find('/') != std::string::npos || id == "." || id == "..")
    return engine::Error(engine::ErrorKind::kInvalidArgument,
                         std::string("the ") + what + " \"" + id + "\" is not a document name");
  return engine::Ok();
}

// Builds the path users/<uid>/userData/<name>. The id should have passed CheckDocumentId first, as
// the callers in this class do.
cloud::DocumentReference UserDataDocument(const std::string& uid, const char* name) {
  return cloud::Documents::DefaultInstance()
      .Collection("users")
      .Document(uid)
      .Collection("userData")
      .Document(name);
}

// The record of a new player. The number types matter: AddItem expects currentXP and totalPoints
// to be integers, and the item arrays use the field names of the three ItemKind constants.
cloud::Map DefaultProgress() {
  return cloud::Map{
      {"level", int32_t{1}},
      {"currentXP", int32_t{0}},
      {"totalPoints", int32_t{0}},
      {"trajetCompleted", cloud::Value(cloud::Array{})},
      {"Devuvuvs", cloud::Value(cloud::Array{})},
      {"Letters", cloud::Value(cloud::Array{})},
      {"Fragments", cloud::Value(cloud::Array{})},
      {"distanceTraveled", 0.0f},
      {"achievements", cloud::Value(cloud::Map{})},
      {"WardrobeItems", cloud::Value(cloud::Map{})},
  };
}

// A value as a log line shows it: text as it stands, numbers in plain
// invariant digits.
std::string PlainText(const cloud::Value& value) {
  switch (value.kind()) {
    case cloud::Value::Kind::Text:
      return value.AsText();
    case cloud::Value::Kind::Integer:
      return std::to_string(value.AsInteger());
    case cloud::Value::Kind::Double: {
      char buffer[64];
      // to_chars ignores the locale and writes the shortest digits that read back to the same
      // value, so 12.5 prints as "12.5" everywhere. The longest such text is far below 64
      // characters.
      auto end = std::to_chars(buffer, buffer + sizeof buffer, value.AsDouble()).ptr;
      return std::string(buffer, end);
    }
    case cloud::Value::Kind::Bool:
      return value.AsBool() ? "true" : "false";
    case cloud::Value::Kind::Null:
      return "null";
    // Arrays, maps and other kinds have no plain form and use the debug text.
    default:
      return value.DebugString();
  }
}

// Keeps the kind of the original error, so callers can still branch on it, and puts the field and
// document path in front of the message.
engine::Error FieldError(const engine::Error& error, const std::string& field,
                         const std::string& path) {
  return engine::Error(error.Kind(), "field \"" + field + "\" of " + path + ": " + error.Message());
}

// A file name of its own beside the final one, so that two downloads of
// one picture never read each other's half-written bytes.
std::string UniqueTemporaryName(const std::string& file) {
  // The counter separates downloads within this process, the random salt separates processes that
  // share a cache folder. Atomic, so concurrent calls draw different numbers.
  static std::atomic<uint64_t> counter{0};
  static const uint64_t salt = [] {
    std::random_device device;
    return (uint64_t{device()} << 32) ^ device();
  }();
  // The fixed part takes 27 characters and the final null one, which leaves 12 digits for the
  // counter. The first download of "a.png" gives "a.png.", 16 hex digits, then ".0.download".
  char suffix[40];
  std::snprintf(suffix, sizeof suffix, ".%016llx.%llu.download",
                static_cast<unsigned long long>(salt),
                static_cast<unsigned long long>(counter.fetch_add(1)));
  return file + suffix;
}

// Deletes a file when it leaves scope. In a coroutine that also covers a routine destroyed while
// it waits, since its locals are destroyed with the frame. Copying is off, so that one file has
// one owner.
class RemoveOnExit {
 public:
  explicit RemoveOnExit(fs::path path) : path_(std::move(path)) {}
  ~RemoveOnExit() {
    std::error_code ec;
    // The error code overload does not throw, and a file that is already gone, for example renamed
    // away, is no error.
    fs::remove(path_, ec);
  }
  RemoveOnExit(const RemoveOnExit&) = delete;
  RemoveOnExit& operator=(const RemoveOnExit&) = delete;

 private:
  fs::path path_;
};

bool ReadWholeFile(const fs::path& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Replaces what the vector held. An empty file gives an empty vector and still counts as read;
  // false means it could not be opened or a read failed.
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Covers the full texture with the pivot in the centre. It reads the size now, so the texture must
// already hold its final picture.
std::shared_ptr<engine::Sprite> WholeSprite(const std::shared_ptr<engine::Texture2D>& texture) {
  return engine::Sprite::Create(texture,
                                engine::Rect(0, 0, static_cast<float>(texture->width()),
                                             static_cast<float>(texture->height())),
                                engine::Vector2(0.5f, 0.5f));
}

// A decoded web picture as a texture; both keep rows bottom first.
std::shared_ptr<engine::Texture2D> TextureOf(const engine::ImageCodec::Image& image) {
  // Four bytes per pixel: a 2 by 2 picture must have 16. The cast makes the product a size_t, and
  // a mismatch gives null instead of a copy of the wrong length.
  if (image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) return nullptr;
  auto texture = engine::Texture2D::Create(image.width, image.height);
  if (!texture || texture->data().size() != image.rgba.size()) return nullptr;
  std::copy(image.rgba.begin(), image.rgba.end(), texture->data().begin());
  // Called after the copy, so that the new pixels are the ones applied.
  texture->Apply();
  return texture;
}

}  // namespace

// The field names are stored data: changing one would leave the items of existing players under
// the old name.
const Database::ItemKind Database::kCassettes{"Devuvuvs", "✅ Devuvuvs array created for user ",
                                              "Devuvuv added + points updated!",
                                              "⚠️ No Devuvuvs array found for user "};
const Database::ItemKind Database::kLetters{"Letters", "✅ Lettres array created for user ", nullptr,
                                            "⚠️ No Lettres array found for user "};
// No log text for creation, so CreateArray must test the pointer before using it.
const Database::ItemKind Database::kLostCassettes{"Fragments", nullptr,
                                                  "Devuvuv Perdu added + points updated!",
                                                  "⚠️ No Fragments array found for user "};

void Database::Awake() {
  // Registers a reset that empties instance, so that no stale reference remains when the process
  // state is reset.
  engine::ProcessState::Register("game::Database", [] { Database::instance.Reset(); });
  // A second Database, for instance from a scene loaded again, destroys its own object and leaves
  // the first in charge. The return keeps it from taking over instance.
  if (instance && instance.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

// --- The progress record ---------------------------------------------------

void Database::Initialize(const std::string& currentUserId, std::function<void()> onLoaded) {
  // Without an id nothing is started and onLoaded is not called, so a caller cannot count on the
  // callback.
  if (currentUserId.empty()) {
    Debug::LogError("Initialize failed: userId is null or empty!");
    return;
  }
  // Kept as a member because UpdateField, CheckOrCreateUserData and LoadUserData work on this user
  // without being given an id.
  userId = currentUserId;
  Debug::Log("Initializing Database for user: " + userId);
  CheckOrCreateUserData(std::move(onLoaded));
}

void Database::CheckOrCreateUserData(std::function<void()> onLoaded) {
  RunCheck(userId, std::move(onLoaded));
}

void Database::LoadUserData(std::function<void()> onLoaded) {
  RunLoad(userId, std::move(onLoaded));
}

// Finds or creates the progress document, then leaves the loading to RunLoad. The id is taken by
// value, so the coroutine keeps its own copy even if userId changes while it waits. On a failure
// it logs and ends without calling onLoaded.
engine::Async<void> Database::RunCheck(std::string uid, std::function<void()> onLoaded) {
  if (engine::Status checked = CheckDocumentId(uid, "user id"); !checked.ok()) {
    Debug::LogError("Failed to check userData: " + checked.error().FullText());
    co_return;
  }
  cloud::DocumentReference progress = UserDataDocument(uid, kProgressDocument);
  auto readRequest = progress.GetSnapshotAsync();
  auto read = co_await readRequest;
  if (!read.IsCompletedSuccessfully()) {
    Debug::LogError("Failed to check userData: " + FailureOf(read).FullText());
    co_return;
  }
  if (read.Result().Exists()) {
    Debug::Log("userData found. Loading data...");
    // Started, not awaited. RunLoad takes over the callback, so this coroutine must end here and
    // not use onLoaded again.
    RunLoad(uid, std::move(onLoaded));
    co_return;
  }
  Debug::Log("userData does not exist. Creating default data...");
  // Create-if-absent: an overwrite here could wipe an item that another
  // cycle or device added since the read.
  auto createdRequest = progress.CreateAsync(DefaultProgress());
  auto created = co_await createdRequest;
  // Someone else created the document between the read and the create. That is not a failure:
  // their record is loaded as if it had been found at once.
  if (created.IsFaulted() && created.Exception().Is(engine::ErrorKind::kAlreadyExists)) {
    Debug::Log("userData found. Loading data...");
    RunLoad(uid, std::move(onLoaded));
    co_return;
  }
  if (!created.IsCompletedSuccessfully()) {
    Debug::LogError("Failed to create userData: " + FailureOf(created).FullText());
    co_return;
  }
  Debug::Log("Default userData created. Loading data...");
  RunLoad(uid, std::move(onLoaded));
}

// Reads the progress document and replaces current_user_data_. If the document is missing it goes
// back to RunCheck, which creates it and calls here again.
engine::Async<void> Database::RunLoad(std::string uid, std::function<void()> onLoaded) {
  if (engine::Status checked = CheckDocumentId(uid, "user id"); !checked.ok()) {
    Debug::LogError("Failed to load userData: " + checked.error().FullText());
    co_return;
  }
  auto readRequest = UserDataDocument(uid, kProgressDocument).GetSnapshotAsync();
  auto read = co_await readRequest;
  if (!read.IsCompletedSuccessfully()) {
    Debug::LogError("Failed to load userData: " + FailureOf(read).FullText());
    co_return;
  }
  // A reference into the named local read, which keeps the snapshot alive until the coroutine
  // ends.
  const cloud::DocumentSnapshot& snapshot = read.Result();
  if (!snapshot.Exists()) {
    Debug::LogWarning("UserData not found — creating default...");
    RunCheck(uid, std::move(onLoaded));
    co_return;
  }
  // Parsed into a separate result first, so a record that cannot be parsed leaves the data loaded
  // earlier unchanged.
  engine::Result<UserData> loaded = UserData::FromDocument(snapshot);
  if (!loaded.ok()) {
    Debug::LogError("Error parsing user data: " + loaded.error().FullText());
    co_return;
  }
  // Set before the callback runs, so that onLoaded can already use the new data.
  current_user_data_ = std::move(loaded).value();
  Debug::Log("✅ UserData loaded successfully!");
  if (onLoaded) onLoaded();
}

// --- Collected items and trail completion ----------------------------------

engine::Task<void> Database::CreateDevuvuvsArray(std::string userId) {
  // AsTask turns the coroutine's status into a task, and a failed status becomes the failure of
  // that task. The other wrappers below work the same way.
  return CreateArray(kCassettes, std::move(userId)).AsTask();
}
engine::Task<void> Database::CreateLettresArray(std::string userId) {
  return CreateArray(kLetters, std::move(userId)).AsTask();
}
engine::Task<void> Database::CreateDevuvuvsPerduArray(std::string userId) {
  return CreateArray(kLostCassettes, std::move(userId)).AsTask();
}

engine::Task<void> Database::AddDevuvuvs(std::string userId, int32_t devuvuvValue,
                                         int32_t pointsToAdd, int32_t xpToAdd) {
  return AddItem(kCassettes, std::move(userId), devuvuvValue, pointsToAdd, xpToAdd).AsTask();
}
engine::Task<void> Database::AddLettres(std::string userId, int32_t lettreValue,
                                        int32_t pointsToAdd, int32_t xpToAdd) {
  return AddItem(kLetters, std::move(userId), lettreValue, pointsToAdd, xpToAdd).AsTask();
}
engine::Task<void> Database::AddDevuvuvPerdu(std::string userId, int32_t devuvuvValue,
                                             int32_t pointsToAdd, int32_t xpToAdd) {
  return AddItem(kLostCassettes, std::move(userId), devuvuvValue, pointsToAdd, xpToAdd).AsTask();
}

engine::Task<std::vector<int32_t>> Database::GetDevuvuvs(std::string userId) {
  return GetItems(kCassettes, std::move(userId)).AsTask();
}
engine::Task<std::vector<int32_t>> Database::GetLettres(std::string userId) {
  return GetItems(kLetters, std::move(userId)).AsTask();
}
engine::Task<std::vector<int32_t>> Database::GetDevuvuvPerdu(std::string userId) {
  return GetItems(kLostCassettes, std::move(userId)).AsTask();
}

engine::Task<std::optional<cloud::Map>> Database::GetTrajetsCompleted(std::string userId) {
  return ReadTrajetsCompleted(std::move(userId)).AsTask();
}

engine::Task<void> Database::CreateTrajetsCompleted(std::string userId) {
  // Overwrites instead of merging, so the document is an empty map afterwards and completions
  // recorded before are gone. It also makes GetTrajetsCompleted answer an empty map instead of
  // none.
  return WriteUserData(std::move(userId), kTrailsDocument, cloud::Map{}, false, {}).AsTask();
}

engine::Task<void> Database::AddTrajetCompleted(std::string userId, std::string trajetName,
                                                bool value) {
  // Merges one entry, keyed by the trail's name, so that the other trails keep their flags. Unlike
  // the progress writes it passes no log text.
  return WriteUserData(std::move(userId), kTrailsDocument,
                       cloud::Map{{std::move(trajetName), value}}, true, {})
      .AsTask();
}

// Sets the kind's field to an empty array. The merge keeps the rest of the progress document, such
// as level and points.
engine::Async<engine::Status> Database::CreateArray(const ItemKind& kind, std::string userId) {
  // Built before userId is moved into the call below. The test is needed because a kind may have
  // no text, and a null pointer must not be added to a string.
  std::string log = kind.created_log ? kind.created_log + userId : std::string();
  return WriteUserData(std::move(userId), kProgressDocument,
                       cloud::Map{{kind.field, cloud::Value(cloud::Array{})}}, true,
                       std::move(log));
}

// The shared write behind array creation and the trails document. It returns the failure without
// logging it, so reporting is up to the caller; an empty successLog means a silent success.
engine::Async<engine::Status> Database::WriteUserData(std::string uid, const char* document,
                                                      cloud::Map data, bool merge,
                                                      std::string successLog) {
  if (engine::Status checked = CheckDocumentId(uid, "user id"); !checked.ok()) co_return checked;
  auto writtenRequest = UserDataDocument(uid, document)
                            .SetAsync(std::move(data), merge ? cloud::SetOptions::MergeAll()
                                                             : cloud::SetOptions::Overwrite());
  auto written = co_await writtenRequest;
  if (!written.IsCompletedSuccessfully()) co_return FailureOf(written);
  if (!successLog.empty()) Debug::Log(successLog);
  co_return engine::Ok();
}

// Stores one collected item and its rewards, then refreshes the profile labels. For id 7 with 50
// points and 20 XP, an array [3] becomes [3, 7], currentXP goes from 100 to 120 and totalPoints
// from 300 to 350. current_user_data_ is not changed here, so a caller that needs it fresh has to
// load again.
engine::Async<engine::Status> Database::AddItem(const ItemKind& kind, std::string uid, int32_t id,
                                                int32_t pointsToAdd, int32_t xpToAdd) {
  if (engine::Status checked = CheckDocumentId(uid, "user id"); !checked.ok()) co_return checked;
  cloud::DocumentReference progress = UserDataDocument(uid, kProgressDocument);
  // One update, so overlapping adds never lose an increment.
  cloud::Map changes{
      {kind.field, cloud::FieldValue::ArrayUnion(cloud::Array{id})},
      {"currentXP", cloud::FieldValue::Increment(static_cast<int64_t>(xpToAdd))},
      {"totalPoints", cloud::FieldValue::Increment(static_cast<int64_t>(pointsToAdd))},
  };
  auto updatedRequest = progress.UpdateAsync(std::move(changes));
  auto updated = co_await updatedRequest;
  // Nothing was stored, so the labels stay as they were and the caller gets the error.
  if (!updated.IsCompletedSuccessfully()) co_return FailureOf(updated);
  // The increments are added up in the cloud, so the new totals are unknown here until the
  // document is read again.
  auto readRequest = progress.GetSnapshotAsync();
  auto read = co_await readRequest;
  if (!read.IsCompletedSuccessfully()) {
    // The item is stored; the caller rebuilds from the cloud anyway.
    Debug::LogWarning("Item added, but the progress could not be read back: " +
                      FailureOf(read).FullText());
  } else if (const cloud::DocumentSnapshot& snapshot = read.Result(); snapshot.Exists()) {
    // Either pointer may be null when the field is absent; the labels then show 0. A field of
    // another type is reported instead, and the labels keep their old text.
    const cloud::Value* xp = snapshot.Find("currentXP");
    const cloud::Value* points = snapshot.Find("totalPoints");
    if ((xp && !xp->IsInteger()) || (points && !points->IsInteger())) {
      Debug::LogWarning("Item added, but the progress could not be read back: " +
                        engine::Error(engine::ErrorKind::kInvalidArgument,
                                      "\"currentXP\" and \"totalPoints\" of " + snapshot.Path() +
                                          " must be integers")
                            .FullText());
    } else {
      WriteProfileLabels(xp ? xp->AsInteger() : 0, points ? points->AsInteger() : 0);
    }
  }
  // Reached even when reading back failed, because the item itself is stored by then. For the same
  // reason the result is Ok.
  if (kind.added_log) Debug::Log(kind.added_log);
  co_return engine::Ok();
}

// Writes the totals to the profile screen if there is one. Without a UserProfileManager, as when
// the screen is not present, it does nothing.
void Database::WriteProfileLabels(int64_t xp, int64_t points) {
  UserProfileManager* profile = UserProfileManager::Instance.get();
  if (!profile) return;
  // Each label is tested on its own, so a missing one is logged by name and the others are still
  // written.
  auto write = [](const engine::Ref<engine::Text>& label, const char* name, std::string text) {
    if (label)
      label->text = std::move(text);
    else
      Debug::LogWarning(std::string("The profile screen has no ") + name + " label.");
  };
  // Shared by two labels: 350 gives "350 points". The XP label shows the bare number.
  const std::string pointsText = std::to_string(points) + " points";
  write(profile->Level_XP, "Level_XP", std::to_string(xp));
  write(profile->TotalPoints, "TotalPoints", pointsText);
  write(profile->WalletPoints, "WalletPoints", pointsText);
}

// Reads the ids collected for one kind. It goes to the cloud on each call and does not look at
// current_user_data_.
engine::Async<engine::Result<std::vector<int32_t>>> Database::GetItems(const ItemKind& kind,
                                                                       std::string uid) {
  if (engine::Status checked = CheckDocumentId(uid, "user id"); !checked.ok())
    co_return checked.error();
  auto readRequest = UserDataDocument(uid, kProgressDocument).GetSnapshotAsync();
  auto read = co_await readRequest;
  if (!read.IsCompletedSuccessfully()) co_return FailureOf(read);
  const cloud::DocumentSnapshot& snapshot = read.Result();
  const cloud::Value* stored = snapshot.Find(kind.field);
  // A missing field means nothing collected yet, so the answer is an empty list and a log line,
  // not an error.
  if (!stored) {
    Debug::Log(kind.missing_log + uid);
    co_return std::vector<int32_t>();
  }
  auto array = stored->Read<cloud::Array>();
  if (!array.ok()) co_return FieldError(array.error(), kind.field, snapshot.Path());
  std::vector<int32_t> ids;
  // One element that is not a 32-bit integer fails the whole read. Skipping it would give a list
  // that looks complete but is not.
  for (const cloud::Value& element : *array) {
    auto id = element.Read<int32_t>();
    if (!id.ok()) co_return FieldError(id.error(), kind.field, snapshot.Path());
    ids.push_back(*id);
  }
  co_return ids;
}

engine::Async<engine::Result<std::optional<cloud::Map>>> Database::ReadTrajetsCompleted(
    std::string uid) {
  if (engine::Status checked = CheckDocumentId(uid, "user id"); !checked.ok())
    co_return checked.error();
  auto readRequest = UserDataDocument(uid, kTrailsDocument).GetSnapshotAsync();
  auto read = co_await readRequest;
  if (!read.IsCompletedSuccessfully()) co_return FailureOf(read);
  // An absent document answers an empty optional, which callers can tell apart from a document
  // that exists without any trail in it.
  if (!read.Result().Exists()) co_return std::optional<cloud::Map>();
  co_return std::optional<cloud::Map>(read.Result().Fields());
}

// --- Single fields ---------------------------------------------------------

void Database::UpdateAttributeFirebase(std::string collection, std::string document,
                                       std::string field, std::string newValue,
                                       std::function<void(bool, std::string)> callback) {
  RunUpdateAttribute(std::move(collection), std::move(document), std::move(field),
                     std::move(newValue), std::move(callback));
}

// Updates one field of a document in a collection given by the caller and reports through the
// callback. The new value is stored as text, whatever the field held before.
engine::Async<void> Database::RunUpdateAttribute(std::string collection, std::string document,
                                                 std::string field, std::string newValue,
                                                 std::function<void(bool, std::string)> callback) {
  // Carries the outcome through the function: a refused id skips the request, a failed request
  // replaces the status, and both end in the same log and callback at the bottom.
  engine::Status updated = CheckDocumentId(document, "document id");
  if (updated.ok()) {
    cloud::Map change{{field, std::move(newValue)}};
    auto updatedRequest = cloud::Documents::DefaultInstance()
                              .Collection(collection)
                              .Document(document)
                              .UpdateAsync(std::move(change));
    auto answer = co_await updatedRequest;
    if (answer.IsCompletedSuccessfully()) {
      // The success path returns here, so the callback runs once, either with true or below with
      // false.
      if (callback) callback(true, {});
      co_return;
    }
    updated = FailureOf(answer);
  }
  Debug::LogError("Firestore update failed: " + updated.error().FullText());
  // The callback gets the short message, while the log line above has the full text.
  if (callback) callback(false, updated.Message());
}

// Answers none for a refused id, a failed read, a missing document or a missing field. Each case
// is logged with its own text, since the caller cannot tell them apart from the result.
engine::Async<std::optional<Database::StoredField>> Database::ReadAttribute(std::string collection,
                                                                            std::string document,
                                                                            std::string field) {
  if (engine::Status checked = CheckDocumentId(document, "document id"); !checked.ok()) {
    Debug::LogError("Failed to get field value: " + checked.error().FullText());
    co_return std::nullopt;
  }
  auto readRequest = cloud::Documents::DefaultInstance()
                         .Collection(collection)
                         .Document(document)
                         .GetSnapshotAsync();
  auto read = co_await readRequest;
  if (!read.IsCompletedSuccessfully()) {
    Debug::LogError("Failed to get field value: " + FailureOf(read).FullText());
    co_return std::nullopt;
  }
  const cloud::DocumentSnapshot& snapshot = read.Result();
  if (!snapshot.Exists()) {
    Debug::LogWarning("Document does not exist: " + document);
    co_return std::nullopt;
  }
  const cloud::Value* stored = snapshot.Find(field);
  if (!stored) {
    Debug::LogWarning("Field not found: " + field);
    co_return std::nullopt;
  }
  // Copies the value and the path out, because the snapshot is destroyed with this coroutine. The
  // path is kept for the message LogAttribute may have to write.
  co_return StoredField{*stored, snapshot.Path()};
}

// Logs the end of a field read: the loaded value if converting it succeeded, otherwise the error
// with the field and its document.
void Database::LogAttribute(const std::string& field, const StoredField& stored,
                            const engine::Status& converted) {
  if (!converted.ok())
    Debug::LogError("Failed to get field value: " +
                    FieldError(converted.error(), field, stored.path).FullText());
  else
    Debug::Log("Firestore field loaded: " + field + " = " + PlainText(stored.value));
}

void Database::UpdateField(std::string fieldName, cloud::Value value) {
  // Before Initialize has set a user there is no document to write to, so the call is dropped
  // without a log line.
  if (userId.empty()) return;
  RunUpdateField(userId, std::move(fieldName), std::move(value));
}

// Writes one progress field to the cloud first and to current_user_data_ second, so the local copy
// never runs ahead of a write that failed.
engine::Async<void> Database::RunUpdateField(std::string uid, std::string fieldName,
                                             cloud::Value value) {
  engine::Status updated = CheckDocumentId(uid, "user id");
  if (updated.ok()) {
    // Copies the name and the value, since both are used again after the wait, for the log line
    // and for SetField.
    cloud::Map change{{fieldName, value}};
    auto updatedRequest = UserDataDocument(uid, kProgressDocument).UpdateAsync(std::move(change));
    auto answer = co_await updatedRequest;
    if (answer.IsCompletedSuccessfully()) {
      Debug::Log(fieldName + " updated to " + PlainText(value));
      // The cloud may accept a change before any record was loaded. There is nothing to copy into
      // then, and a later load will bring the value.
      if (!current_user_data_) co_return;
      // The cloud write has already succeeded, so a field the local record cannot take is logged
      // and nothing is undone.
      if (auto copied = current_user_data_->SetField(fieldName, value); !copied.ok())
        Debug::LogError("Cannot copy " + fieldName +
                        " into the user data: " + copied.error().FullText());
      co_return;
    }
    updated = FailureOf(answer);
  }
  Debug::LogError("Failed to update field: " + updated.error().FullText());
}

engine::Task<std::optional<std::string>> Database::GetUsernameAsync(std::string userId) {
  // Never fails: every failure is logged and answers none, even a read
  // dropped with this component.
  return GetUsername(std::move(userId)).AsTask(std::nullopt);
}

// Reads "username" from the user's own document, users/<uid>, not from the progress record below
// it.
engine::Async<std::optional<std::string>> Database::GetUsername(std::string uid) {
  if (uid.empty()) {
    Debug::LogError("❌ User ID is null or empty. Cannot fetch username.");
    co_return std::nullopt;
  }
  // Starts as the result of the id check and is replaced by a failed read or a value of the wrong
  // kind, so these three cases share one log line at the end. A missing document or field returns
  // earlier with a warning.
  engine::Status failure = CheckDocumentId(uid, "user id");
  if (failure.ok()) {
    auto readRequest =
        cloud::Documents::DefaultInstance().Collection("users").Document(uid).GetSnapshotAsync();
    auto read = co_await readRequest;
    if (read.IsCompletedSuccessfully()) {
      const cloud::DocumentSnapshot& snapshot = read.Result();
      if (!snapshot.Exists()) {
        Debug::LogWarning("⚠️ No document found for this user ID.");
        co_return std::nullopt;
      }
      const cloud::Value* name = snapshot.Find("username");
      if (!name) {
        Debug::LogWarning("⚠️ Field 'username' not found in Firestore document.");
        co_return std::nullopt;
      }
      if (name->IsText()) {
        Debug::Log("✅ Username loaded: " + name->AsText());
        co_return name->AsText();
      }
      // A username that is not text counts as an error and is not converted, and the message names
      // the kind that was found.
      failure = engine::Error(engine::ErrorKind::kInvalidArgument,
                              "field \"username\" of " + snapshot.Path() + " holds " +
                                  std::string(cloud::Value::KindName(name->kind())) + ", not text");
    } else {
      failure = FailureOf(read);
    }
  }
  Debug::LogError("❌ Error getting username: " + failure.error().FullText());
  co_return std::nullopt;
}

// --- Pictures --------------------------------------------------------------

engine::Routine Database::UploadToFirebase(std::string path, std::vector<uint8_t> fileData,
                                           engine::Ref<engine::Text> statusText,
                                           std::string FolderName, std::string FileName) {
  (void)path;
  // Captures statusText by reference, which holds across the wait because the parameter lives in
  // the coroutine's frame. The label is tested at each use, as it may be gone by the time the
  // upload ends.
  auto show = [&statusText](std::string text) {
    if (statusText) statusText->text = std::move(text);
  };
  auto fail = [&show](const engine::Error& error) {
    Debug::LogError("Upload failed: " + error.FullText());
    show("Upload failed.");
  };
  // Every other player may download this file: only a real picture of a
  // sensible size is stored, and only under the player's own name.
  if (!device::AppPaths::IsPlainName(FileName)) {
    fail(engine::Error(engine::ErrorKind::kInvalidArgument,
                       "\"" + FileName + "\" is not a plain file name"));
    co_return;
  }
  // Tested before the decoding below, so that an oversized picture is turned away without the cost
  // of decoding it.
  if (fileData.size() > cloud::Storage::kMaxPutBytes) {
    fail(engine::Error(engine::ErrorKind::kInvalidArgument,
                       "the picture has " + std::to_string(fileData.size()) +
                           " bytes; at most 10 MiB are stored"));
    co_return;
  }
  // The decoded picture is thrown away; the attempt only proves that the bytes are an image. The
  // bytes themselves are uploaded unchanged.
  if (!engine::ImageCodec::Decode(fileData).ok()) {
    fail(engine::Error(engine::ErrorKind::kInvalidArgument,
                       "the bytes are not a PNG or JPEG picture"));
    co_return;
  }
  cloud::Storage* storage = cloud::Storage::DefaultInstance();
  if (!storage) {
    fail(engine::Error(engine::ErrorKind::kUnavailable, "file storage is not open"));
    co_return;
  }
  cloud::StorageReference reference = storage->GetReference(FolderName + "/" + FileName);
  // fileData is moved into the request, so no code after this line may use it.
  engine::Task<cloud::StorageMetadata> upload =
      reference.PutBytes(std::move(fileData), "image/jpeg");
  // The request has already been handed over at this point; the text is shown before the wait, so
  // the player sees it while the upload runs.
  show("Uploading...");
  co_await upload;
  if (!upload.IsCompletedSuccessfully()) {
    fail(FailureOf(upload));
    co_return;
  }
  Debug::Log("Upload successful!");
  show("Upload complete!");
  // The routine does not wait for the address, so this may run after its frame is gone. That is
  // why statusText is captured by value here and not by reference as in show. If the address
  // cannot be had, nothing is shown, since the upload itself has succeeded.
  reference.GetDownloadUrl().ContinueWithOnMainThread(
      [statusText](const engine::Task<std::string>& url) {
        if (!url.IsCompletedSuccessfully()) return;
        Debug::Log("Download URL: " + url.Result());
        if (statusText) statusText->text += "\n" + url.Result();
      });
}

// Fetches a stored picture into a cache file, keeps a copy in the player's data folder and
// delivers a sprite. Unless the routine is destroyed early, onLoaded is called once, with null on
// a failure.
engine::Routine Database::DownloadSprite(std::string folder, std::string file,
                                         SpriteCallback onLoaded) {
  const std::string storagePath = folder + "/" + file;
  auto deliver = [&onLoaded](std::shared_ptr<engine::Sprite> sprite) {
    if (onLoaded) onLoaded(std::move(sprite));
  };
  // Logs and delivers null in one step, so a caller waiting for the picture also hears about the
  // failure. The co_return after each use is what prevents a second call.
  auto refuse = [&](const engine::Error& error) {
    Debug::LogError("[Firebase] Failed to download '" + storagePath + "': " + error.FullText());
    deliver(nullptr);
  };
  // The name comes from other players' data: it must stay in the folder.
  if (!device::AppPaths::IsPlainName(file)) {
    refuse(engine::Error(engine::ErrorKind::kInvalidArgument,
                         "\"" + file + "\" is not a plain file name"));
    co_return;
  }
  cloud::Storage* storage = cloud::Storage::DefaultInstance();
  if (!storage) {
    refuse(engine::Error(engine::ErrorKind::kUnavailable, "file storage is not open"));
    co_return;
  }
  device::AppPaths& paths = device::Device::Instance().Paths();
  const fs::path localPath = fs::path(paths.PersistentDataPath()) / file;
  // In the cache, so a download cut short never leaves litter beside the
  // player's files.
  const fs::path partPath = fs::path(paths.TemporaryCachePath()) / UniqueTemporaryName(file);
  // Declared before the request, so it is destroyed after it, and the file is removed once the
  // request object is gone. After a successful rename there is nothing left to remove.
  RemoveOnExit cleanup(partPath);

  auto gotRequest = storage->GetReference(storagePath).GetFile(partPath.string());
  auto got = co_await gotRequest;
  if (!got.IsCompletedSuccessfully()) {
    refuse(FailureOf(got));
    co_return;
  }
  std::error_code ec;
  std::vector<uint8_t> bytes;
  // Reads the bytes before the rename, because the file is no longer under partPath afterwards.
  if (!fs::is_regular_file(partPath, ec) || !ReadWholeFile(partPath, bytes)) {
    Debug::LogError("[File] Download succeeded but file not found at path: " + localPath.string());
    deliver(nullptr);
    co_return;
  }
  fs::rename(partPath, localPath, ec);
  // Keeping the file is optional: the bytes are in memory, so a failed rename is a warning and the
  // sprite is still made.
  if (ec)
    Debug::LogWarning("[File] Could not keep the downloaded picture at " + localPath.string() +
                      ": " + ec.message());

  // The 2 by 2 size is a starting value for the texture object, and LoadImage fills it from the
  // bytes. WholeSprite comes after it because it measures the texture.
  auto texture = engine::Texture2D::Create(2, 2);
  if (!texture || !texture->LoadImage(bytes)) {
    Debug::LogError("[Texture] Failed to decode image from bytes: " + localPath.string());
    deliver(nullptr);
    co_return;
  }
  deliver(WholeSprite(texture));
  Debug::Log("[Success] Sprite loaded from: " + storagePath);
}

// Starts the download as a coroutine of this component and returns at once; the sprite arrives
// through the callback.
void Database::DownloadToSprite(std::string url, SpriteCallback onDownloaded) {
  StartCoroutine(DownloadImageAndSetSprite(std::move(url), std::move(onDownloaded)));
}

engine::Routine Database::DownloadImageAndSetSprite(std::string url, SpriteCallback onDownloaded) {
  device::WebRequestOptions options;
  options.allowFiles = false;  // addresses come from other players' profiles
  // Destroying the request with the routine's frame cancels it.
  device::WebRequest request = device::WebRequest::GetTexture(url, options);
  engine::Task<device::WebResponse> finished = request.Completion();
  // Waits for the end, good or bad. The outcome is read from the request below, not from the wait.
  co_await finished;

  std::string error;
  std::shared_ptr<engine::Texture2D> texture;
  // The order matters: the response is looked at only if the request completed, and the image only
  // if the response succeeded. The last branch also fills texture, which stays null when the pixel
  // data does not fit the stated size.
  if (!request.Completion().IsCompletedSuccessfully()) {
    error = "Request cancelled";
  } else if (!request.Response().Succeeded()) {
    error = request.Response().result.Message();
  } else if (!(texture = TextureOf(request.Response().image))) {
    error = "Cannot decode the image";
  }
  // Released after TextureOf has copied the pixels, since the image belongs to the response. Both
  // error texts were copied by then too.
  request.Release();
  if (!error.empty()) {
    Debug::LogError("Image download failed: " + error);
    // The callback gets null on a failure, so a caller can put up a default picture.
    if (onDownloaded) onDownloaded(nullptr);
    co_return;
  }
  auto sprite = WholeSprite(texture);
  Debug::Log("Image downloaded successfully.");
  if (onDownloaded) onDownloaded(std::move(sprite));
}

}  // namespace game
