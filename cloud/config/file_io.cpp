/*
 * Writing goes through create, write, fsync, close and rename in that order, and the target is
 * touched only by the last step. A failure after the create still closes the descriptor, then
 * removes the temporary file and reports the errno text. Reading tells a missing file (kNotFound)
 * from one that cannot be opened (kUnavailable), which CloudConfig::LoadOrCreate relies on.
 */
#include "cloud/config/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "cloud/config/secrets.h"

namespace cloud {

engine::Status FileIo::WriteAtomic(const std::filesystem::path& path, std::string_view data,
                                   unsigned mode) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  auto temp = path;
  temp += ".tmp-" + Secrets::RandomHex(6);
  // O_EXCL refuses a name that already exists, so two writers cannot share a temporary file.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0)
    return engine::Status::Fail(engine::ErrorKind::kUnavailable,
                                "cannot create " + temp.string() + ": " + std::strerror(errno));
  const char* p = data.data();
  size_t left = data.size();
  bool ok = true;
  // write may take fewer bytes than asked: with 10 left and 4 taken, p moves on by 4 and 6 remain.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // Copied now because close and unlink may overwrite errno.
  int saved = errno;
  // The data must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete contents.
  if (ok && ::fsync(fd) != 0) ok = false, saved = errno;
  if (::close(fd) != 0 && ok) ok = false, saved = errno;
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false, saved = errno;
  if (!ok) {
    ::unlink(temp.c_str());
    return engine::Status::Fail(engine::ErrorKind::kUnavailable,
                                "cannot write " + path.string() + ": " + std::strerror(saved));
  }
  return engine::Ok();
}

engine::Result<std::string> FileIo::ReadAll(const std::filesystem::path& path) {
  std::error_code ec;
  // A directory also counts as not found.
  if (!std::filesystem::is_regular_file(path, ec))
    return engine::Result<std::string>::Fail(engine::ErrorKind::kNotFound,
                                             "no file at " + path.string());
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return engine::Result<std::string>::Fail(engine::ErrorKind::kUnavailable,
                                             "cannot read " + path.string());
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad())
    return engine::Result<std::string>::Fail(engine::ErrorKind::kUnavailable,
                                             "cannot read " + path.string());
  return out.str();
}

}  // namespace cloud
