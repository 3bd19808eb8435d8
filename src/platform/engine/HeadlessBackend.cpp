/*
 * Drives a world's frame loop by hand, with itself as renderer, audio backend and device services.
 * The Run methods advance time by calling Step and stop early once the app asks to quit. The world
 * is held by reference and must outlive this object, whose destructor still calls it.
 */
#include "platform/engine/HeadlessBackend.h"

#include <cmath>

#include "common/Ticks.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/World.h"

HeadlessBackend::HeadlessBackend(World& world) : world_(world) {
  world_.SetRenderer(this);
  world_.SetAudio(this);
  world_.SetSettings(&settings_);
  world_.app().SetServices(this);
}

HeadlessBackend::~HeadlessBackend() {
  world_.SetRenderer(nullptr);
  world_.SetAudio(nullptr);
  world_.app().SetServices(nullptr);
  if (fakeWallClock_) Ticks::SetClockForTests({});
}

void HeadlessBackend::RunFrames(int n, float dt) {
  for (int i = 0; i < n && !world_.app().quitRequested(); ++i) world_.Step(dt);
}

void HeadlessBackend::RunFor(double seconds) {
  int rate = world_.app().targetFrameRate > 0 ? world_.app().targetFrameRate : 60;
  float dt = 1.0f / static_cast<float>(rate);
  // Rounds up so a part frame counts: 0.51 s at 60 gives 30.6, so 31 frames. The small subtraction
  // keeps floating-point noise from adding another.
  int frames = static_cast<int>(std::ceil(seconds * rate - 1e-6));
  RunFrames(frames, dt);
}

bool HeadlessBackend::RunUntil(const std::function<bool()>& condition, double limitSeconds) {
  double end = world_.clock().unscaledTime + limitSeconds;
  // The condition is tested before the limit, so one that already holds succeeds without a step.
  while (!condition()) {
    if (world_.clock().unscaledTime >= end || world_.app().quitRequested()) return false;
    int rate = world_.app().targetFrameRate > 0 ? world_.app().targetFrameRate : 60;
    world_.Step(1.0f / static_cast<float>(rate));
  }
  return true;
}

void HeadlessBackend::UseFakeWallClock(std::chrono::system_clock::time_point start) {
  fakeWallClock_ = true;
  World* world = &world_;
  Ticks::SetClockForTests([world, start] {
    // The start moment matches unscaledTime zero, not this call: at 10 s the clock reads start
    // plus 10 s.
    auto elapsed = std::chrono::duration<double>(world->clock().unscaledTime);
    return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
  });
}

bool HeadlessBackend::OpenUrl(const std::string& url) {
  openedUrls_.push_back(url);
  return true;
}

void HeadlessBackend::Sync(World& world) {
  for (AudioSource* source : world.audioSources()) {
    source->pendingOneShots.clear();
    source->playRequested = false;
    source->stopRequested = false;
    // Without a device nothing keeps sounding except loops.
    if (!source->loop) source->playing = false;
  }
}
