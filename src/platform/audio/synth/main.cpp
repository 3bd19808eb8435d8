// tabletide-soundgen RECIPE_FOLDER OUTPUT_FOLDER: renders every recipe into
// OUTPUT_FOLDER/<clip>.wav.
#include <filesystem>
#include <iostream>

#include "platform/audio/synth/SoundSynth.h"
#include "platform/audio/synth/WavFile.h"

// Exits with 2 for a wrong argument count, 0 when at least one clip was written and no problem was
// noted, otherwise 1, so a folder without recipes also ends with 1.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tabletide-soundgen RECIPE_FOLDER OUTPUT_FOLDER\n";
    return 2;
  }
  std::filesystem::path out = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  std::vector<std::string> problems;
  auto recipes = SoundSynth::LoadRecipes(argv[1], &problems);
  unsigned seed = 1;
  int written = 0;
  for (const auto& [name, recipe] : recipes) {
    std::string error;
    // The seed counts up with each recipe, also one that fails to render: the third recipe gets 3
    // whatever became of the first two, and a recipe added before it moves it to 4.
    auto samples = SoundSynth::Render(recipe, &error, seed++);
    if (!samples) {
      problems.push_back(name + ": " + error);
      continue;
    }
    WavFile wav;
    wav.sampleRate = SoundSynth::kSampleRate;
    wav.samples = WavFile::FromFloat(*samples);
    if (wav.Save(out / (name + ".wav"))) ++written;
  }
  for (const auto& p : problems) std::cerr << "soundgen: " << p << "\n";
  std::cout << "soundgen: " << written << " clips written to " << out.string() << "\n";
  return problems.empty() && written > 0 ? 0 : 1;
}
