/*
 * Plays the world's AudioSource components through OpenAL, or on a loopback device that renders
 * into memory. Open makes the device, context, optional filter functions and clip bank. Sync then
 * turns each source's requests into calls on the voices kept for it in voices_, and writes back
 * whether its main voice is playing. A source has one main voice, up to twelve one-shot voices and
 * a filter they share. The OpenAL calls act on the current context, so the entry points make this
 * backend's context current first.
 */
#include "platform/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>

#include "common/Log.h"
#include "platform/audio/ClipBank.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace {
constexpr int kMaxSources = 96;         // all voices together
constexpr int kMaxShotsPerSource = 12;  // one-shots sounding at once on one source
}  // namespace

// Filter functions belong to an OpenAL extension and are looked up at run time. efx_ is either
// null or holds all four, so code that has efx_ may call them without further checks.
struct OpenAlBackend::Efx {
  LPALGENFILTERS genFilters = nullptr;
  LPALDELETEFILTERS deleteFilters = nullptr;
  LPALFILTERI filteri = nullptr;
  LPALFILTERF filterf = nullptr;
};

OpenAlBackend::OpenAlBackend(std::filesystem::path soundFolder, std::filesystem::path recipeFolder)
    : soundFolder_(std::move(soundFolder)), recipeFolder_(std::move(recipeFolder)) {}

OpenAlBackend::~OpenAlBackend() {
  Close();
}

// Turns a cutoff into the high-frequency gain that OpenAL's low-pass filter takes: 5500 Hz gives
// 0.25, and 22000 Hz or more gives 1, which filters nothing. The negated test also sends NaN to
// the lowest gain.
float OpenAlBackend::LowPassGain(float cutoffHz) {
  if (!(cutoffHz > 0)) return 0.001f;
  return std::clamp(cutoffHz / 22000.0f, 0.001f, 1.0f);
}

bool OpenAlBackend::Open(Device device) {
  Close();
  ALCdevice* dev = nullptr;
  ALCcontext* ctx = nullptr;
  if (device == Device::Default) {
    dev = alcOpenDevice(nullptr);
    if (!dev) {
      Log::Warning("no sound device");
      return false;
    }
    ctx = alcCreateContext(dev, nullptr);
  } else {
    // Loopback is an extension too, so both functions are looked up by name, and without either
    // one there is no device to open.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    renderSamples_ = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
    if (!openLoopback || !renderSamples_) {
      Log::Warning("OpenAL has no loopback device");
      return false;
    }
    dev = openLoopback(nullptr);
    if (!dev) {
      Log::Warning("OpenAL loopback device could not open");
      return false;
    }
    ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                      ALC_STEREO_SOFT,
                      ALC_FORMAT_TYPE_SOFT,
                      ALC_FLOAT_SOFT,
                      ALC_FREQUENCY,
                      loopbackRate_,
                      0};
    ctx = alcCreateContext(dev, attrs);
  }
  // The context has to be destroyed before its device is closed, here as in Close.
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    Log::Warning("OpenAL context could not be made");
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    return false;
  }
  // The members are set only once the context is current, so after a failed Open context_ is null
  // and Close, Sync and RenderLoopback return at once.
  device_ = dev;
  context_ = ctx;
  loopback_ = device == Device::Loopback;
  if (alcIsExtensionPresent(dev, "ALC_EXT_EFX")) {
    efx_ = std::make_unique<Efx>();
    efx_->genFilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
    efx_->deleteFilters = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
    efx_->filteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
    efx_->filterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
    if (!efx_->genFilters || !efx_->deleteFilters || !efx_->filteri || !efx_->filterf) efx_.reset();
  }
  if (!efx_) Log::Warning("OpenAL without EFX: music and ambience play unfiltered");
  clips_ = std::make_unique<ClipBank>(soundFolder_, recipeFolder_);
  const ALCchar* name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
  Log::Info(std::string("sound through OpenAL: ") + (loopback_ ? "loopback (silent)" : "") +
            (name && !loopback_ ? name : ""));
  return true;
}

bool OpenAlBackend::OpenAny() {
  if (Open(Device::Default)) return true;
  Log::Info("no sound card: the game plays silently");
  return Open(Device::Loopback);
}

