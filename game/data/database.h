// Database: the persistent gateway to the player's cloud data. It makes sure
// the progress document ("users/{uid}/userData/mainData") exists and loads it
// into CurrentUserData, records collected items and completed trails, reads
// and writes single fields, and moves pictures between the device and file
// storage. The first copy becomes `instance` and survives scene changes;
// later copies destroy their own object.
//
// Every continuation runs on the main thread. Operations that return a task
// complete it with the cloud's error when a step fails; the reads of single
// fields always complete with a value. Outside input (user ids, file names,
// web addresses) never reaches a path or a folder it could escape.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "cloud/documents/document_reference.h"
#include "cloud/documents/value.h"
#include "engine/core/async.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "engine/render/sprite.h"
#include "engine/ui/text.h"
#include "game/data/user_data.h"

namespace game {

class Database : public engine::Component {
 public:
  using SpriteCallback = std::function<void(std::shared_ptr<engine::Sprite>)>;

  // The one live copy.
  static engine::Ref<Database> instance;

  // The user of the last Initialize; UpdateField writes to their progress.
  std::string userId;

  // The record of the last successful load; none before it.
  const std::optional<UserData>& CurrentUserData() const { return current_user_data_; }
  void SetCurrentUserData(std::optional<UserData> data) { current_user_data_ = std::move(data); }

  void Awake() override;

  // --- The progress record -------------------------------------------------

  // Starts a check-and-load cycle for the user and returns at once.
  // onLoaded runs once, on the main thread, after the progress document
  // exists and has been read into CurrentUserData; never when a step fails.
  void Initialize(const std::string& currentUserId, std::function<void()> onLoaded = {});
  // The cycle's two steps; each may start the other.
  void CheckOrCreateUserData(std::function<void()> onLoaded);
  void LoadUserData(std::function<void()> onLoaded);

  // --- Collected items and trail completion --------------------------------
  // Each addresses the given user's documents, not `userId`.

  // Sets the kind's array to empty (a merge: other fields stay).
  engine::Task<void> CreateDevuvuvsArray(std::string userId);
  engine::Task<void> CreateLettresArray(std::string userId);
  engine::Task<void> CreateDevuvuvsPerduArray(std::string userId);

  // One update: the id joins the kind's array (once), experience and points
  // grow by the amounts. Fails on a missing progress document. Then reads the
  // totals back into the profile screen's labels; a failed read-back is only
  // a warning, since the item is stored.
  engine::Task<void> AddDevuvuvs(std::string userId, int32_t devuvuvValue, int32_t pointsToAdd,
                                 int32_t xpToAdd);
  engine::Task<void> AddLettres(std::string userId, int32_t lettreValue, int32_t pointsToAdd,
                                int32_t xpToAdd);
  engine::Task<void> AddDevuvuvPerdu(std::string userId, int32_t devuvuvValue, int32_t pointsToAdd,
                                     int32_t xpToAdd);

  // The owned ids in stored order; empty (and logged) when the document or
  // the field is missing.
  engine::Task<std::vector<int32_t>> GetDevuvuvs(std::string userId);
  engine::Task<std::vector<int32_t>> GetLettres(std::string userId);
  engine::Task<std::vector<int32_t>> GetDevuvuvPerdu(std::string userId);

  // The trail-completion document whole; none when it does not exist.
  engine::Task<std::optional<cloud::Map>> GetTrajetsCompleted(std::string userId);
  // Writes the trail-completion document whole, with no fields.
  engine::Task<void> CreateTrajetsCompleted(std::string userId);
  // Merges one trail's flag in; a missing document is created.
  engine::Task<void> AddTrajetCompleted(std::string userId, std::string trajetName, bool value);

  // --- Single fields --------------------------------------------------------

  // Updates one text field of an existing document; callback(success, the
  // error's message) runs once on the main thread when given.
  void UpdateAttributeFirebase(std::string collection, std::string document, std::string field,
                               std::string newValue,
                               std::function<void(bool, std::string)> callback = {});

  // One field converted to T, or T's default when the document or field is
  // missing, the read fails or the value does not convert. Use
  // std::optional<std::string> for text that may be none. Never fails.
  template <class T>
  engine::Task<T> LoadAttributeFirebaseAsync(std::string collection, std::string document,
                                             std::string field);

  // Updates one field of `userId`'s progress document and mirrors it into
  // CurrentUserData when UserData has a field of that name and the value
  // fits its type. Reports only to the log.
  void UpdateField(std::string fieldName, cloud::Value value);

  // The profile's "username", or none. Never fails.
  engine::Task<std::optional<std::string>> GetUsernameAsync(std::string userId);

  // --- Pictures -------------------------------------------------------------

