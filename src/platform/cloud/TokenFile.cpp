/*
 * Keeps one sign-in as a JSON file with a previous copy beside it, and moves aside what cannot be
 * used. Save writes a temporary file, turns the current file into the previous copy and then
 * renames the new one into place. Load goes the other way: the file, then the previous copy, then
 * files put aside earlier. All state lives in file names next to path_, so the suffixes and the
 * order of the renames are what let Load recover.
 */
#include "platform/cloud/TokenFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>

#include "common/DataJson.h"
#include "common/FileText.h"
#include "common/Log.h"

namespace {

// A kept sign-in is a few hundred bytes.
constexpr size_t kLongestFile = 64 * 1024;

// The marks of a file put aside, and of one the player has settled.
constexpr std::string_view kAsideMark = ".aside-";
// Differs from the aside mark so that PutAsideFiles, which matches by prefix, no longer finds
// settled files.
constexpr std::string_view kSettledMark = ".settled-";

// Gives UTC text such as 20240305-140709. The fixed width and zero padding make text order equal
// time order, and UTC has no daylight saving jumps.
std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

}  // namespace

std::filesystem::path TokenFile::previousPath() const {
  std::filesystem::path previous = path_;
  previous += ".previous";
  return previous;
}

// Reports missing apart from other failures, because Load puts aside only a file that exists. A
// file must parse, be an object and hold a non-empty required key: a body of [] parses but is
// reported as not a JSON object.
std::optional<DataMap> TokenFile::Read(const std::filesystem::path& file, std::string* problem,
                                       bool* missing) const {
  FileText text = ReadFileText(file, kLongestFile);
  *missing = text.state == FileText::State::Missing;
  if (!text.read()) {
    *problem = text.error;
    return std::nullopt;
  }
  std::string error;
  std::optional<DataValue> value = datajson::ReadLeniently(text.text, nullptr, &error);
  if (!value || !value->AsMap()) {
    *problem = file.filename().string() + (text.text.empty() ? " is empty"
                                           : value           ? " is not a JSON object"
                                                             : " is not readable: " + error);
    return std::nullopt;
  }
  if (data::Text(*value->AsMap(), requiredKey_).empty()) {
    *problem = file.filename().string() + " holds no " + requiredKey_;
    return std::nullopt;
  }
  return std::move(*value->AsMap());
}

KeptSignIn TokenFile::Load() const {
  KeptSignIn kept;
  std::string problem, previousProblem;
  bool missing = false, previousMissing = false;
  if (std::optional<DataMap> content = Read(path_, &problem, &missing)) {
    kept.state = KeptSignIn::State::Kept;
    kept.content = std::move(*content);
    return kept;
  }
  std::optional<DataMap> previous = Read(previousPath(), &previousProblem, &previousMissing);
  if (!missing) {
    // The file is there but cannot be read: it goes aside, whatever stands in for it.
    std::filesystem::path aside = PutAside("unreadable");
    if (previous) {
      Log::Warning("cloud: the kept sign-in (" + problem + ") was put aside in " +
                   aside.filename().string() + "; its previous copy is used");
      // The damaged file has left path_ by now, so Save finds nothing readable there to turn into
      // a previous copy and the good one stays. The content is returned as Kept even if this write
      // fails.
      Save(*previous);
      kept.state = KeptSignIn::State::Kept;
      kept.content = std::move(*previous);
      return kept;
    }
    Log::Warning("cloud: the kept sign-in cannot be read (" + problem + "); it was put aside in " +
                 aside.filename().string());
    // A previous copy that could not be read stays where it is. At the next start the file itself
    // is missing, so Load reaches the put-aside branch below.
    kept.state = KeptSignIn::State::Unreadable;
    kept.problem = problem;
    kept.putAsideFile = aside;
    return kept;
  }
  if (previous) {
    // A crash between moving the file to its previous copy and putting the new one in place.
    Log::Warning("cloud: the kept sign-in is missing; its previous copy is used");
    Save(*previous);
    kept.state = KeptSignIn::State::Kept;
    kept.content = std::move(*previous);
    return kept;
  }
  // Reached only when the file is missing and no previous copy can be read. With nothing put aside
  // either, the default state None is returned.
  std::vector<std::filesystem::path> aside = PutAsideFiles();
  if (!aside.empty()) {
    kept.state = KeptSignIn::State::PutAside;
    kept.putAsideFile = aside.front();
    bool asideMissing = false;
    // An unreadable file leaves content empty; the state is PutAside either way.
    if (std::optional<DataMap> content = Read(aside.front(), &problem, &asideMissing))
      kept.content = std::move(*content);
    kept.problem = "an earlier sign-in was put aside in " + aside.front().filename().string();
  }
  return kept;
}

