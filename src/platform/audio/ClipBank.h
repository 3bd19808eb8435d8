#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/DataValue.h"

// The game's clips as OpenAL buffers, loaded on first use from the rendered WAV files. A clip
// whose file is missing is synthesised from its recipe instead, so a fresh checkout sounds the
// same before its sounds were rendered.
class ClipBank {
 public:
  ClipBank(std::filesystem::path soundFolder, std::filesystem::path recipeFolder);
  ~ClipBank();
  ClipBank(const ClipBank&) = delete;
  ClipBank& operator=(const ClipBank&) = delete;

  // The buffer of a clip, or 0 when there is no such clip (logged once per name).
  unsigned Get(const std::string& name);
  // Adds or replaces a clip from 16-bit mono samples; false when OpenAL refused it.
  bool Add(const std::string& name, const std::vector<int16_t>& samples, int sampleRate);
  // Frees every buffer (before the context goes).
  void Clear();

 private:
  std::filesystem::path soundFolder_;
  std::filesystem::path recipeFolder_;
  std::unordered_map<std::string, unsigned> buffers_;
  std::map<std::string, DataMap> recipes_;
  bool recipesLoaded_ = false;
};
