#include "match/MatchSounds.h"

namespace {
bool g_recording = false;
std::vector<MatchSounds::Request> g_requests;
float g_lastSpin = 0.0f;

void Record(std::string what, float volume) {
  if (g_recording) g_requests.push_back({std::move(what), volume});
}
}  // namespace

void MatchSounds::PlayRequestedClip(std::string_view clip, float volume) {
  if (g_recording) Record("clip:" + std::string(clip), volume);
}

void MatchSounds::Spin(float intensity) {
  g_lastSpin = intensity;
}

void MatchSounds::BallSurfaceSounds(std::string_view surface, bool /*online*/, Vec2 pos) {
  if (!g_recording) return;
  // Table sound 2 on the far half, 1 on the near half; the ground is a faint table sound 1.
  if (surface == "Table")
    Record(pos.y > 0 ? "clip:table2" : "clip:table1", 0.5f);
  else if (surface == "Ground")
    Record("clip:table1", 0.15f);
}

void MatchSounds::HitSwoosh(bool miss) {
  if (g_recording) Record(miss ? "swoosh:miss" : "swoosh:hit", miss ? 0.8f : 0.5f);
}

void MatchSounds::HitGrunt(std::string_view gender, float volume) {
  if (g_recording) Record("grunt:" + std::string(gender), volume);
}

void MatchSounds::EnterExitHall(bool enter) {
  if (g_recording) Record(enter ? "hall:enter" : "hall:exit", 1.0f);
}

void MatchSounds::SuperShot(int moveIndex) {
  if (g_recording) Record("super:" + std::to_string(moveIndex), 1.0f);
}

void MatchSounds::SetRecording(bool on) {
  g_recording = on;
  g_requests.clear();
}

const std::vector<MatchSounds::Request>& MatchSounds::requests() {
  return g_requests;
}

bool MatchSounds::WasRequested(std::string_view what) {
  for (const Request& r : g_requests)
    if (r.what == what) return true;
  return false;
}

float MatchSounds::lastSpin() {
  return g_lastSpin;
}
