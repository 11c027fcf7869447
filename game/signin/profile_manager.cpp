/*
 * Saves a typed display name and turns a picked gallery file into the player's picture. Start
 * wires the two buttons to updateDisplayName and UploadImage. A pick runs on into HandleImage,
 * which reads the file, proves it decodes, shows it and only then uploads it. Both paths write to
 * Account for this run and go through Database for the stored copy.
 */
#include "game/signin/profile_manager.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "device/device.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/ui/rect_transform.h"
#include "game/data/account.h"
#include "game/data/database.h"

namespace game {

namespace {

// Gives nullopt when the file cannot be opened. An empty file still gives an empty vector, so
// rejecting it is left to the decode step.
std::optional<std::vector<uint8_t>> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

void ProfileManager::Start() {
  engine::Ref<ProfileManager> self(this);
  if (uploadImage)
    uploadImage->onClick.AddListener([self] {
      if (auto* me = self.get()) me->UploadImage();
    });
  if (saveChanges)
    saveChanges->onClick.AddListener([self] {
      if (auto* me = self.get()) me->updateDisplayName();
    });
}

void ProfileManager::updateDisplayName() {
  const std::string text = displayNameIF ? displayNameIF->text() : std::string();
  if (Database::instance)
    Database::instance->UpdateAttributeFirebase("users", Account::_userId, "displayName", text);
  else
    engine::Debug::LogError("The display name cannot be saved: no Database in the scene.");
  Account::SetDisplayName(text);
}

void ProfileManager::UploadImage() {
  engine::Ref<ProfileManager> self(this);
  device::Device::Instance()
      .Gallery()
      .PickImage("Select an image", "image/*")
      .ContinueWithOnMainThread([self](const engine::Task<std::optional<std::string>>& pick) {
        ProfileManager* me = self.get();
        // Ends quietly when the component is gone, the pick failed or was cancelled, or it
        // finished without a path.
        if (!me || !pick.IsCompletedSuccessfully() || !pick.Result()) return;
        me->selectedImagePath = *pick.Result();
        me->StartCoroutine(me->HandleImage(me->selectedImagePath));
      });
}

// The path is taken by value so the coroutine keeps its own copy; a second pick may overwrite
// selectedImagePath while this one still runs.
engine::Routine ProfileManager::HandleImage(std::string path) {
  std::optional<std::vector<uint8_t>> bytes = ReadAll(path);
  if (!bytes) {
    engine::Debug::LogError("The picked image cannot be read: " + path);
    co_return;
  }
  std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::Create(2, 2);
  // Other players' devices decode what is stored, so only a real picture goes up.
  if (!texture || !texture->LoadImage(*bytes)) {
    engine::Debug::LogWarning(std::string(kUnreadableImage) + " " + path);
    if (statusText) statusText->text = kUnreadableImage;
    co_return;
  }
  // Read after the decode, because the texture was created as 2 by 2. An 800 by 600 picture gives
  // an 800 by 600 display and sprite rectangle, with the pivot at its centre.
  const float width = static_cast<float>(texture->width());
  const float height = static_cast<float>(texture->height());
  if (imageDisplay) {
    imageDisplay->texture = texture;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&imageDisplay->transform()))
      rect->SetSizeDelta(engine::Vector2(width, height));
  }
  if (statusText) statusText->text = "Image loaded. Uploading...";
  Account::SetUserSprite(engine::Sprite::Create(texture, engine::Rect(0, 0, width, height),
                                                engine::Vector2(0.5f, 0.5f)));
  Database* database = Database::instance.get();
  if (!database) {
    engine::Debug::LogError("The picture cannot be uploaded: no Database in the scene.");
    co_return;
  }
  // The bytes are moved, so they must not be used after this call; the decode above was their last
  // other reader.
  engine::Routine upload = database->UploadToFirebase(path, std::move(*bytes), statusText,
                                                      "UserImages", Account::_userId);
  co_await upload;
}

}  // namespace game
