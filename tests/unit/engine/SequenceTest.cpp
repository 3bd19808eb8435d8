/*
 * Runs coroutine sequences in a world whose frames are stepped by a headless backend, with the
 * frame length mostly set by the test so that the frame a wait ends in can be worked out by hand.
 * StartSequence runs a body at once up to its first wait, and RunFrames moves the clock on and
 * resumes it. The bodies mostly record their progress in the log of the Host that owns them, as
 * tag@frame, so one comparison checks both order and timing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/World.h"

namespace {

struct Host : Behaviour {
  std::vector<std::string> log;
  void Mark(const std::string& what) {
    log.push_back(what + "@" + std::to_string(clock().frameCount));
  }
};

// The tag is taken by value because the body goes on after the caller's temporary string is gone;
// a reference would dangle after the wait.
Sequence WaitThenMark(Host* host, float seconds, std::string tag) {
  co_await Wait(seconds);
  host->Mark(tag);
}

Sequence Child(Host* host) {
  host->Mark("child-start");
  co_await Wait(0.1f);
  host->Mark("child-end");
}

Sequence Parent(Host* host) {
  co_await Child(host);
  host->Mark("parent-after-child");
  co_await EndOfFrame();
  host->Mark("parent-end");
}

class SequenceTest : public ::testing::Test {
 protected:
  // Members are built in this order: the backend and the host both need the world.
  World world{1};
  HeadlessBackend backend{world};
  Host* host = world.CreateBehaviour<Host>("Host", nullptr);
};

}  // namespace

TEST_F(SequenceTest, WaitsFireAtTheEndOfTheFrameTheyFallDueIn) {
  backend.RunFrames(1, 0.1f);  // frame 1, t = 0.1
  host->StartSequence("A", WaitThenMark(host, 0.5f, "half"));
  // Even a wait of zero seconds does not end at once: started after frame 1, it ends in frame 2.
  host->StartSequence("B", WaitThenMark(host, 0.0f, "zero"));
  backend.RunFrames(6, 0.1f);  // t = 0.2 .. 0.7
  ASSERT_EQ(host->log.size(), 2u);
  EXPECT_EQ(host->log[0], "zero@2");
  EXPECT_EQ(host->log[1], "half@6");  // due at t = 0.6, frame 6
}

TEST_F(SequenceTest, RestartingANameStopsTheRunningOne) {
  host->StartSequence("Serve", WaitThenMark(host, 0.2f, "first"));
  backend.RunFrames(1, 0.1f);
  // The first would have been due at t = 0.2; the second starts at t = 0.1 and is due at 0.3, in
  // frame 3.
  host->StartSequence("Serve", WaitThenMark(host, 0.2f, "second"));
  backend.RunFrames(5, 0.1f);
  EXPECT_EQ(host->log, std::vector<std::string>{"second@3"});
  EXPECT_FALSE(host->IsSequenceRunning("Serve"));
}

TEST_F(SequenceTest, EndOfFrameAndNestedSequences) {
  backend.RunFrames(1, 0.05f);
  host->StartSequence("P", Parent(host));
  EXPECT_EQ(host->log, std::vector<std::string>{"child-start@1"});
  backend.RunFrames(3, 0.05f);  // t = 0.10 .. 0.20
  // The child's wait ends at t = 0.15 (frame 3); the parent goes on at once, then waits for the
  // end of the next frame since it is already at a frame's end.
  EXPECT_EQ(host->log, (std::vector<std::string>{"child-start@1", "child-end@3",
                                                 "parent-after-child@3", "parent-end@4"}));
}

TEST_F(SequenceTest, TwoFrameDebounceCollapsesWrites) {
  // The save pattern: restart on every write, wait for the end of this frame and of the next.
  int uploads = 0;
  long long uploadFrame = 0;
  // The captures live in the lambda object, not in the coroutine, so the lambda must outlive each
  // sequence started from it.
  auto save = [&]() -> Sequence {
    co_await EndOfFrame();
    co_await EndOfFrame();
    ++uploads;
    uploadFrame = static_cast<long long>(host->clock().frameCount);
  };
  struct Writer : Behaviour {
    std::function<void()> onUpdate;
    void Update() override { onUpdate(); }
  };
  auto* writer = world.CreateBehaviour<Writer>("Writer", nullptr);
  writer->onUpdate = [&] {
    auto frame = writer->clock().frameCount;
    if (frame == 2) {
      for (int i = 0; i < 3; ++i) host->StartSequence("SaveGame", save());
    }
    // These restarts come before the end of frame 3, where the last write of frame 2 would have
    // uploaded.
    if (frame == 3) {
      for (int i = 0; i < 2; ++i) host->StartSequence("SaveGame", save());
    }
  };
  backend.RunFrames(8);
  EXPECT_EQ(uploads, 1);
  EXPECT_EQ(uploadFrame, 4);  // the end of the frame after the last write
}

TEST_F(SequenceTest, HidingOrDestroyingTheOwnerEndsItsSequences) {
  host->StartSequence("A", WaitThenMark(host, 0.1f, "a"));
  host->node()->SetActive(false);
  EXPECT_FALSE(host->IsSequenceRunning("A"));
  // Showing the node again does not revive A: only B is counted below.
  host->node()->SetActive(true);
  host->StartSequence("B", WaitThenMark(host, 0.1f, "b"));
  EXPECT_EQ(world.sequences().RunningCount(), 1u);
  host->node()->Destroy();
  backend.RunFrames(1);
  EXPECT_EQ(world.sequences().RunningCount(), 0u);
  EXPECT_EQ(world.BehaviourCount(), 0u);
}

TEST_F(SequenceTest, UntilAndTimeScale) {
  bool flag = false;
  auto waitFlag = [&]() -> Sequence {
    co_await Until([&] { return flag; });
    host->Mark("flag");
  };
  host->StartSequence("U", waitFlag());
  backend.RunFrames(3, 0.1f);
  EXPECT_TRUE(host->log.empty());
  flag = true;
  backend.RunFrames(1, 0.1f);
  EXPECT_EQ(host->log, std::vector<std::string>{"flag@4"});

  // A frame of 0.1 s now adds 0.05 game seconds, so the wait of 0.1 takes two frames, 5 and 6.
  world.clock().timeScale = 0.5f;  // game seconds run at half speed
  host->StartSequence("W", WaitThenMark(host, 0.1f, "slow"));
  backend.RunFrames(1, 0.1f);
  EXPECT_EQ(host->log.size(), 1u);
  backend.RunFrames(1, 0.1f);
  EXPECT_EQ(host->log.back(), "slow@6");
}
