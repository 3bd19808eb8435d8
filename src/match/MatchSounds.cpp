#include "match/MatchSounds.h"

#include "common/Random.h"
#include "game/AudioManager.h"
#include "platform/engine/AudioSource.h"

namespace {
// The running sound player, or nullptr (tests without sound, the sound player not yet built).
AudioManager* Player() {
  return AudioManager::instance;
}

// A random clip of one of the sound player's lists.
void PlayRandom(const std::vector<std::string>& clips, float volume) {
  AudioManager* player = Player();
  if (!player || clips.empty()) return;
  int i = player->random().Range(0, static_cast<int>(clips.size()));
  player->PlayRequestedClip(clips[static_cast<size_t>(i)], volume);
}
}  // namespace

void MatchSounds::Record(std::string what, float volume) {
  if (recording_) requests_.push_back({std::move(what), volume});
}

void MatchSounds::PlayRequestedClip(std::string_view clip, float volume) {
  if (recording_) Record("clip:" + std::string(clip), volume);
  if (AudioManager* player = Player()) player->PlayRequestedClip(clip, volume);
}

void MatchSounds::Spin(float intensity) {
  lastSpin_ = intensity;
  if (AudioManager* player = Player()) player->Spin(intensity);
}

void MatchSounds::BallSurfaceSounds(std::string_view surface, bool online, Vec2 pos) {
  if (AudioManager* player = Player()) player->BallSurfaceSounds(surface, online, pos);
  if (!recording_) return;
  // Table sound 2 on the far half, 1 on the near half; the ground is a faint table sound 1.
  if (surface == "Table")
    Record(pos.y > 0 ? "clip:table2" : "clip:table1", 0.5f);
  else if (surface == "Ground")
    Record("clip:table1", 0.15f);
}

void MatchSounds::HitSwoosh(bool miss) {
  if (recording_) Record(miss ? "swoosh:miss" : "swoosh:hit", miss ? 0.8f : 0.5f);
  if (AudioManager* player = Player()) player->HitSwoosh(miss);
}

void MatchSounds::HitGrunt(std::string_view gender, float volume) {
  if (recording_) Record("grunt:" + std::string(gender), volume);
  if (AudioManager* player = Player()) player->HitGrunt(gender, volume);
}

void MatchSounds::EnterExitHall(bool enter) {
  if (recording_) Record(enter ? "hall:enter" : "hall:exit", 1.0f);
  if (AudioManager* player = Player()) player->EnterExitHall(enter);
}

void MatchSounds::SuperShot(int moveIndex) {
  if (recording_) Record("super:" + std::to_string(moveIndex), 1.0f);
  if (AudioManager* player = Player()) player->SuperShot(moveIndex);
}

void MatchSounds::GainSpecialBars(float progress) {
  if (recording_) Record("specialBars", progress);
  if (AudioManager* player = Player()) player->GainSpecialBars(progress);
}

void MatchSounds::SetShurikenSpin(bool on) {
  if (recording_) Record(on ? "spin:shuriken" : "spin:normal", 1.0f);
  if (AudioManager* player = Player()) player->SetShurikenSpin(on);
}

void MatchSounds::SwipingSuper(bool start, float volume) {
  if (recording_ && start) Record("swipingSuper:start", volume);
  AudioManager* player = Player();
  if (!player || !player->swipingSuperSource) return;
  AudioSource* source = player->swipingSuperSource;
  source->volume = volume;
  if (start) source->Play();
}

void MatchSounds::StopSwipingSuper() {
  AudioManager* player = Player();
  if (player && player->swipingSuperSource && player->swipingSuperSource->isPlaying())
    player->swipingSuperSource->Stop();
}

void MatchSounds::GlueSplat(float volume) {
  if (recording_) Record("glueSplat", volume);
  if (AudioManager* player = Player()) PlayRandom(player->glueSplats, volume);
}

void MatchSounds::GlueStep(float volume) {
  if (recording_) Record("glueStep", volume);
  if (AudioManager* player = Player()) PlayRandom(player->glueSteps, volume);
}

void MatchSounds::TitanGrunt(std::string_view gender, float volume) {
  if (recording_) Record("titanGrunt:" + std::string(gender), volume);
  if (AudioManager* player = Player())
    PlayRandom(gender == "Female" ? player->titanGruntsFemale : player->titanGruntsMale, volume);
}

void MatchSounds::SetRecording(bool on) {
  recording_ = on;
  requests_.clear();
}

bool MatchSounds::WasRequested(std::string_view what) const {
  for (const Request& r : requests_)
    if (r.what == what) return true;
  return false;
}
