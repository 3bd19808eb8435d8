#pragma once

#include <filesystem>

// Where the game finds what it ships with.
namespace assets {
// The assets folder: $TABLETIDE_ASSETS, else the one the build was made from.
std::filesystem::path Folder();
// The SVG pictures.
std::filesystem::path ArtFolder();
// The sound recipes.
std::filesystem::path RecipeFolder();
// The rendered sounds: $TABLETIDE_SOUNDS, else the build's folder of rendered clips.
std::filesystem::path SoundFolder();
}  // namespace assets
