#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// What reading a small file found: its text, that there is no file, or why it cannot be read.
struct FileText {
  enum class State { Read, Missing, Unreadable };
  State state = State::Missing;
  std::string text;   // the whole content when read
  std::string error;  // one plain line when missing or unreadable
  bool read() const { return state == State::Read; }
};

// The whole content of a regular file of at most maxBytes. A directory, a device, a pipe or a
// socket in its place is unreadable (never waited on or read without end), and so is a file
// larger than maxBytes; a missing file is told apart so a caller can start afresh.
FileText ReadFileText(const std::filesystem::path& path, size_t maxBytes);
