// The sound generator: every recipe of the game renders to a usable clip, and bad recipes or
// files are refused with a reason.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "common/DataJson.h"
#include "platform/audio/synth/SoundSynth.h"
#include "platform/audio/synth/WavFile.h"

namespace {
// Text that doesn't parse, or whose top level isn't a map, becomes an empty recipe, so a slip in a
// test's JSON shows up as a refusal by Render and not as a crash here.
DataMap Recipe(const std::string& json) {
  auto parsed = datajson::Parse(json);
  return parsed && parsed->AsMap() ? *parsed->AsMap() : DataMap{};
}
}  // namespace

TEST(SoundSynth, EveryRecipeOfTheGameRendersAClip) {
  std::vector<std::string> problems;
  auto recipes = SoundSynth::LoadRecipes(TT_RECIPE_FOLDER, &problems);
  // The message is streamed only when the check fails, so front() is not reached on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  // The clips the sound player and the court name must all be there.
  for (const char* name :
       {"waitingMusic", "hallMusic",  "hallAmbience0", "ballSpin",     "shurikenSpin",
        "racket1",      "racket2",    "racket3",       "table1",       "table2",
        "swoosh1",      "maleGrunt1", "femaleGrunt1",  "electricBolt", "eagleCry",
        "curseLaunch2", "coin1",      "cash1",         "click",        "cardReveal",
        "reelSpin",     "drumRoll",   "jackpot",       "serveReady",   "specialBarFull",
        "swipingSuper"})
    EXPECT_TRUE(recipes.count(name)) << name;
  for (const auto& [name, recipe] : recipes) {
    std::string error;
    auto samples = SoundSynth::Render(recipe, &error);
    // The loop below dereferences the samples, so a refused recipe ends the test here, and recipes
    // after it go unchecked.
    ASSERT_TRUE(samples) << name << ": " << error;
    float peak = 0;
    // Kept apart from the peak because std::max(peak, NaN) returns peak: a NaN sample would
    // otherwise pass both level checks.
    bool finite = true;
    for (float s : *samples) {
      peak = std::max(peak, std::fabs(s));
      finite = finite && std::isfinite(s);
    }
    EXPECT_TRUE(finite) << name;
    EXPECT_GT(peak, 0.3f) << name << " is nearly silent";
    EXPECT_LE(peak, 1.0f) << name;
    double seconds = data::Find(recipe, "seconds")->ReadDouble();
    EXPECT_NEAR(samples->size(), seconds * SoundSynth::kSampleRate, 2.0) << name;
  }
}

TEST(SoundSynth, ANoteGlideAndFilterShapeTheSound) {
  // Equal temperament from A4: C#5 is 4 semitones up, 440 × 2^(4/12) = 554.365, and Bb3 is 11
  // down, 440 × 2^(-11/12) = 233.082.
  EXPECT_NEAR(*SoundSynth::NoteFrequency("A4"), 440.0, 1e-9);
  EXPECT_NEAR(*SoundSynth::NoteFrequency("C#5"), 554.365, 1e-3);
  EXPECT_NEAR(*SoundSynth::NoteFrequency("Bb3"), 233.082, 1e-3);
  for (const char* bad : {"H4", "A", "A44", "4A", "", "A#"})
    EXPECT_FALSE(SoundSynth::NoteFrequency(bad)) << bad;

  // A held A4 crosses zero 440 times a second.
  auto tone = SoundSynth::Render(
      Recipe(
          R"({"seconds": 1, "layers": [{"wave": "sine", "notes": "A4", "step": 1, "legato": 1}]})"),
      nullptr);
  ASSERT_TRUE(tone);
  int crossings = 0;
  // Only upward crossings count, one per cycle; counting both directions would give about 880.
  for (size_t i = 1; i < tone->size(); ++i) crossings += (*tone)[i - 1] < 0 && (*tone)[i] >= 0;
  EXPECT_NEAR(crossings, 440, 3);
}

TEST(SoundSynth, BadRecipesAreRefusedWithAReason) {
  struct Case {
    const char* json;
    const char* reason;
  } cases[] = {
      {R"({"layers": [{"wave": "sine"}]})", "seconds"},
      {R"({"seconds": 500, "layers": [{"wave": "sine"}]})", "seconds"},
      {R"({"seconds": 1})", "layers"},
      {R"({"seconds": 1, "layers": [{"wave": "kazoo"}]})", "kazoo"},
      {R"({"seconds": 1, "layers": [{"notes": "C4 X9"}]})", "X9"},
      {R"({"seconds": 1, "layers": [{"notes": "C4:0"}]})", "length"},
      {R"({"seconds": 1, "layers": [{"filter": {"type": "comb"}}]})", "comb"},
      {R"({"seconds": 1, "layers": [3]})", "layer"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(SoundSynth::Render(Recipe(c.json), &error)) << c.json;
    // The reason needs to contain only this fragment, so its wording may change as long as it
    // still names the offending field or value.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
  }
}

TEST(WavFile, RoundTripsAndRefusesBrokenFiles) {
  std::filesystem::path dir = std::filesystem::path(TT_TEST_TMP) / "wav";
  std::filesystem::create_directories(dir);
  WavFile wav;
  wav.sampleRate = 22050;
  // Includes both ends of the signed 16-bit range, where scaling or clamping on the way to the
  // file and back would show.
  wav.samples = {0, 1000, -1000, 32767, -32768, 7};
  ASSERT_TRUE(wav.Save(dir / "a.wav"));
  auto back = WavFile::Load(dir / "a.wav");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->sampleRate, 22050);
  EXPECT_EQ(back->samples, wav.samples);

  // Cut short inside its data chunk, and plain garbage.
  std::ifstream in(dir / "a.wav", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The unnamed stream closes at the end of the statement, so the file is fully written before it
  // is loaded below.
  std::ofstream(dir / "short.wav", std::ios::binary) << bytes.substr(0, bytes.size() - 5);
  // The RIFF and WAVE tags stand where a real file has them, so a loader that checked nothing else
  // would accept this.
  std::ofstream(dir / "junk.wav", std::ios::binary) << "RIFFxxxxWAVEnonsense";
  EXPECT_FALSE(WavFile::Load(dir / "short.wav"));
  EXPECT_FALSE(WavFile::Load(dir / "junk.wav"));
  EXPECT_FALSE(WavFile::Load(dir / "missing.wav"));
}
