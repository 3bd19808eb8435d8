#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/AudioBackend.h"

class AudioSource;
class ClipBank;

// Sound through OpenAL Soft: each of the world's sound sources gets an OpenAL source for its
// clip (looping or not) and a small pool for its one-shots, with its volume, pitch and EFX
// low-pass filter; the world's audio volume is the listener's. Without a sound card it runs on
// OpenAL's loopback device, silently, and never stops the game.
class OpenAlBackend : public AudioBackend {
 public:
  enum class Device { Default, Loopback };

  OpenAlBackend(std::filesystem::path soundFolder, std::filesystem::path recipeFolder);
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  // Opens a device: the default one, or the loopback device that renders into memory; false
  // (and one log line) when it cannot.
  bool Open(Device device);
  // Opens the default device, else the loopback one; false only when neither opens.
  bool OpenAny();
  // True once a device is open.
  bool isOpen() const { return context_ != nullptr; }
  // True when sounds go into memory rather than to a sound card.
  bool isLoopback() const { return loopback_; }
  // True when the EFX low-pass filter is available.
  bool hasLowPass() const { return efx_ != nullptr; }
  // The loopback device's rate (frames a second).
  int loopbackRate() const { return loopbackRate_; }
  // On the loopback device: whether each sync renders (and drops) the frame's samples so clips
  // advance in real time; tests switch it off and render themselves.
  bool advanceLoopback = true;

  // Carries out the sources' requests and updates volumes, pitches and filters.
  void Sync(World& world) override;
  // Renders frames of interleaved stereo floats from the loopback device; false when not open
  // on it.
  bool RenderLoopback(float* out, int frames);
  // Adds a clip from samples (tests, generated sounds).
  bool AddClip(const std::string& name, const std::vector<int16_t>& samples, int sampleRate);

  // The low-pass filter's high-frequency gain for a cut-off in hertz (22000 passes everything).
  static float LowPassGain(float cutoffHz);

 private:
  struct Efx;
  struct Voice {
    unsigned source = 0;
  };
  struct Voices {
    Voice main;
    std::string mainClip;
    std::vector<Voice> shots;
    unsigned filter = 0;
    float filterGain = -1.0f;
    bool seen = false;
  };
  void Close();
  unsigned NewSource();
  void Release(Voices& v);
  void ApplyFilter(Voices& v, float cutoff);
  Voice* FreeShotVoice(Voices& v);

  std::filesystem::path soundFolder_;
  std::filesystem::path recipeFolder_;
  void* device_ = nullptr;
  void* context_ = nullptr;
  bool loopback_ = false;
  int loopbackRate_ = 44100;
  void* renderSamples_ = nullptr;
  std::unique_ptr<Efx> efx_;
  std::unique_ptr<ClipBank> clips_;
  std::unordered_map<AudioSource*, Voices> voices_;
  int liveSources_ = 0;
};
