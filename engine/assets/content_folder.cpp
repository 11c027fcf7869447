/*
 * Turns a content name into a file path, reads the file's bytes and decodes them into a sprite or
 * a clip. LoadSprite and LoadClip both go through ReadContent, which calls Resolve before it opens
 * the file, so a refused name is never opened. Errors travel up as a Result, and the two loaders
 * put the content name in front of a decoder's message. The loaders work on the root passed to
 * them; the shared one behind Root and SetRoot is guarded by a mutex.
 */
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

// Both statics are set up on the first call, so the reset hook is registered once, however often
// the root is read or set.
RootSetting& Setting() {
  static RootSetting setting;
  static bool registered = [] {
    ProcessState::Register("engine::ContentFolder", [] { ContentFolder::SetRoot(kDefaultRoot); });
    return true;
  }();
  (void)registered;
  return setting;
}

// True when `inner` is `outer` or lies below it (both absolute and normal).
bool IsWithin(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  // Compares whole path components, not characters, so /game/content2 does not count as lying
  // below /game/content.
  auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  // A path written with a trailing slash ends in an empty component. With outer /g/content/ and
  // inner /g/content/a.png the mismatch stops at that empty part, which still counts as within.
  return o == outer.end() || (std::next(o) == outer.end() && o->empty());
}

// A content file's bytes, with where it was found.
struct ContentFile {
  std::filesystem::path path;
  std::vector<std::uint8_t> bytes;
};

Result<ContentFile> ReadContent(const std::filesystem::path& root, std::string_view relative) {
  auto path = ContentFolder::Resolve(root, relative);
  if (!path.ok()) return path.error();
  std::ifstream in(*path, std::ios::binary);
  std::vector<std::uint8_t> bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in && !in.eof())
    return Error(ErrorKind::kUnavailable, "cannot read \"" + std::string(relative) + "\"");
  return ContentFile{std::move(*path), std::move(bytes)};
}

}  // namespace

std::filesystem::path ContentFolder::Root() {
  auto& s = Setting();
  std::lock_guard lock(s.mutex);
  // Returns a copy made under the lock, so a later SetRoot does not change a path a caller already
  // holds.
  return s.root;
}

void ContentFolder::SetRoot(std::filesystem::path root) {
  auto& s = Setting();
  std::lock_guard lock(s.mutex);
  s.root = std::move(root);
}

Result<std::filesystem::path> ContentFolder::Resolve(const std::filesystem::path& root,
                                                     std::string_view relative) {
  const std::string quoted = "\"" + std::string(relative) + "\"";
  auto refuse = [](std::string message) {
    return Error(ErrorKind::kInvalidArgument, std::move(message));
  };
  // A backslash separates folders on Windows but is an ordinary character elsewhere; refusing it
  // keeps a name's meaning the same on each platform. A zero character would cut the name short in
  // system calls.
  if (relative.empty() || relative.find('\0') != std::string_view::npos ||
      relative.find('\\') != std::string_view::npos)
    return refuse("not a content path: " + quoted);
  const std::filesystem::path name(relative);
  // Must come before the join below: appending an absolute path with / discards the root on the
  // left.
  if (name.has_root_name() || name.has_root_directory())
    return refuse("content paths are relative to the content folder: " + quoted);
  // Looks at the name before it is normalised, so a/../b.png is refused even though it would end
  // up inside the folder.
  for (const auto& part : name)
    if (part == "..") return refuse("content path leaves the content folder: " + quoted);
  const std::filesystem::path full = root / name.lexically_normal();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(full, ec))
    return Error(ErrorKind::kNotFound, "no content file " + quoted);
  // A link inside the folder must not lead out of it.
  auto real_root = std::filesystem::weakly_canonical(std::filesystem::absolute(root, ec), ec);
  auto real_file = std::filesystem::weakly_canonical(full, ec);
  if (ec || !IsWithin(real_file, real_root))
    return refuse("content path leads outside the content folder: " + quoted);
  // The path as named, not the link's target, so an asset loaded through a link is named after the
  // link.
  return full;
}

Result<std::shared_ptr<Sprite>> ContentFolder::LoadSprite(const std::filesystem::path& root,
                                                          std::string_view relative) {
  auto file = ReadContent(root, relative);
  if (!file.ok()) return file.error();
  auto decoded = ImageCodec::Decode(file->bytes);
  if (!decoded.ok())
    return Error(decoded.error().Kind(),
                 "\"" + std::string(relative) + "\" is not a readable image: " + decoded.Message());
  const ImageCodec::Image& image = *decoded;
  auto texture = Texture2D::Create(image.width, image.height, TextureFormat::RGBA32);
  // The copy below relies on both buffers having exactly the same size.
  if (!texture || texture->data().size() != image.rgba.size())
    return Error(ErrorKind::kInvalidArgument, "\"" + std::string(relative) + "\" has a bad size");
  std::memcpy(texture->data().data(), image.rgba.data(), image.rgba.size());
  texture->Apply();
  texture->name = file->path.stem().string();
  auto sprite = Sprite::FromTexture(texture);
  if (!sprite)
    return Error(ErrorKind::kInvalidArgument, "\"" + std::string(relative) + "\" has a bad size");
  sprite->name = texture->name;
  return sprite;
}

Result<std::shared_ptr<AudioClip>> ContentFolder::LoadClip(const std::filesystem::path& root,
                                                           std::string_view relative) {
  auto file = ReadContent(root, relative);
  if (!file.ok()) return file.error();
  auto clip = AudioClip::FromWav(file->bytes, file->path.stem().string());
  if (!clip.ok())
    return Error(clip.error().Kind(),
                 "\"" + std::string(relative) + "\" is not a readable clip: " + clip.Message());
  return clip;
}

}  // namespace engine
