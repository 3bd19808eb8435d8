/*
 * Maps clip names to OpenAL buffers. Get answers from the map, then tries the WAV file, then
 * renders a recipe, and both ways store their samples through Add. Calls that create or delete
 * buffers need the OpenAL context to be current, destruction included.
 */
#include "platform/audio/ClipBank.h"

#include <AL/al.h>

#include "common/Log.h"
#include "platform/audio/synth/SoundSynth.h"
#include "platform/audio/synth/WavFile.h"

ClipBank::ClipBank(std::filesystem::path soundFolder, std::filesystem::path recipeFolder)
    : soundFolder_(std::move(soundFolder)), recipeFolder_(std::move(recipeFolder)) {}

ClipBank::~ClipBank() {
  Clear();
}

void ClipBank::Clear() {
  for (auto& [name, buffer] : buffers_)
    if (buffer) alDeleteBuffers(1, &buffer);
  buffers_.clear();
}

bool ClipBank::Add(const std::string& name, const std::vector<int16_t>& samples, int sampleRate) {
  if (samples.empty() || sampleRate <= 0) return false;
  ALuint buffer = 0;
  // Clears any earlier error, so the check below judges only these calls.
  alGetError();
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(int16_t)), sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    if (buffer) alDeleteBuffers(1, &buffer);
    Log::Warning("sound " + name + " could not be loaded into OpenAL");
    return false;
  }
  // The old buffer goes only after the new one has loaded, so a failed replacement leaves the
  // existing clip in place.
  auto it = buffers_.find(name);
  if (it != buffers_.end() && it->second) alDeleteBuffers(1, &it->second);
  buffers_[name] = buffer;
  return true;
}

unsigned ClipBank::Get(const std::string& name) {
  auto it = buffers_.find(name);
  if (it != buffers_.end()) return it->second;
  buffers_[name] = 0;  // a name that fails is not tried again
  // Only plain clip names: no way out of the sound folder.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name[0] == '.') {
    Log::Warning("not a clip name: " + name);
    return 0;
  }
  std::filesystem::path file = soundFolder_ / (name + ".wav");
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    if (auto wav = WavFile::Load(file)) {
      // If Add fails, the 0 stored above is still there and is returned, without trying the
      // recipe. A file that does not load does fall through to it.
      Add(name, wav->samples, wav->sampleRate);
      return buffers_[name];
    }
  }
  if (!recipesLoaded_) {
    // Set before loading, so the recipe folder is read at most once even when it yields nothing.
    recipesLoaded_ = true;
    std::vector<std::string> problems;
    recipes_ = SoundSynth::LoadRecipes(recipeFolder_, &problems);
    for (const auto& p : problems) Log::Warning("sound recipe: " + p);
  }
  auto recipe = recipes_.find(name);
  if (recipe == recipes_.end()) {
    Log::Warning("no sound called " + name);
    return 0;
  }
  std::string error;
  auto samples = SoundSynth::Render(recipe->second, &error);
  if (!samples) {
    Log::Warning("sound " + name + " could not be made: " + error);
    return 0;
  }
  Add(name, WavFile::FromFloat(*samples), SoundSynth::kSampleRate);
  return buffers_[name];
}
