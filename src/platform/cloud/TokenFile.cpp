#include "platform/cloud/TokenFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "common/DataJson.h"
#include "common/Log.h"

std::optional<DataMap> TokenFile::Load() const {
  std::ifstream in(path_);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  std::optional<DataValue> value = datajson::Parse(text.str());
  if (!value || !value->AsMap()) {
    Log::Warning("cloud: the kept sign-in is unreadable and is ignored");
    return std::nullopt;
  }
  return *value->AsMap();
}

bool TokenFile::Save(const DataMap& content) const {
  std::error_code ec;
  std::filesystem::create_directories(path_.parent_path(), ec);
  std::string text = datajson::ToText(content);
  std::filesystem::path temporary = path_;
  temporary += ".tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Error("cloud: cannot keep the sign-in in " + path_.string());
    return false;
  }
  // The mode given to open is masked by the umask and ignored for an existing file.
  ::fchmod(fd, 0600);
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = ::fsync(fd) == 0 && ok;
  ::close(fd);
  if (!ok) {
    Log::Error("cloud: cannot write the kept sign-in");
    std::filesystem::remove(temporary, ec);
    return false;
  }
  std::filesystem::rename(temporary, path_, ec);
  if (ec) {
    Log::Error("cloud: cannot keep the sign-in: " + ec.message());
    return false;
  }
  return true;
}

void TokenFile::Clear() const {
  std::error_code ec;
  std::filesystem::remove(path_, ec);
}