bool TokenFile::Save(const DataMap& content) const {
  std::error_code ec;
  std::filesystem::create_directories(path_.parent_path(), ec);
  std::string text = datajson::ToText(content);
  // Made in the same folder as the target, so the rename stays within one file system and replaces
  // the file in one step.
  std::filesystem::path temporary = path_;
  temporary += ".tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Error("cloud: cannot keep the sign-in in " + path_.string());
    return false;
  }
  // The mode given to open is masked by the umask and ignored for an existing file.
  ::fchmod(fd, 0600);
  // A short write counts as a failure. Until the renames below, the current file is untouched, so
  // failing here costs only the temporary file.
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = ::fsync(fd) == 0 && ok;
  ::close(fd);
  if (!ok) {
    Log::Error("cloud: cannot write the kept sign-in");
    std::filesystem::remove(temporary, ec);
    return false;
  }
  // The sign-in replaced stays as the previous copy; one that cannot be read does not replace a
  // good previous copy.
  std::string problem;
  bool missing = false;
  // A crash after this rename leaves path_ missing with the old sign-in in the previous copy,
  // which is the case Load recovers from.
  if (Read(path_, &problem, &missing)) std::filesystem::rename(path_, previousPath(), ec);
  std::filesystem::rename(temporary, path_, ec);
  if (ec) {
    Log::Error("cloud: cannot keep the sign-in: " + ec.message());
    std::filesystem::remove(temporary, ec);
    return false;
  }
  // The renames are entries in the folder, so the folder is synced too for them to survive a power
  // loss.
  if (int folder = ::open(path_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

// Files put aside are not removed, so a later Load can still return PutAside.
void TokenFile::Clear() const {
  std::error_code ec;
  std::filesystem::remove(path_, ec);
  std::filesystem::remove(previousPath(), ec);
}

std::filesystem::path TokenFile::PutAside(std::string_view why, bool withPrevious) const {
  std::error_code ec;
  auto exists = [&](const std::filesystem::path& p) {
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
  };
  if (!exists(path_)) return {};
  // Names sort newest first, and of one moment the sign-in before its previous copy.
  std::string stem = std::string(kAsideMark) + Stamp();
  // Two files put aside for the same reason within one second would share a name, and the rename
  // would replace the first; the second gets -2 after the stamp, then -3.
  for (int n = 2; exists(std::filesystem::path(path_).concat(stem + "-" + std::string(why))); ++n)
    stem = std::string(kAsideMark) + Stamp() + "-" + std::to_string(n);
  std::filesystem::path aside = std::filesystem::path(path_).concat(stem + "-" + std::string(why));
  std::filesystem::rename(path_, aside, ec);
  if (ec) {
    Log::Error("cloud: cannot put the kept sign-in aside: " + ec.message());
    return {};
  }
  // Shares the stem of the file just moved, so the pair can be matched by name.
  if (withPrevious && exists(previousPath())) {
    std::filesystem::rename(previousPath(), std::filesystem::path(path_).concat(stem + "-previous"),
                            ec);
  }
  return aside;
}

std::vector<std::filesystem::path> TokenFile::PutAsideFiles() const {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  const std::string prefix = path_.filename().string() + std::string(kAsideMark);
  // With the error code given, a folder that does not exist yields no entries instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(path_.parent_path(), ec)) {
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  }
  // The stamp sorts by time.
  std::sort(found.begin(), found.end(), std::greater<>());
  return found;
}

void TokenFile::SettlePutAside() const {
  std::error_code ec;
  const std::string prefix = path_.filename().string() + std::string(kAsideMark);
  // The list is complete before the first rename, so the folder is not changed while being read.
  // Only the mark changes: .aside-20240305-140709-refused becomes
  // .settled-20240305-140709-refused.
  for (const std::filesystem::path& aside : PutAsideFiles()) {
    std::string rest = aside.filename().string().substr(prefix.size());
    std::filesystem::path settled = path_;
    settled += std::string(kSettledMark) + rest;
    std::filesystem::rename(aside, settled, ec);
  }
}
