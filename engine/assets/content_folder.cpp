#include "engine/assets/content_folder.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/process_state.h"
#include "engine/render/image_codec.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"

namespace engine {
namespace {

const std::filesystem::path kDefaultRoot = "content";

struct RootSetting {
  std::mutex mutex;
  std::filesystem::path root = kDefaultRoot;
};

RootSetting& Setting() {
  static RootSetting setting;
  static bool registered = [] {
    ProcessState::Register("engine::ContentFolder", [] { ContentFolder::SetRoot(kDefaultRoot); });
    return true;
  }();
  (void)registered;
  return setting;
}

void SetError(Error* error, std::string kind, std::string message) {
  if (error) *error = Error(std::move(kind), std::move(message));
}

// True when `inner` is `outer` or lies below it (both absolute and normal).
bool IsWithin(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return o == outer.end() || (std::next(o) == outer.end() && o->empty());
}

bool ReadBytes(const std::filesystem::path& path, std::string_view relative,
               std::vector<std::uint8_t>& bytes, Error* error) {
  std::ifstream in(path, std::ios::binary);
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    SetError(error, "unavailable", "cannot read \"" + std::string(relative) + "\"");
    return false;
  }
  return true;
}

}  // namespace

std::filesystem::path ContentFolder::Root() {
  auto& s = Setting();
  std::lock_guard lock(s.mutex);
  return s.root;
}

void ContentFolder::SetRoot(std::filesystem::path root) {
  auto& s = Setting();
  std::lock_guard lock(s.mutex);
  s.root = std::move(root);
}

std::optional<std::filesystem::path> ContentFolder::Resolve(const std::filesystem::path& root,
                                                            std::string_view relative,
                                                            Error* error) {
  const std::string quoted = "\"" + std::string(relative) + "\"";
  if (relative.empty() || relative.find('\0') != std::string_view::npos ||
      relative.find('\\') != std::string_view::npos) {
    SetError(error, "invalid-argument", "not a content path: " + quoted);
    return std::nullopt;
  }
  const std::filesystem::path name(relative);
  if (name.has_root_name() || name.has_root_directory()) {
    SetError(error, "invalid-argument",
             "content paths are relative to the content folder: " + quoted);
    return std::nullopt;
  }
  for (const auto& part : name) {
    if (part == "..") {
      SetError(error, "invalid-argument", "content path leaves the content folder: " + quoted);
      return std::nullopt;
    }
  }
  const std::filesystem::path full = root / name.lexically_normal();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(full, ec)) {
    SetError(error, "not-found", "no content file " + quoted);
    return std::nullopt;
  }
  // A link inside the folder must not lead out of it.
  auto real_root = std::filesystem::weakly_canonical(std::filesystem::absolute(root, ec), ec);
  auto real_file = std::filesystem::weakly_canonical(full, ec);
  if (ec || !IsWithin(real_file, real_root)) {
    SetError(error, "invalid-argument", "content path leads outside the content folder: " + quoted);
    return std::nullopt;
  }
  return full;
}

std::shared_ptr<Sprite> ContentFolder::LoadSprite(const std::filesystem::path& root,
                                                  std::string_view relative, Error* error) {
  auto path = Resolve(root, relative, error);
  if (!path) return nullptr;
  std::vector<std::uint8_t> bytes;
  if (!ReadBytes(*path, relative, bytes, error)) return nullptr;
  auto decoded = ImageCodec::Decode(bytes);
  if (!decoded.ok()) {
    SetError(error, decoded.error().Kind(),
             "\"" + std::string(relative) + "\" is not a readable image: " + decoded.Message());
    return nullptr;
  }
  const ImageCodec::Image& image = *decoded;
  auto texture = Texture2D::Create(image.width, image.height, TextureFormat::RGBA32);
  if (!texture || texture->data().size() != image.rgba.size()) {
    SetError(error, "invalid-argument", "\"" + std::string(relative) + "\" has a bad size");
    return nullptr;
  }
  std::memcpy(texture->data().data(), image.rgba.data(), image.rgba.size());
  texture->Apply();
  texture->name = path->stem().string();
  auto sprite = Sprite::FromTexture(texture);
  if (sprite) sprite->name = texture->name;
  return sprite;
}

std::shared_ptr<AudioClip> ContentFolder::LoadClip(const std::filesystem::path& root,
                                                   std::string_view relative, Error* error) {
  auto path = Resolve(root, relative, error);
  if (!path) return nullptr;
  std::vector<std::uint8_t> bytes;
  if (!ReadBytes(*path, relative, bytes, error)) return nullptr;
  Error load_error;
  auto clip = AudioClip::FromWav(bytes, path->stem().string(), &load_error);
  if (!clip) {
    SetError(error, load_error.Kind().empty() ? "invalid-argument" : load_error.Kind(),
             "\"" + std::string(relative) + "\" is not a readable clip: " + load_error.Message());
  }
  return clip;
}

}  // namespace engine
