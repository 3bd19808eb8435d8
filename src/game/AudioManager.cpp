/*
 * Turns game events into clips, volumes and pitches on engine audio sources that Awake creates
 * under this node. Plain one-shots share the main source through PlayRequestedClip, while loops
 * and sounds with a computed pitch have sources of their own. Awake has to run first, because many
 * methods use the source pointers unchecked; Start then applies the saved on/off settings. Delayed
 * and multi-step sounds run as named sequences that come back to PlayRequestedClip after each
 * wait.
 */
#include "game/AudioManager.h"

#include <algorithm>

#include "common/Log.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/settings/DeviceSettings.h"

AudioManager* AudioManager::instance = nullptr;

namespace {
constexpr float kOpenCutoff = 22000.0f;
// Pick returns a reference, so its empty result needs an object that outlives the call.
const std::string kNoClip;
}  // namespace

AudioSource* AudioManager::MakeSource(const char* name, Node* parent, bool loop) {
  Node* n = world()->CreateNode(name, parent);
  auto* source = n->AddComponent<AudioSource>();
  source->loop = loop;
  return source;
}

void AudioManager::Awake() {
  instance = this;
  musicSource = MakeSource("musicSource", node(), true);
  ambienceSource = MakeSource("ambienceSource", node(), true);
  mainSource = MakeSource("mainSource", node(), false);
  reelSource = MakeSource("reelSource", node(), true);
  // Sources with a fixed job get their clip here, so later calls only have to start, stop or
  // adjust them.
  reelSource->clip = reelClip;
  targetHitsSource = MakeSource("targetHitsSource", node(), false);
  targetHitsSource->clip = targetHitsClip;
  drumRollSource = MakeSource("drumRollSource", node(), true);
  drumRollSource->clip = drumRollClip;
  drumRollSource->volume = 0.0f;
  spinningSource = MakeSource("spinningSource", node(), true);
  spinningSource->clip = spinClip;
  swipingSuperSource = MakeSource("swipingSuperSource", node(), true);
  swipingSuperSource->clip = swipingSuperClip;
  cardRewardSourcesHolder = world()->CreateNode("cardRewardSourcesHolder", node());
  for (int i = 0; i < kCardSlots; ++i) {
    std::string name = "cardSource" + std::to_string(i);
    cardRewardSources.push_back(MakeSource(name.c_str(), cardRewardSourcesHolder, false));
  }
  // Outside a hall: open music, muffled and silent ambience.
  musicSource->volume = 0.54f;
  ambienceSource->volume = 0.0f;
  ambienceSource->lowPassCutoff = 3000.0f;
  // This already starts the menu track, before the music setting has been read; Start then
  // disables the source if music is switched off.
  ChangeMusic("Menu");
}

void AudioManager::Start() {
  HandleMusicOnOff();
  HandleAudioOnOff();
}

void AudioManager::OnDestroy() {
  // A newer player may have taken over the pointer, so only its current holder clears it.
  if (instance == this) instance = nullptr;
}

bool AudioManager::Setting(std::string_view key) const {
  // A key that was never written counts as on, as a new player starts with sound and music.
  DeviceSettings* settings = world() ? world()->settings() : nullptr;
  // Without a world or a settings store the answer is also on; a stored value other than 1 means
  // off.
  return !settings || settings->GetInt(key, 1) == 1;
}

const std::string& AudioManager::Pick(const std::vector<std::string>& clips) {
  // An empty list yields an empty name, which PlayRequestedClip ignores, so a group without clips
  // is simply silent.
  if (clips.empty()) return kNoClip;
  return clips[static_cast<size_t>(random().Range(0, static_cast<int>(clips.size())))];
}

void AudioManager::PlayRequestedClip(std::string_view clip, float volume) {
  // Calls that arrive before Awake has made the main source are dropped.
  if (clip.empty() || !mainSource) return;
  mainSource->PlayOneShot(std::string(clip), volume);
}

void AudioManager::ChangeMusic(std::string_view type) {
  const std::string* wanted = nullptr;
  if (type == "Menu" || type == "Waiting") {
    wanted = &waitingMusic;
  } else if (type == "Hall") {
    wanted = &hallMusic;
  } else {
    return;
  }
  // The clip is compared, not the type: "Menu" and "Waiting" share a clip, so going from one to
  // the other lets the track run on.
  if (*wanted == currentMusic_) return;
  currentMusic_ = *wanted;
  musicSource->clip = currentMusic_;
  musicSource->Play();
}

void AudioManager::EnterExitHall(bool enter) {
  if (enter) {
    musicSource->lowPassCutoff = 650.0f;
    musicSource->volume = 0.4f;
    ambienceSource->lowPassCutoff = kOpenCutoff;
    ambienceSource->volume = 0.5f;
    ChangeMusic("Hall");
  } else {
    // Leaving changes only filters and volumes. The hall track stays selected until ChangeMusic is
    // called, and the ambience keeps running at volume 0.
    musicSource->lowPassCutoff = kOpenCutoff;
    musicSource->volume = 0.54f;
    ambienceSource->lowPassCutoff = 3000.0f;
    ambienceSource->volume = 0.0f;
  }
}

