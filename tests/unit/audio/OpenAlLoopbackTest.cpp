// OpenAL Soft through its loopback device: the backend's sources really render, at their pitch,
// through the listener's volume and the low-pass filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/OpenAlBackend.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/World.h"

namespace {
// Shared by the clips and by the frequency and duration sums, which hold only while the loopback
// device renders at this same rate.
constexpr int kRate = 44100;

// The peak of 12000 out of 32767 gives an RMS near 0.26 of full scale, which leaves room above the
// 0.05 that the tests take as audible.
std::vector<int16_t> Sine(double hz, double seconds) {
  std::vector<int16_t> s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<int16_t>(12000 * std::sin(2 * 3.14159265358979 * hz * i / kRate));
  return s;
}

// Keeps one channel only, because the tones are mono and the left side is enough to measure level
// and pitch.
struct Rendered {
  std::vector<float> left;
  double Rms() const {
    double sum = 0;
    for (float v : left) sum += v * v;
    return left.empty() ? 0 : std::sqrt(sum / left.size());
  }
  // The tone's frequency from its rising zero crossings.
  double Frequency() const {
    // Needs a non-empty stretch. Half a second of 441 Hz holds about 220 crossings in 22050
    // samples, and 220 * 44100 / 22050 gives 440. One crossing more or less moves the result by 2
    // Hz, hence the tolerances of a few percent in the tests.
    int crossings = 0;
    for (size_t i = 1; i < left.size(); ++i)
      if (left[i - 1] < 0 && left[i] >= 0) ++crossings;
    return crossings * static_cast<double>(kRate) / left.size();
  }
};

class OpenAlLoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.advanceLoopback = false;
    // Skipping here also keeps the test body from running, so no test meets the source while it is
    // still null.
    if (!backend.Open(OpenAlBackend::Device::Loopback))
      GTEST_SKIP() << "OpenAL has no loopback device here";
    ASSERT_TRUE(backend.AddClip("tone441", Sine(441, 2.0), kRate));
    ASSERT_TRUE(backend.AddClip("tone8k", Sine(8000, 2.0), kRate));
    world.SetAudio(&backend);
    source = world.CreateNode("source")->AddComponent<AudioSource>();
  }
  // Plays the source's clip, lets the backend start it, and renders a stretch of it.
  Rendered PlayAndRender(double seconds) {
    // Play alone makes no sound yet: the world step hands the request to the backend, and only
    // then is there something to render. The lead of 512 frames, about 12 ms, is rendered and
    // dropped.
    source->Play();
    world.Step(1.0f / 60.0f);
    int frames = static_cast<int>(seconds * kRate);
    std::vector<float> stereo(static_cast<size_t>(frames) * 2);
    // Skip the first few milliseconds while the source fades in.
    std::vector<float> lead(2 * 512);
    backend.RenderLoopback(lead.data(), 512);
    backend.RenderLoopback(stereo.data(), frames);
    Rendered r;
    for (int i = 0; i < frames; ++i) r.left.push_back(stereo[static_cast<size_t>(i) * 2]);
    return r;
  }

  // Declared before the world, so it is destroyed after it and the world's pointer to it holds
  // until the end.
  OpenAlBackend backend{"", ""};
  World world{1};
  AudioSource* source = nullptr;
};

TEST_F(OpenAlLoopbackTest, PitchChangesTheRenderedFrequency) {
  source->clip = "tone441";
  Rendered normal = PlayAndRender(0.5);
  EXPECT_NEAR(normal.Frequency(), 441.0, 441.0 * 0.03);
  EXPECT_GT(normal.Rms(), 0.05);

  source->pitch = 2.0f;
  Rendered doubled = PlayAndRender(0.5);
  EXPECT_NEAR(doubled.Frequency(), 882.0, 882.0 * 0.03);
  // At double pitch the two second tone lasts one second, more than the half second rendered, so
  // the source must still be playing.
  EXPECT_TRUE(source->isPlaying());

  source->pitch = 0.5f;
  Rendered halved = PlayAndRender(0.5);
  EXPECT_NEAR(halved.Frequency(), 220.5, 220.5 * 0.04);
}

TEST_F(OpenAlLoopbackTest, ListenerVolumeZeroIsSilentAndMuteToo) {
  source->clip = "tone441";
  // Looped so that the tone cannot run out, which would pass for the silence being tested.
  source->loop = true;
  world.audioVolume = 0.0f;
  EXPECT_LT(PlayAndRender(0.2).Rms(), 1e-4);
  world.audioVolume = 1.0f;
  EXPECT_GT(PlayAndRender(0.2).Rms(), 0.05);
  source->mute = true;
  world.Step(1.0f / 60.0f);
  EXPECT_LT(PlayAndRender(0.2).Rms(), 1e-4);
}

