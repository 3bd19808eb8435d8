/*
 * Reads a whole small file through POSIX calls, opening it first and then checking kind and size
 * on the open descriptor, so the checks apply to the very file that is read. Each failure closes
 * the descriptor and returns a result without partial text.
 */
#include "common/FileText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

FileText Unreadable(const std::filesystem::path& path, const std::string& why) {
  FileText result;
  result.state = FileText::State::Unreadable;
  result.error = path.string() + ": " + why;
  return result;
}

}  // namespace

FileText ReadFileText(const std::filesystem::path& path, size_t maxBytes) {
  // Not blocking: a pipe in the file's place must not hold the game until someone writes to it.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // Only ENOENT counts as missing, which is the default state of FileText; a refused permission,
    // for instance, is unreadable.
    if (errno == ENOENT) {
      FileText missing;
      missing.error = path.string() + ": no such file";
      return missing;
    }
    return Unreadable(path, std::strerror(errno));
  }
  struct stat info {};
  // If fstat itself fails, info is still all zero and the message is "not a regular file".
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return Unreadable(path, S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file");
  }
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    ::close(fd);
    return Unreadable(path, "larger than " + std::to_string(maxBytes) + " bytes");
  }
  FileText result;
  result.state = FileText::State::Read;
  char buffer[16384];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the read before any data came, so it is simply tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      return Unreadable(path, std::strerror(errno));
    }
    if (got == 0) break;
    // The file may grow while it is read: never past the limit.
    if (result.text.size() + static_cast<size_t>(got) > maxBytes) {
      ::close(fd);
      return Unreadable(path, "larger than " + std::to_string(maxBytes) + " bytes");
    }
    result.text.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return result;
}