  // Stores the picture at FolderName/FileName as "image/jpeg" and shows the
  // progress on statusText (may be empty). Bytes that are not a PNG or JPEG
  // image, or over 10 MiB, and a file name that is not a plain name, are
  // refused. `path` is not used.
  engine::Routine UploadToFirebase(std::string path, std::vector<uint8_t> fileData,
                                   engine::Ref<engine::Text> statusText, std::string FolderName,
                                   std::string FileName);
  // Downloads folder/file into the persistent data folder under `file` and
  // makes a sprite of it; onLoaded gets the sprite or none, exactly once,
  // before the routine ends. A file name that could leave the folder is
  // refused.
  engine::Routine DownloadSprite(std::string folder, std::string file, SpriteCallback onLoaded);
  // Runs DownloadImageAndSetSprite on this component.
  void DownloadToSprite(std::string url, SpriteCallback onDownloaded);
  // Fetches an http or https picture into a sprite; onDownloaded gets the
  // sprite or none, once.
  engine::Routine DownloadImageAndSetSprite(std::string url, SpriteCallback onDownloaded);

 private:
  struct ItemKind;
  // One field as a read found it, with the document it came from.
  struct StoredField {
    cloud::Value value;
    std::string path;
  };

  static const ItemKind kCassettes;
  static const ItemKind kLetters;
  static const ItemKind kLostCassettes;

  // A cycle keeps the user it started with.
  engine::Async<void> RunCheck(std::string uid, std::function<void()> onLoaded);
  engine::Async<void> RunLoad(std::string uid, std::function<void()> onLoaded);

  // The operations behind the public tasks, one coroutine each.
  engine::Async<engine::Status> CreateArray(const ItemKind& kind, std::string userId);
  engine::Async<engine::Status> AddItem(const ItemKind& kind, std::string userId, int32_t id,
                                        int32_t pointsToAdd, int32_t xpToAdd);
  engine::Async<engine::Result<std::vector<int32_t>>> GetItems(const ItemKind& kind,
                                                               std::string userId);
  engine::Async<engine::Result<std::optional<cloud::Map>>> ReadTrajetsCompleted(std::string userId);
  // Writes one of the user's "userData" documents, whole or merged, and logs
  // successLog (when not empty) once it is stored.
  engine::Async<engine::Status> WriteUserData(std::string uid, const char* document,
                                              cloud::Map data, bool merge, std::string successLog);
  // The totals after an add, on the profile screen's labels when it has one.
  void WriteProfileLabels(int64_t xp, int64_t points);
  engine::Async<void> RunUpdateAttribute(std::string collection, std::string document,
                                         std::string field, std::string newValue,
                                         std::function<void(bool, std::string)> callback);
  // The stored field, or none (logged) when the document or the field is
  // missing or the read fails.
  engine::Async<std::optional<StoredField>> ReadAttribute(std::string collection,
                                                          std::string document, std::string field);
  // The field converted to T, or T's default; the outcome is logged.
  template <class T>
  engine::Async<T> LoadAttribute(std::string collection, std::string document, std::string field);
  static void LogAttribute(const std::string& field, const StoredField& stored,
                           const engine::Status& converted);
  engine::Async<void> RunUpdateField(std::string userId, std::string fieldName, cloud::Value value);
  engine::Async<std::optional<std::string>> GetUsername(std::string userId);

  template <class T>
  struct IsOptional : std::false_type {};
  template <class U>
  struct IsOptional<std::optional<U>> : std::true_type {};
  template <class T>
  static engine::Result<T> ConvertAttribute(const cloud::Value& value);

  std::optional<UserData> current_user_data_;
};

template <class T>
engine::Result<T> Database::ConvertAttribute(const cloud::Value& value) {
  if constexpr (IsOptional<T>::value) {
    if (value.IsNull()) return T(std::nullopt);
    auto read = value.template Read<typename T::value_type>();
    if (!read.ok()) return read.error();
    return T(std::move(read).value());
  } else {
    return value.Read<T>();
  }
}

template <class T>
engine::Task<T> Database::LoadAttributeFirebaseAsync(std::string collection, std::string document,
                                                     std::string field) {
  // The answer keeps its default whatever happens, even when the read is
  // dropped with this component.
  return LoadAttribute<T>(std::move(collection), std::move(document), std::move(field)).AsTask(T{});
}

template <class T>
engine::Async<T> Database::LoadAttribute(std::string collection, std::string document,
                                         std::string field) {
  // Named before it is awaited (GCC 12 and temporaries in co_await).
  engine::Async<std::optional<StoredField>> reading =
      ReadAttribute(std::move(collection), std::move(document), field);
  std::optional<StoredField> stored = co_await reading;
  if (!stored) co_return T{};
  engine::Result<T> converted = ConvertAttribute<T>(stored->value);
  LogAttribute(field, *stored, converted.ok() ? engine::Ok() : engine::Status(converted.error()));
  co_return converted.ok() ? std::move(converted).value() : T{};
}

}  // namespace game
