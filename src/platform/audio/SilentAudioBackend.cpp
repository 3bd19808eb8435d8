/*
 * Each sync turns the pending requests of the world's sources into log entries and then clears
 * them, so a request is logged at most once and only if its source is active at that moment.
 */
#include "platform/audio/SilentAudioBackend.h"

#include "platform/engine/AudioSource.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace {
constexpr size_t kKeep = 4000;
}

void SilentAudioBackend::Sync(World& world) {
  listenerVolume_ = world.audioPaused ? 0.0f : world.audioVolume;
  auto record = [&](Played p) {
    // At 4,000 entries the oldest 1,000 go in one erase, leaving 3,001 after the push, so the
    // costly shift does not happen for every new entry.
    if (played_.size() >= kKeep) played_.erase(played_.begin(), played_.begin() + kKeep / 4);
    played_.push_back(std::move(p));
  };
  for (AudioSource* source : world.audioSources()) {
    bool active = source->enabled() && source->node() && source->node()->ActiveInHierarchy();
    const std::string& name = source->node() ? source->node()->name() : std::string();
    float gain = source->mute ? 0.0f : source->volume;
    if (active) {
      if (source->playRequested && !source->clip.empty())
        record(
            {name, source->clip, gain, source->pitch, source->lowPassCutoff, false, source->loop});
      for (const auto& shot : source->pendingOneShots)
        record({name, shot.clip, gain * shot.volume, source->pitch, source->lowPassCutoff, true,
                false});
    }
    // Inactive sources lose their requests too, so nothing stale starts when one is enabled later.
    source->pendingOneShots.clear();
    source->playRequested = false;
    source->stopRequested = false;
    // A disabled source is silent; without a device only loops keep sounding.
    if (!active || !source->loop || source->clip.empty()) source->playing = false;
  }
}
