#include "device/ar/ar_camera_background.h"

#include <map>
#include <string>

#include "device/ar/ar_settings.h"
#include "engine/assets/content_folder.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/render/sprite.h"

namespace device {
namespace {

// Loaded pictures by name; a failed load is kept as nullptr so it is
// reported once.
std::map<std::string, std::shared_ptr<engine::Texture2D>>& Loaded() {
  static std::map<std::string, std::shared_ptr<engine::Texture2D>> loaded;
  static const bool registered = [] {
    engine::ProcessState::Register("device::ArCameraBackground", [] { Loaded().clear(); });
    return true;
  }();
  (void)registered;
  return loaded;
}

}  // namespace

std::shared_ptr<engine::Texture2D> ArCameraBackground::FeedTexture() {
  const std::string& name = ArSettings::Current().cameraFeedImage;
  auto& loaded = Loaded();
  if (auto it = loaded.find(name); it != loaded.end()) return it->second;
  auto sprite = engine::ContentFolder::LoadSprite(engine::ContentFolder::Root(), name);
  std::shared_ptr<engine::Texture2D> texture = sprite.ok() ? (*sprite)->texture() : nullptr;
  if (!texture)
    engine::Debug::LogError("The AR camera feed could not be loaded: " + sprite.Message());
  loaded[name] = texture;
  return texture;
}

void ArCameraBackground::OnEnable() {
  Apply();
}

void ArCameraBackground::Update() {
  Apply();
}

void ArCameraBackground::OnDisable() {
  engine::Camera* camera = GetComponent<engine::Camera>();
  if (camera && replaced_->applied && camera->backgroundTexture == FeedTexture()) {
    camera->backgroundTexture = replaced_->background;
    camera->clearFlags = replaced_->flags;
  }
  replaced_->applied = false;
  replaced_->background.reset();
}

void ArCameraBackground::Apply() {
  engine::Camera* camera = GetComponent<engine::Camera>();
  if (!camera) return;
  auto feed = FeedTexture();
  if (!feed || camera->backgroundTexture == feed) return;
  if (!replaced_->applied) {
    replaced_->background = camera->backgroundTexture;
    replaced_->flags = camera->clearFlags;
  }
  camera->backgroundTexture = feed;
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  replaced_->applied = true;
}

}  // namespace device
