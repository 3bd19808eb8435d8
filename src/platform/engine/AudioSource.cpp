/*
 * Records what a sound source should do as flags and a one-shot queue, and registers the source
 * with its world while attached. No sound is started here.
 */
#include "platform/engine/AudioSource.h"

#include "platform/engine/World.h"

namespace {
constexpr size_t kHistoryLimit = 256;
}

void AudioSource::Record(const std::string& name) {
  if (history.size() >= kHistoryLimit) history.erase(history.begin());
  history.push_back(name);
}

// Play and Stop each clear the other's request, so the last call wins.
void AudioSource::Play() {
  playRequested = true;
  stopRequested = false;
  playing = true;
  Record(clip);
}

void AudioSource::Stop() {
  stopRequested = true;
  playRequested = false;
  playing = false;
}

// Queued apart from the main clip, so several can be pending and Stop does not cancel them.
void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
  pendingOneShots.push_back({oneShotClip, volumeScale});
  Record(oneShotClip);
}

void AudioSource::OnAttached() {
  if (World* w = world()) w->RegisterAudioSource(this, true);
}

void AudioSource::OnDetaching() {
  if (World* w = world()) w->RegisterAudioSource(this, false);
}
