/*
 * Passes the match's sound requests on in two independent ways: as a named event with a number
 * through requested, when Announcing() says so, and to the running AudioManager, when there is
 * one. A request can therefore be observed without any sound player. Spin, the drum roll and
 * stopping the super swipe reach the player only and are not announced.
 */
#include "match/MatchSounds.h"

#include <string>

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
  // A missing player or an empty list plays nothing. The index is used without a further check, so
  // Range must leave out its upper end: three clips need 0 to 2.
  AudioManager* player = Player();
  if (!player || clips.empty()) return;
  int i = player->random().Range(0, static_cast<int>(clips.size()));
  player->PlayRequestedClip(clips[static_cast<size_t>(i)], volume);
}
}  // namespace

void MatchSounds::PlayRequestedClip(std::string_view clip, float volume) {
  if (Announcing()) requested.Emit("clip:" + std::string(clip), volume);
  if (AudioManager* player = Player()) player->PlayRequestedClip(clip, volume);
}

void MatchSounds::Spin(float intensity) {
  if (AudioManager* player = Player()) player->Spin(intensity);
}

// The player gets every surface name, while only "Table" and "Ground" are announced. A table
// bounce at y 2 announces table2; one at exactly y 0 counts as the near half and announces table1.
void MatchSounds::BallSurfaceSounds(std::string_view surface, bool online, Vec2 pos) {
  if (AudioManager* player = Player()) player->BallSurfaceSounds(surface, online, pos);
  if (!Announcing()) return;
  // Table sound 2 on the far half, 1 on the near half; the ground is a faint table sound 1.
  if (surface == "Table")
    requested.Emit(pos.y > 0 ? "clip:table2" : "clip:table1", 0.5f);
  else if (surface == "Ground")
    requested.Emit("clip:table1", 0.15f);
}

void MatchSounds::HitSwoosh(bool miss) {
  if (Announcing()) requested.Emit(miss ? "swoosh:miss" : "swoosh:hit", miss ? 0.8f : 0.5f);
  if (AudioManager* player = Player()) player->HitSwoosh(miss);
}

void MatchSounds::HitGrunt(std::string_view gender, float volume) {
  if (Announcing()) requested.Emit("grunt:" + std::string(gender), volume);
  if (AudioManager* player = Player()) player->HitGrunt(gender, volume);
}

void MatchSounds::EnterExitHall(bool enter) {
  if (Announcing()) requested.Emit(enter ? "hall:enter" : "hall:exit", 1.0f);
  if (AudioManager* player = Player()) player->EnterExitHall(enter);
}

void MatchSounds::SuperShot(int moveIndex) {
  if (Announcing()) requested.Emit("super:" + std::to_string(moveIndex), 1.0f);
  if (AudioManager* player = Player()) player->SuperShot(moveIndex);
}

// The event's number is the progress here, not a volume.
void MatchSounds::GainSpecialBars(float progress) {
  if (Announcing()) requested.Emit("specialBars", progress);
  if (AudioManager* player = Player()) player->GainSpecialBars(progress);
}

void MatchSounds::SetShurikenSpin(bool on) {
  if (Announcing()) requested.Emit(on ? "spin:shuriken" : "spin:normal", 1.0f);
  if (AudioManager* player = Player()) player->SetShurikenSpin(on);
}

// Called with start false, this only changes the volume of the source, so a sound already running
// goes on without a restart. Such calls are not announced.
void MatchSounds::SwipingSuper(bool start, float volume) {
  if (Announcing() && start) requested.Emit("swipingSuper:start", volume);
  AudioManager* player = Player();
  if (!player || !player->swipingSuperSource) return;
  AudioSource* source = player->swipingSuperSource;
  // Set before Play so that the sound begins at the requested volume.
  source->volume = volume;
  if (start) source->Play();
}

void MatchSounds::StopSwipingSuper() {
  AudioManager* player = Player();
  if (player && player->swipingSuperSource && player->swipingSuperSource->isPlaying())
    player->swipingSuperSource->Stop();
}

// The event goes out even if the player's list is empty and nothing is heard.
void MatchSounds::GlueSplat(float volume) {
  if (Announcing()) requested.Emit("glueSplat", volume);
  if (AudioManager* player = Player()) PlayRandom(player->glueSplats, volume);
}

void MatchSounds::GlueStep(float volume) {
  if (Announcing()) requested.Emit("glueStep", volume);
  if (AudioManager* player = Player()) PlayRandom(player->glueSteps, volume);
}

// Any gender other than "Female" takes the male list, while the event carries the word as it was
// given.
void MatchSounds::TitanGrunt(std::string_view gender, float volume) {
  if (Announcing()) requested.Emit("titanGrunt:" + std::string(gender), volume);
  if (AudioManager* player = Player())
    PlayRandom(gender == "Female" ? player->titanGruntsFemale : player->titanGruntsMale, volume);
}

void MatchSounds::HitMinigameTarget(int target) {
  if (Announcing()) requested.Emit("target:" + std::to_string(target), 0.7f);
  if (AudioManager* player = Player()) player->HitMinigameTarget(target);
}

void MatchSounds::MinigameJackpot() {
  if (Announcing()) requested.Emit("clip:jackpot", 0.7f);
  if (AudioManager* player = Player()) player->MinigameJackpotAudio();
}

void MatchSounds::MinigameDrumRoll(float volume) {
  if (AudioManager* player = Player()) player->MinigameDrumRoll(volume);
}

// Picks the clip by length, held within the list: with four clips, -1 gives index 0, 2 gives 2 and
// 9 gives 3. The announcement comes from PlayRequestedClip, so without a player, whose list names
// the clip, nothing is announced either.
void MatchSounds::RobotSpeak(int length, float volume) {
  AudioManager* player = Player();
  if (!player || player->robotSpeaks.empty()) return;
  const int last = static_cast<int>(player->robotSpeaks.size()) - 1;
  const int pick = length < 0 ? 0 : (length > last ? last : length);
  PlayRequestedClip(player->robotSpeaks[static_cast<size_t>(pick)], volume);
}
