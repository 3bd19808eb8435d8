/*
 * Reads a fixed set of curve files into a map by name and hands out references to them, making
 * flat curves on demand for absent names. Shared loads once, from the folder AssetsFolder picks,
 * and Get looks among the loaded curves before the flat ones. The two maps stay apart, so Has does
 * not report a fallback as loaded.
 */
#include "game/CurveLibrary.h"

#include <cstdlib>
#include <filesystem>

#include "common/DataJson.h"
#include "common/FileText.h"
#include "common/Log.h"

namespace {
// The curves the game needs (court, bot, item stats, flying symbols); every one is authored in
// the assets' curves folder.
constexpr const char* kCurves[] = {"hitCurve",       "bounceCurve",      "serveBounceCurve",
                                   "laserCurve",     "eagleCurve",       "rocketCurve",
                                   "noobBotCurve",   "botMissCurve",     "statEffectivenessCurve",
                                   "symbolArcCurve", "symbolSwerveCurve"};
}  // namespace

CurveLibrary& CurveLibrary::Shared() {
  static CurveLibrary library;
  if (!library.loaded_) {
    library.loaded_ = true;
    library.LoadFolder(AssetsFolder() + "/curves");
  }
  return library;
}

std::string CurveLibrary::AssetsFolder() {
  // An empty variable counts as unset.
  if (const char* env = std::getenv("TABLETIDE_ASSETS"); env && *env) return env;
#ifdef TT_ASSETS_DIR
  // The folder compiled in may not exist where the program runs.
  if (std::filesystem::is_directory(TT_ASSETS_DIR)) return TT_ASSETS_DIR;
#endif
  return "assets";
}

bool CurveLibrary::LoadFolder(const std::string& folder) {
  bool allGood = true;
  for (const char* name : kCurves) {
    std::string path = folder + "/" + name + ".json";
    FileText file = ReadFileText(path, datajson::kMaxTextBytes);
    if (!file.read()) {
      Log::Error("Curve " + std::string(name) + " missing: cannot read " + file.error);
      allGood = false;
      // One bad file does not stop the rest; a curve already held under this name stays.
      continue;
    }
    std::string error;
    std::optional<DataValue> data = datajson::ReadLeniently(file.text, nullptr, &error);
    std::optional<AnimationCurve> curve;
    if (data) curve = AnimationCurve::FromData(*data, &error);
    if (!curve) {
      Log::Error("Curve " + std::string(name) + " unreadable in " + path + ": " + error);
      allGood = false;
      continue;
    }
    curves_[name] = std::move(*curve);
  }
  return allGood;
}

const AnimationCurve& CurveLibrary::Get(std::string_view name, float fallback) {
  if (auto it = curves_.find(name); it != curves_.end()) return it->second;
  // The value is part of the key, so one name asked for with 0 and with 1 gets two flat curves.
  // Map entries do not move, so references handed out earlier survive new ones.
  std::string key = std::string(name) + "#" + std::to_string(fallback);
  auto it = fallbacks_.find(key);
  if (it == fallbacks_.end())
    it = fallbacks_.emplace(key, AnimationCurve::Constant(fallback)).first;
  return it->second;
}

void CurveLibrary::Set(std::string name, AnimationCurve curve) {
  curves_[std::move(name)] = std::move(curve);
}
