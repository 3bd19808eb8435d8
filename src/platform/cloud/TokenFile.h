#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/DataValue.h"

// What the kept sign-in holds at start-up.
struct KeptSignIn {
  enum class State {
    None,        // nothing kept: a first start, or signed out
    Kept,        // the sign-in, read from the file or its previous copy
    Unreadable,  // neither could be read: the file was put aside
    PutAside     // no sign-in, but one put aside earlier waits for the player's say
  };
  State state = State::None;
  DataMap content;                     // Kept: what was kept; PutAside: the newest one, if readable
  std::string problem;                 // Unreadable, PutAside: one plain line
  std::filesystem::path putAsideFile;  // Unreadable, PutAside: where the old sign-in lies
};

// The kept sign-in: a small JSON file readable and writable by the player only (mode 0600),
// replaced atomically with the content it replaces kept as a previous copy, so a crash or a
// damaged file never leaves the player without a way back to their account. A sign-in that
// cannot be read, or that the server refuses, is put aside under another name, never deleted;
// only signing out forgets it.
class TokenFile {
 public:
  // The file at path; a kept content must hold a non-empty text under requiredKey.
  explicit TokenFile(std::filesystem::path path, std::string requiredKey = "token")
      : path_(std::move(path)), requiredKey_(std::move(requiredKey)) {}
  // The kept content: the file, else its previous copy. When the file exists but neither can be
  // read, the file is put aside and Unreadable returned; with no file but one put aside earlier
  // and not yet settled, PutAside.
  KeptSignIn Load() const;
  // Keeps content; false after logging why.
  bool Save(const DataMap& content) const;
  // Forgets the kept content and its previous copy (signing out).
  void Clear() const;
  // Puts the kept sign-in aside under a name that says why ("refused", "unreadable"); it is no
  // longer used but stays on the device. With withPrevious its previous copy goes aside too, so
  // it does not stand in for it at the next start. Returns where the sign-in went (empty when
  // there was none).
  std::filesystem::path PutAside(std::string_view why, bool withPrevious = false) const;
  // The player settled the sign-ins put aside (a new account was made with their say): they
  // stay on the device under names that no longer ask for a say.
  void SettlePutAside() const;
  // The sign-ins put aside and not settled, newest first.
  std::vector<std::filesystem::path> PutAsideFiles() const;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path previousPath() const;

 private:
  // The file's content when it is a readable sign-in; why not in problem.
  std::optional<DataMap> Read(const std::filesystem::path& file, std::string* problem,
                              bool* missing) const;

  std::filesystem::path path_;
  std::string requiredKey_;
};