// The order matters: sources go first, because OpenAL does not delete a buffer that a source still
// uses; then the clips, while the context is still current; then the context and its device. efx_
// has to outlive the Release calls, which delete filters through it.
void OpenAlBackend::Close() {
  if (!context_) return;
  alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
  for (auto& [source, v] : voices_) Release(v);
  voices_.clear();
  clips_.reset();
  efx_.reset();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
  context_ = nullptr;
  device_ = nullptr;
  liveSources_ = 0;
}

// Returns 0 when the limit is reached or OpenAL has no more sources; callers treat 0 as no voice.
unsigned OpenAlBackend::NewSource() {
  if (liveSources_ >= kMaxSources) return 0;
  ALuint s = 0;
  alGetError();
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR) return 0;
  ++liveSources_;
  // A position of zero relative to the listener keeps each sound centred and free of distance
  // fading.
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(s, AL_POSITION, 0, 0, 0);
  return s;
}

// Frees the sources and the filter of one entry and lowers liveSources_, which makes room for
// NewSource. Zeroed handles make a second call harmless.
void OpenAlBackend::Release(Voices& v) {
  auto drop = [&](Voice& voice) {
    if (!voice.source) return;
    alSourceStop(voice.source);
    alDeleteSources(1, &voice.source);
    voice.source = 0;
    --liveSources_;
  };
  drop(v.main);
  for (Voice& s : v.shots) drop(s);
  v.shots.clear();
  if (v.filter && efx_) efx_->deleteFilters(1, &v.filter);
  v.filter = 0;
}

void OpenAlBackend::ApplyFilter(Voices& v, float cutoff) {
  if (!efx_) return;
  float gain = LowPassGain(cutoff);
  if (!v.filter) {
    efx_->genFilters(1, &v.filter);
    efx_->filteri(v.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    // LowPassGain never returns less than 0.001, so -1 makes the comparison below fail and the new
    // filter gets its first setting.
    v.filterGain = -1.0f;
  }
  if (gain == v.filterGain) return;
  v.filterGain = gain;
  efx_->filterf(v.filter, AL_LOWPASS_GAIN, 1.0f);
  efx_->filterf(v.filter, AL_LOWPASS_GAINHF, gain);
  // A filter is copied into a source when attached, so a change is attached again.
  if (v.main.source) alSourcei(v.main.source, AL_DIRECT_FILTER, static_cast<ALint>(v.filter));
  for (Voice& s : v.shots)
    if (s.source) alSourcei(s.source, AL_DIRECT_FILTER, static_cast<ALint>(v.filter));
}

// Prefers a voice that has finished, then a new one, and otherwise hands back one that may still
// be sounding, so the caller has to stop it. Null means the source has no one-shot voice and none
// could be made.
OpenAlBackend::Voice* OpenAlBackend::FreeShotVoice(Voices& v) {
  for (Voice& s : v.shots) {
    ALint state = 0;
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && state != AL_PAUSED) return &s;
  }
  if (static_cast<int>(v.shots.size()) < kMaxShotsPerSource) {
    if (unsigned s = NewSource()) {
      v.shots.push_back({s});
      // ApplyFilter returns early while the gain is unchanged, so a new voice has to get the
      // filter here.
      if (v.filter) alSourcei(s, AL_DIRECT_FILTER, static_cast<ALint>(v.filter));
      return &v.shots.back();
    }
  }
  return v.shots.empty() ? nullptr : &v.shots.front();  // the oldest gives way
}

bool OpenAlBackend::AddClip(const std::string& name, const std::vector<int16_t>& samples,
                            int sampleRate) {
  if (!clips_) return false;
  alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
  return clips_->Add(name, samples, sampleRate);
}