void AudioManager::HandleHallAmbience(int hallIndex) {
  // Stopping comes before the range check, so an unknown hall ends up silent instead of keeping
  // the previous hall's ambience. The volume is not set here; it comes from EnterExitHall.
  ambienceSource->Stop();
  if (hallIndex < 0 || hallIndex >= static_cast<int>(hallAmbients.size())) {
    Log::Warning("no hall ambience for hall " + std::to_string(hallIndex));
    return;
  }
  ambienceSource->clip = hallAmbients[static_cast<size_t>(hallIndex)];
  ambienceSource->Play();
}

void AudioManager::HandleMusicOnOff() {
  bool on = Setting("faac");
  // Read before SetEnabled overwrites it, so that a real switch from off to on can be told from a
  // repeated call, which must not restart playing music.
  bool wasOn = musicSource->enabled();
  musicSource->SetEnabled(on);
  // Switched back on, the selected music starts again.
  if (on && (!wasOn || !musicSource->isPlaying()) && !musicSource->clip.empty())
    musicSource->Play();
}

void AudioManager::HandleAudioOnOff() {
  // The switch acts on the world's volume, so the volumes set on individual sources stay as they
  // are.
  world()->audioVolume = Setting("faab") ? 1.0f : 0.0f;
}

void AudioManager::Spin(float intensity) {
  if (intensity > 0.0f) {
    // Started only when idle, so repeated calls adjust the running loop without restarting it. An
    // intensity of 0.5 gives volume 0.2 and pitch 0.9.
    if (!spinningSource->isPlaying()) spinningSource->Play();
    spinningSource->volume = 0.4f * intensity;
    spinningSource->pitch = intensity + 0.4f;
  } else if (spinningSource->isPlaying()) {
    spinningSource->Stop();
  }
}

void AudioManager::SetShurikenSpin(bool on) {
  const std::string& clip = on ? shurikenSpinClip : spinClip;
  if (spinningSource->clip == clip) return;
  spinningSource->clip = clip;
  // A spin that is already sounding is started again with the new clip; an idle one waits for the
  // next Spin.
  if (spinningSource->isPlaying()) spinningSource->Play();
}

void AudioManager::BallSurfaceSounds(std::string_view surface, bool /*online*/, Vec2 pos) {
  if (surface == "Table") {
    // The sign of y picks the clip, with exactly 0 falling to tableSound1. The ground reuses that
    // clip much more quietly, and other surfaces make no sound.
    PlayRequestedClip(pos.y > 0 ? tableSound2 : tableSound1, 0.5f);
  } else if (surface == "Ground") {
    PlayRequestedClip(tableSound1, 0.15f);
  }
}

void AudioManager::HitSwoosh(bool miss) {
  PlayRequestedClip(Pick(hitSwooshes), miss ? 0.8f : 0.5f);
}

void AudioManager::HitGrunt(std::string_view gender, float volume) {
  if (gender == "Male") {
    PlayRequestedClip(Pick(maleGrunts), volume);
  } else if (gender == "Female") {
    PlayRequestedClip(Pick(femaleGrunts), 0.8f * volume);
  }
}

// Several moves layer two or three clips at once, often with a faint electricBolt underneath. An
// index outside 0 to 15 plays nothing.
void AudioManager::SuperShot(int index) {
  switch (index) {
    case 0:
      PlayRequestedClip(electricBolt, 0.5f);
      break;
    case 1:
      PlayRequestedClip(snakeSound, 0.4f);
      break;
    case 2:
      PlayRequestedClip(iceShotSound, 0.6f);
      break;
    case 3:
      PlayRequestedClip(triShotSound, 0.7f);
      PlayRequestedClip(electricBolt, 0.2f);
      break;
    case 4:
      PlayRequestedClip(fireballSound, 0.7f);
      PlayRequestedClip(electricBolt, 0.3f);
      break;
    case 5:
      PlayRequestedClip(laserSound, 0.6f);
      break;
    case 6:
      PlayRequestedClip(glueLaunch1, 0.5f);
      PlayRequestedClip(glueLaunch2, 0.5f);
      break;
    case 7:
      // The only move whose clips are spread over time, so it runs as a sequence.
      EagleSoundOrder();
      break;
    case 8:
      PlayRequestedClip(electricBolt, 0.1f);
      PlayRequestedClip(meteoriteLaunch, 0.8f);
      break;
    case 9:
      PlayRequestedClip(shockwaveSound, 0.6f);
      break;
    case 10:
      PlayRequestedClip(aimedShotSound, 0.5f);
      PlayRequestedClip(smashSound, 0.3f);
      break;
    case 11:
      PlayRequestedClip(shrinkShotSound, 0.5f);
      PlayRequestedClip(electricBolt, 0.3f);
      break;
    case 12:
      PlayRequestedClip(shurikenLaunch, 0.8f);
      break;
    case 13:
      PlayRequestedClip(cannonballSound, 0.8f);
      PlayRequestedClip(electricBolt, 0.1f);
      break;
    case 14:
      PlayRequestedClip(rocketSound, 0.8f);
      PlayRequestedClip(rocketFly, 0.8f);
      break;
    case 15:
      PlayRequestedClip(electricBolt, 0.1f);
      PlayRequestedClip(curseLaunch1, 0.7f);
      PlayRequestedClip(curseLaunch2, 0.7f);
      break;
    default:
      break;
  }
}

