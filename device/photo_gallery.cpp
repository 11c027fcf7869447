#include "device/photo_gallery.h"

#include <algorithm>
#include <cctype>

#include "device/app_paths.h"
#include "engine/core/log.h"

namespace device {
namespace {

bool IsImageName(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

}  // namespace

PhotoGallery::PhotoGallery(std::filesystem::path picturesFolder, const DeviceSettings& settings)
    : pictures_(std::move(picturesFolder)),
      picker_file_(settings.pickerFile),
      picker_folder_(settings.pickerFolder) {}

engine::Result<std::filesystem::path> PhotoGallery::SaveImage(const std::filesystem::path& source,
                                                              const std::string& album,
                                                              const std::string& fileName) {
  auto save = [&]() -> engine::Result<std::filesystem::path> {
    std::error_code ec;
    if (!AppPaths::IsPlainName(album))
      return engine::Error(engine::ErrorKind::kInvalidArgument, "Invalid album name");
    if (!AppPaths::IsPlainName(fileName))
      return engine::Error(engine::ErrorKind::kInvalidArgument, "Invalid file name");
    if (!std::filesystem::is_regular_file(source, ec))
      return engine::Error(engine::ErrorKind::kNotFound, "No image file at " + source.string());
    auto folder = pictures_ / album;
    auto copy = folder / fileName;
    std::filesystem::create_directories(folder, ec);
    if (!ec)
      std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing,
                                 ec);
    if (ec)
      return engine::Error(engine::ErrorKind::kIo, "Cannot save into the gallery: " + ec.message());
    return copy;
  };
  engine::Result<std::filesystem::path> result = save();
  if (!result.ok()) engine::Debug::LogWarning("Gallery save failed: " + result.Message());
  saves_.push_back(result);
  return result;
}

engine::Task<std::optional<std::string>> PhotoGallery::PickImage(const std::string&,
                                                                 const std::string&) {
  ++picks_;
  pending_.emplace_back();
  return pending_.back().GetTask();
}

void PhotoGallery::QueuePickAnswer(std::optional<std::filesystem::path> answer) {
  queued_.push_back(std::move(answer));
}

std::optional<std::string> PhotoGallery::NextAnswer() {
  if (!queued_.empty()) {
    auto answer = queued_.front();
    queued_.pop_front();
    if (!answer) return std::nullopt;
    return answer->string();
  }
  if (!picker_file_.empty()) return picker_file_.string();
  if (!picker_folder_.empty()) {
    std::error_code ec;
    std::vector<std::filesystem::path> images;
    for (std::filesystem::directory_iterator it(picker_folder_, ec), end; !ec && it != end;
         it.increment(ec))
      if (it->is_regular_file(ec) && IsImageName(it->path())) images.push_back(it->path());
    if (!images.empty()) return std::min_element(images.begin(), images.end())->string();
  }
  return std::nullopt;
}

void PhotoGallery::Tick() {
  auto due = std::move(pending_);
  pending_.clear();
  for (auto& source : due) source.SetResult(NextAnswer());
}

}  // namespace device