// Runs once a frame: sets the overall volume, serves each source, releases the voices of sources
// that are gone and, on loopback, moves the sound forward.
void OpenAlBackend::Sync(World& world) {
  if (!context_) return;
  alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
  // A paused app (sent to the background, minimised) is silent, as a phone game is.
  bool silent = world.audioPaused || world.app().paused;
  // Only the listener's gain drops to 0; the voices run on unheard, and requests are still served.
  alListenerf(AL_GAIN, silent ? 0.0f : std::clamp(world.audioVolume, 0.0f, 1.0f));
  for (auto& [source, v] : voices_) v.seen = false;

  for (AudioSource* source : world.audioSources()) {
    Voices& v = voices_[source];
    v.seen = true;
    bool active = source->enabled() && source->node() && source->node()->ActiveInHierarchy();
    if (!active) {
      // A switched-off source is silent until it is played again.
      if (v.main.source) alSourceStop(v.main.source);
      for (Voice& s : v.shots) alSourceStop(s.source);
      // Requests made while the source is off are dropped, so they do not all sound when it is
      // switched on again.
      source->pendingOneShots.clear();
      source->playRequested = source->stopRequested = false;
      source->playing = false;
      continue;
    }
    float gain = source->mute ? 0.0f : std::max(source->volume, 0.0f);
    float pitch = std::clamp(source->pitch, 0.01f, 10.0f);
    ApplyFilter(v, source->lowPassCutoff);

    // The stop is carried out before the play, so a source asked for both in one frame starts
    // afresh.
    if (source->stopRequested && v.main.source) alSourceStop(v.main.source);
    if (source->playRequested) {
      unsigned buffer = clips_->Get(source->clip);
      // The main voice is created on the first play of a clip that exists, so sources that only
      // fire one-shots do not use one up. A missing clip leaves what is playing alone.
      if (buffer && !v.main.source) {
        v.main.source = NewSource();
        if (v.main.source && v.filter)
          alSourcei(v.main.source, AL_DIRECT_FILTER, static_cast<ALint>(v.filter));
      }
      if (buffer && v.main.source) {
        // OpenAL refuses a new buffer on a playing or paused source, so the voice is stopped
        // before the clip is changed.
        alSourceStop(v.main.source);
        if (v.mainClip != source->clip) {
          alSourcei(v.main.source, AL_BUFFER, static_cast<ALint>(buffer));
          v.mainClip = source->clip;
        }
        alSourceRewind(v.main.source);
        alSourcef(v.main.source, AL_GAIN, gain);
        alSourcef(v.main.source, AL_PITCH, pitch);
        alSourcePlay(v.main.source);
      }
    }
    if (v.main.source) {
      // Set every frame, so changes to loop, volume or pitch reach a sound already playing.
      // One-shots keep the gain and pitch they started with.
      alSourcei(v.main.source, AL_LOOPING, source->loop ? AL_TRUE : AL_FALSE);
      alSourcef(v.main.source, AL_GAIN, gain);
      alSourcef(v.main.source, AL_PITCH, pitch);
    }
    for (const auto& shot : source->pendingOneShots) {
      unsigned buffer = clips_->Get(shot.clip);
      if (!buffer) continue;
      Voice* voice = FreeShotVoice(v);
      if (!voice) continue;
      // FreeShotVoice may hand back a voice that is still sounding, and its buffer cannot be
      // changed until it stops.
      alSourceStop(voice->source);
      alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(buffer));
      alSourcei(voice->source, AL_LOOPING, AL_FALSE);
      alSourcef(voice->source, AL_GAIN, gain * std::max(shot.volume, 0.0f));
      alSourcef(voice->source, AL_PITCH, pitch);
      alSourcePlay(voice->source);
    }
    source->pendingOneShots.clear();
    source->playRequested = source->stopRequested = false;
    ALint state = 0;
    if (v.main.source) alGetSourcei(v.main.source, AL_SOURCE_STATE, &state);
    // Reports the main voice only; without one the state stays 0, which does not count as playing.
    source->playing = state == AL_PLAYING;
  }

  // Sources that left the world take their voices with them.
  for (auto it = voices_.begin(); it != voices_.end();) {
    // The source may already be destroyed, so its pointer serves only as a key and is not
    // followed. Release has to come before erase, or the OpenAL handles would be lost.
    if (!it->second.seen) {
      Release(it->second);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }

  if (loopback_ && advanceLoopback) {
    // A loopback device advances only when samples are drawn from it, so this keeps sounds ending
    // on time. The cap is a fifth of a second: at a rate of 48000, a 0.5 s stall asks for 24000
    // frames and renders 9600.
    int frames = std::clamp(static_cast<int>(world.clock().unscaledDeltaTime * loopbackRate_), 0,
                            loopbackRate_ / 5);
    if (frames > 0) {
      std::vector<float> scratch(static_cast<size_t>(frames) * 2);
      RenderLoopback(scratch.data(), frames);
    }
  }
}

// Writes interleaved stereo floats, so out must hold frames × 2 values. Returns false, with out
// untouched, unless an open loopback device is in use.
bool OpenAlBackend::RenderLoopback(float* out, int frames) {
  if (!context_ || !loopback_ || !renderSamples_) return false;
  alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
  reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_)(static_cast<ALCdevice*>(device_), out,
                                                           frames);
  return true;
}
