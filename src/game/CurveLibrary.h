#pragma once

#include <map>
#include <string>
#include <string_view>

#include "game/AnimationCurve.h"

// The authored curves of the court, read from the curves folder of the game's assets
// (one "<name>.json" per curve). A curve that is missing or malformed is reported in one log
// line and replaced by a flat stand-in so the match still plays.
class CurveLibrary {
 public:
  // The library every match reads; loaded on first use.
  static CurveLibrary& Shared();

  // Loads every named curve from a folder; false (with the reasons logged) when any failed.
  bool LoadFolder(const std::string& folder);
  // The curve of that name; a flat curve at the fallback value when it is not loaded.
  const AnimationCurve& Get(std::string_view name, float fallback = 0.0f);
  // True when the curve was loaded from the assets.
  bool Has(std::string_view name) const { return curves_.find(name) != curves_.end(); }
  // Adds or replaces a curve (tests, tools).
  void Set(std::string name, AnimationCurve curve);

  // The game's assets folder: $TABLETIDE_ASSETS, else the folder the build was made from, else
  // "assets" beside the working directory.
  static std::string AssetsFolder();

 private:
  std::map<std::string, AnimationCurve, std::less<>> curves_;
  std::map<std::string, AnimationCurve, std::less<>> fallbacks_;
  bool loaded_ = false;
};