TEST_F(OpenAlLoopbackTest, LowPassDampsHighTones) {
  if (!backend.hasLowPass()) GTEST_SKIP() << "no EFX";
  source->clip = "tone8k";
  source->loop = true;
  double open = PlayAndRender(0.2).Rms();
  source->lowPassCutoff = 650.0f;
  world.Step(1.0f / 60.0f);
  double muffled = PlayAndRender(0.2).Rms();
  // Makes sure the unfiltered tone is audible, since the ratio below would mean nothing against
  // silence. A fifth of the level is a drop of about 14 dB.
  EXPECT_GT(open, 0.05);
  EXPECT_LT(muffled, open * 0.2);
}

TEST_F(OpenAlLoopbackTest, OneShotsMixInAndUnknownClipsAreIgnored) {
  source->PlayOneShot("tone441", 0.5f);
  // Neither an unknown name nor one shaped like a path may keep the valid shot from sounding, and
  // the step must empty the queue of all three.
  source->PlayOneShot("noSuchClip", 1.0f);
  source->PlayOneShot("../../etc/passwd", 1.0f);
  world.Step(1.0f / 60.0f);
  EXPECT_TRUE(source->pendingOneShots.empty());
  std::vector<float> stereo(2 * 8192);
  backend.RenderLoopback(stereo.data(), 8192);
  double sum = 0;
  for (size_t i = 4096; i < stereo.size(); i += 2) sum += stereo[i] * stereo[i];
  EXPECT_GT(std::sqrt(sum / 2048), 0.02);
  // A disabled source stops sounding.
  source->clip = "tone441";
  source->loop = true;
  source->Play();
  world.Step(1.0f / 60.0f);
  EXPECT_TRUE(source->isPlaying());
  source->SetEnabled(false);
  world.Step(1.0f / 60.0f);
  EXPECT_FALSE(source->isPlaying());
}
}  // namespace

namespace {
// Renders a stretch of a clip played once on a fresh loopback backend.
double RmsOfClip(OpenAlBackend& backend, const std::string& clip) {
  World world(2);
  world.SetAudio(&backend);
  auto* source = world.CreateNode("source")->AddComponent<AudioSource>();
  source->PlayOneShot(clip, 1.0f);
  world.Step(1.0f / 60.0f);
  std::vector<float> stereo(2 * 4410);
  backend.RenderLoopback(stereo.data(), 4410);
  double sum = 0;
  for (float v : stereo) sum += v * v;
  // The backend outlives this local world and may be given to another one by the next call, so it
  // is detached first.
  world.SetAudio(nullptr);
  return std::sqrt(sum / stereo.size());
}
}  // namespace

TEST(OpenAlClips, RenderedFilesPlayAndMissingOnesAreMadeFromTheirRecipes) {
  OpenAlBackend rendered(TT_SOUND_FOLDER, "");
  rendered.advanceLoopback = false;
  if (!rendered.Open(OpenAlBackend::Device::Loopback)) GTEST_SKIP() << "no loopback device";
  EXPECT_GT(RmsOfClip(rendered, "racket1"), 0.01) << "the WAV rendered at build time";

  // This sound folder is not meant to exist, so the click can only come from its recipe.
  OpenAlBackend fromRecipes(std::string(TT_TEST_TMP) + "/no-sounds-here", TT_RECIPE_FOLDER);
  fromRecipes.advanceLoopback = false;
  ASSERT_TRUE(fromRecipes.Open(OpenAlBackend::Device::Loopback));
  EXPECT_GT(RmsOfClip(fromRecipes, "click"), 0.01) << "synthesised on first use";
  EXPECT_LT(RmsOfClip(fromRecipes, "noSuchSound"), 1e-6);
}

TEST(OpenAlClips, APausedAppIsSilent) {
  OpenAlBackend backend("", "");
  backend.advanceLoopback = false;
  if (!backend.Open(OpenAlBackend::Device::Loopback)) GTEST_SKIP() << "no loopback device";
  ASSERT_TRUE(backend.AddClip("tone441", Sine(441, 1.0), kRate));
  World world(2);
  world.SetAudio(&backend);
  auto* source = world.CreateNode("source")->AddComponent<AudioSource>();
  source->clip = "tone441";
  source->loop = true;
  source->Play();
  // Posted after Play but before the first step, so the source never gets an unpaused step in
  // which to be heard.
  world.PostPause(true);
  world.Step(1.0f / 60.0f);
  std::vector<float> stereo(2 * 2048);
  backend.RenderLoopback(stereo.data(), 2048);
  // The peak is stricter than an RMS: even a short click at the start would show.
  float peak = 0;
  for (float v : stereo) peak = std::max(peak, std::fabs(v));
  EXPECT_LT(peak, 1e-4f);
  world.SetAudio(nullptr);
}
