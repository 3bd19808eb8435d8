/*
 * Drives one behaviour through its life in a local world and reports to the caller's stream. Start
 * launches a coroutine that waits on time, then on a frame count, and finally sets the flag
 * RunUntil polls. The result, 0 or 1, says whether that flag was set before the limit.
 */
#include "app/HeadlessDemo.h"

#include <cstdio>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/World.h"

namespace {

// A small behaviour that counts its frames and physics steps and runs a serve-like countdown.
class DemoBehaviour : public Behaviour {
 public:
  explicit DemoBehaviour(std::ostream& out) : out_(out) {}

  void Awake() override { Say("awake"); }
  void OnEnable() override { Say("enabled"); }
  void Start() override {
    Say("first frame");
    StartSequence("Countdown", Countdown());
  }
  void Update() override { ++frames_; }
  void FixedUpdate() override { ++physicsSteps_; }
  void OnDisable() override { Say("disabled"); }

  bool done = false;
  int frames_ = 0;
  int physicsSteps_ = 0;

 private:
  Sequence Countdown() {
    for (int i = 3; i > 0; --i) {
      Say("countdown " + std::to_string(i));
      co_await Wait(0.5f);
    }
    Say("serve!");
    // The three half-second waits take about 1.5 seconds, or 90 frames at 60 a second, so this
    // holds the sequence for roughly ten frames more.
    co_await Until([this] { return frames_ >= 100; });
    Say("100 frames reached");
    co_await EndOfFrame();
    done = true;
  }

  void Say(const std::string& what) {
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "frame %4llu  t=%6.3f s  ", clock().frameCount,
                  clock().time);
    out_ << prefix << what << '\n';
  }

  // Held by reference, so the stream must outlive the behaviour.
  std::ostream& out_;
};

}  // namespace

int RunHeadlessDemo(std::ostream& out) {
  World world(42);
  HeadlessBackend backend(world);
  out << "Tabletide Zeder headless demo: an empty world on the fake clock at 60 frames a second\n";
  auto* demo = world.CreateBehaviour<DemoBehaviour>("Demo", nullptr, out);
  bool finished = backend.RunUntil([&] { return demo->done; }, 10.0);
  char summary[160];
  std::snprintf(summary, sizeof summary,
                "ran %llu frames, %d physics steps, %.3f game seconds; sequence %s\n",
                world.clock().frameCount, demo->physicsSteps_, world.clock().time,
                finished ? "finished" : "did NOT finish");
  out << summary;
  // Deactivating the node brings on OnDisable, so "disabled" is printed after the summary.
  demo->node()->SetActive(false);
  return finished ? 0 : 1;
}
