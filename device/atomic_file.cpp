/*
 * Puts file content on disk and reads it back as bytes, reporting failures as error values; the
 * target path is touched only by the final rename, so a failed write leaves it alone.
 */
#include "device/atomic_file.h"

#include <fstream>
#include <sstream>

namespace device {

namespace {
engine::Error Failed(std::string message) {
  return engine::Error(engine::ErrorKind::kIo, std::move(message));
}
}  // namespace

engine::Status AtomicFile::Write(const std::filesystem::path& path, std::string_view content) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  auto temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return Failed("cannot write " + temp.string());
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Flushing pushes buffered bytes out before the check, and the enclosing block closes the
    // stream before the rename.
    out.flush();
    if (!out) return Failed("cannot write " + temp.string());
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return Failed("cannot replace " + path.string());
  }
  return engine::Ok();
}

engine::Result<std::string> AtomicFile::Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
      return engine::Error(engine::ErrorKind::kNotFound, "no file at " + path.string());
    return Failed("cannot read " + path.string());
  }
  std::ostringstream buffer;
  // An empty file sets the fail bit on buffer, not on in, so it is returned as an empty string.
  buffer << in.rdbuf();
  if (in.bad()) return Failed("cannot read " + path.string());
  return buffer.str();
}

}  // namespace device
