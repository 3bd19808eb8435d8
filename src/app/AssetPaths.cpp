/*
 * Works out each folder anew on every call, with art and recipes beneath the assets folder and
 * rendered sounds under a setting of their own.
 */
#include "app/AssetPaths.h"

#include <cstdlib>

#include "game/CurveLibrary.h"

namespace {
std::filesystem::path FromEnv(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  // A variable that is set but empty counts as unset.
  if (value && *value) return value;
  return fallback;
}
}  // namespace

namespace assets {
std::filesystem::path Folder() {
  return CurveLibrary::AssetsFolder();
}
std::filesystem::path ArtFolder() {
  return Folder() / "art";
}
std::filesystem::path RecipeFolder() {
  return Folder() / "sounds";
}
std::filesystem::path SoundFolder() {
  return FromEnv("TABLETIDE_SOUNDS", TT_SOUND_FOLDER);
}
}  // namespace assets
