#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/DataValue.h"

// The game's sound generator: turns a recipe (layers of oscillators and noise with envelopes,
// gliding pitch, filters, note patterns, repeats and an echo) into a mono clip. Every sound the
// game plays is made this way from the recipes in assets/sounds; none is downloaded.
//
// A recipe: {"seconds": 0.3, "gain": 0.9, "loop": false, "echo": {"delay", "feedback", "mix"},
//            "layers": [{"wave": "sine|triangle|square|saw|noise|pink|brown", "freq", "freqEnd",
//                        "glide", "duty", "start", "length", "attack", "hold", "decay",
//                        "release", "gain", "vibrato": [rate, semitones], "tremolo": [rate, depth],
//                        "filter": {"type": "lowpass|highpass|bandpass", "freq", "freqEnd", "q"},
//                        "notes": "C4 E4 G4+B4:2 -", "step", "legato",
//                        "repeat": {"count", "every", "jitter", "pitchStep", "gainStep"}}]}
class SoundSynth {
 public:
  static constexpr int kSampleRate = 44100;

  // Renders a recipe; nullopt with the reason in error when the recipe is unusable.
  static std::optional<std::vector<float>> Render(const DataMap& recipe, std::string* error,
                                                  unsigned seed = 1);
  // Reads every recipe file (*.json, a map of clip name to recipe) of a folder. Files or entries
  // that cannot be read are listed in problems and skipped.
  static std::map<std::string, DataMap> LoadRecipes(const std::filesystem::path& folder,
                                                    std::vector<std::string>* problems);
  // The frequency of a note name such as "A4" (440 Hz), "C#5" or "Eb3"; nullopt when not a note.
  static std::optional<double> NoteFrequency(const std::string& note);
};
