#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A mono clip of 16-bit samples, as the game's sounds are kept on disk (RIFF WAVE).
struct WavFile {
  int sampleRate = 44100;
  std::vector<int16_t> samples;

  // Writes the clip; false (and one log line) when the file cannot be written.
  bool Save(const std::filesystem::path& path) const;
  // Reads a mono or stereo 16-bit PCM file (stereo is mixed down); nullopt with a log line when
  // the file is missing or not such a file.
  static std::optional<WavFile> Load(const std::filesystem::path& path);
  // Samples in [-1, 1] turned into 16-bit ones, clipped.
  static std::vector<int16_t> FromFloat(const std::vector<float>& samples);
};