void AudioManager::GainSpecialBars(float progress) {
  // Nothing records that the sound has played: each call at 1 or above sounds again.
  if (progress >= 1.0f) PlayRequestedClip(barFullSound, 0.4f);
}

void AudioManager::HitMinigameTarget(int target) {
  // Target 0 plays at pitch 0.75 and target 3 at 1.05. The chime has its own source so that this
  // pitch leaves the sounds on the main source alone.
  targetHitsSource->pitch = 0.75f + 0.1f * static_cast<float>(target);
  targetHitsSource->Play();
  PlayRequestedClip(targetHitSound, 0.7f);
}

void AudioManager::MinigameJackpotAudio() {
  PlayRequestedClip(jackpotSound, 0.7f);
  PlayRequestedClip(drumRollEndSound, 0.7f);
  // MinigameDrumRoll never stops the loop, even at volume 0, so it is ended here. A later call
  // there with a positive volume starts it again.
  drumRollSource->Stop();
}

void AudioManager::MinigameDrumRoll(float volume) {
  drumRollSource->volume = std::clamp(volume, 0.0f, 1.0f);
  // The roll loops quietly from the first call on, and sounds as the volume rises.
  if (drumRollSource->volume > 0.0f && !drumRollSource->isPlaying()) drumRollSource->Play();
}

void AudioManager::RewardCardSounds(int rewardSlot, int rarity, std::string_view soundType) {
  if (rewardSlot < 0 || rewardSlot >= static_cast<int>(cardRewardSources.size())) {
    Log::Warning("no card sound source for slot " + std::to_string(rewardSlot));
    return;
  }
  AudioSource* source = cardRewardSources[static_cast<size_t>(rewardSlot)];
  float r = static_cast<float>(rarity);
  // Each slot has its own source, so cards of different rarity can sound together at different
  // pitches. Rarity 3 gives pitch 1.1, and its "Claim" plays at volume 0.8.
  source->pitch = 0.8f + 0.1f * r;
  if (soundType == "Next") {
    source->PlayOneShot(nextRaritySound, 0.7f + 0.05f * r);
  } else if (soundType == "Claim") {
    source->PlayOneShot(revealSound, 0.5f + 0.1f * r);
  } else if (soundType == "ClaimMax") {
    source->PlayOneShot(nextRaritySound, 0.7f + 0.1f * r);
    source->PlayOneShot(revealSound, 1.0f);
  }
}

void AudioManager::StartStopReelSpin(bool on) {
  if (on) {
    reelSource->Play();
  } else {
    reelSource->Stop();
  }
}

void AudioManager::ClickSound() {
  PlayRequestedClip(clickSound, 0.6f);
}

void AudioManager::MessageSound(bool /*sending*/) {
  PlayRequestedClip(messageSound, 0.6f);
}

// The clip is taken by value because the coroutine needs its own copy of the name to survive the
// wait.
Sequence AudioManager::Delayed(std::string clip, float volume, float delay) {
  co_await Wait(delay);
  PlayRequestedClip(clip, volume);
}

// The random clip is chosen at the call, not after the wait. The counter is shared with CashSound
// and TrophySound and only serves to keep sequence names distinct.
void AudioManager::CoinSound() {
  // Each call has its own wait, so quick rewards each ring.
  StartSequence("CoinSound" + std::to_string(++delayedCount_),
                Delayed(Pick(coinSounds), 0.6f, 0.5f));
}

void AudioManager::CashSound() {
  StartSequence("CashSound" + std::to_string(++delayedCount_),
                Delayed(Pick(cashSounds), 0.6f, 0.5f));
}

void AudioManager::TrophySound() {
  StartSequence("TrophySound" + std::to_string(++delayedCount_), Delayed(trophySound, 0.6f, 0.5f));
}

void AudioManager::OpenBagScreenSounds() {
  PlayRequestedClip(bagDropSwoosh, 0.8f);
}

// Counted from the start, the bolt and cry sound at 0, the wings at 0.35 seconds and the flight at
// 0.45, since the waits add up.
Sequence AudioManager::EagleSequence() {
  PlayRequestedClip(electricBolt, 0.05f);
  PlayRequestedClip(eagleCry, 0.7f);
  co_await Wait(0.35f);
  PlayRequestedClip(eagleWings, 0.6f);
  co_await Wait(0.1f);
  PlayRequestedClip(eagleFly, 0.4f);
}

void AudioManager::EagleSoundOrder() {
  // The name is fixed, without the counter the coin sounds add, so repeated calls ask for the same
  // named sequence.
  StartSequence("EagleSoundOrder", EagleSequence());
}
