/*
 * Steps a World by hand or through a headless backend and checks what nodes and behaviours can
 * rely on. The tests of callback order share one list: each Recorder appends its tag and the
 * callback's name, and comparing the whole list catches a missing, extra or misplaced call. The
 * others check transforms, the camera, opening addresses and audio sources directly, without that
 * list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Log.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/World.h"

namespace {

// Set by the fixture for the length of one test; Say writes through it unchecked, so a Recorder
// works only inside a FrameOrderTest.
std::vector<std::string>* g_log = nullptr;

struct Recorder : Behaviour {
  std::string tag;
  explicit Recorder(std::string t) : tag(std::move(t)) {}
  void Say(const std::string& what) { g_log->push_back(tag + ":" + what); }
  void Awake() override { Say("Awake"); }
  void OnEnable() override { Say("OnEnable"); }
  void Start() override { Say("Start"); }
  void Update() override { Say("Update"); }
  void FixedUpdate() override { Say("FixedUpdate"); }
  void LateUpdate() override { Say("LateUpdate"); }
  void OnDisable() override { Say("OnDisable"); }
  void OnDestroy() override { Say("OnDestroy"); }
  void OnApplicationFocus(bool f) override { Say(f ? "Focus" : "Blur"); }
};

// A test's World is local to the test body and is gone before this destructor runs, so callbacks
// made during its teardown still find the list.
struct FrameOrderTest : ::testing::Test {
  std::vector<std::string> log;
  FrameOrderTest() { g_log = &log; }
  ~FrameOrderTest() override { g_log = nullptr; }
};

}  // namespace

TEST_F(FrameOrderTest, OneFrameRunsEventsPhysicsFrameCallsSequencesLateCallsThenDraw) {
  World world(1);
  HeadlessBackend backend(world);
  auto* a = world.CreateBehaviour<Recorder>("A", nullptr, "A");
  auto* b = world.CreateBehaviour<Recorder>("B", nullptr, "B");
  EXPECT_EQ(log, (std::vector<std::string>{"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable"}));
  log.clear();

  // The behaviour is passed as an argument because a coroutine keeps copies of its parameters,
  // while captures would stay in the lambda object, which dies at the end of this statement,
  // before the sequence resumes.
  a->StartSequence("S", [](Recorder* r) -> Sequence {
    co_await EndOfFrame();
    r->Say("sequence");
  }(a));
  world.PostFocus(false);
  world.Step(0.02f);  // exactly one physics step
  EXPECT_EQ(log, (std::vector<std::string>{"A:Blur", "B:Blur", "A:Start", "B:Start",
                                           "A:FixedUpdate", "B:FixedUpdate", "A:Update", "B:Update",
                                           "A:sequence", "A:LateUpdate", "B:LateUpdate"}));
  EXPECT_EQ(backend.framesDrawn(), 1);
  EXPECT_FALSE(world.app().focused);
  (void)b;
}

TEST_F(FrameOrderTest, PhysicsRunsFiftyStepsASecondWhateverTheFrameRate) {
  World world(1);
  HeadlessBackend backend(world);
  struct Counter : Behaviour {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  auto* counter = world.CreateBehaviour<Counter>("C", nullptr);
  // 60 frames of 1/60 s make one second, which holds 50 steps of 0.02 s, so some frames run no
  // step at all.
  backend.RunFrames(60, 1.0f / 60.0f);
  EXPECT_EQ(counter->steps, 50);
  world.app().targetFrameRate = 40;
  // At 40 frames a second the 50 further steps outnumber the frames, so some frames must run more
  // than one.
  backend.RunFor(1.0);
  EXPECT_EQ(counter->steps, 100);
}

TEST_F(FrameOrderTest, ActiveFlagsDriveEnableAndDisable) {
  World world(1);
  HeadlessBackend backend(world);
  Node* parent = world.CreateNode("Parent");
  parent->SetActive(false);
  Node* child = world.CreateNode("Child", parent);
  auto* r = child->AddComponent<Recorder>("R");
  EXPECT_TRUE(log.empty());  // not awake while hidden
  parent->SetActive(true);
  // Switching the component off and on under an active parent adds OnDisable and OnEnable but no
  // second Awake, which comes once in a behaviour's life.
  r->SetEnabled(false);
  r->SetEnabled(true);
  parent->SetActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"R:Awake", "R:OnEnable", "R:OnDisable", "R:OnEnable",
                                           "R:OnDisable"}));
  log.clear();
  backend.RunFrames(2);
  EXPECT_TRUE(log.empty());  // hidden behaviours get no frame calls
  parent->SetActive(true);
  parent->Destroy();
  backend.RunFrames(1);
  // Only the last entry is compared, since showing the parent again and the frame add others
  // before it.
  EXPECT_EQ(log.back(), "R:OnDestroy");
  EXPECT_EQ(world.root().Find("Parent"), nullptr);
}

TEST_F(FrameOrderTest, AFailingBehaviourIsLoggedAndTheFrameGoesOn) {
  World world(1);
  HeadlessBackend backend(world);
  struct Thrower : Behaviour {
    void Update() override { throw std::runtime_error("boom"); }
  };
  world.CreateBehaviour<Thrower>("T", nullptr);
  // Created after the thrower, so its Update comes later in the same frame and shows that the
  // exception stopped nothing but its own call.
  auto* r = world.CreateBehaviour<Recorder>("R", nullptr, "R");
  LogCapture capture;
  backend.RunFrames(1);
  EXPECT_TRUE(capture.Contains("Update of T failed: boom"));
  EXPECT_EQ(log, (std::vector<std::string>{"R:Awake", "R:OnEnable", "R:Start", "R:Update",
                                           "R:LateUpdate"}));
  (void)r;
}

TEST(WorldTransforms, ChildrenFollowTheirParents) {
  World world(1);
  Node* parent = world.CreateNode("P");
  parent->localPosition = {1, 2};
  parent->localRotation = 90;
  parent->localScale = {2, 2};
  Node* child = world.CreateNode("C", parent);
  child->localPosition = {1, 0};
  // The child's (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and moved by the
  // parent's (1, 2), which gives (1, 4).
  Vec2 p = child->WorldPosition();
  EXPECT_NEAR(p.x, 1.0f, 1e-5f);
  EXPECT_NEAR(p.y, 4.0f, 1e-5f);
  child->SetWorldPosition({0, 0});
  EXPECT_NEAR(child->WorldPosition().x, 0.0f, 1e-5f);
  EXPECT_NEAR(child->WorldPosition().y, 0.0f, 1e-5f);
  Node* other = world.CreateNode("O");
  // Passing true keeps the world position. The local position was (-1, 0.5) under P; carried over
  // unchanged to O, it would put the child there instead of at the origin.
  child->SetParent(other, true);
  EXPECT_NEAR(child->WorldPosition().x, 0.0f, 1e-5f);
  EXPECT_EQ(world.root().Find("O/C"), child);
}

TEST(WorldCamera, CourtViewIs28UnitsHighAndFollowsTheAspect) {
  World world(1);
  world.screen().Resize(540, 960);
  // Half the height is 14 units, and the width follows from the aspect: 14 * 540 / 960 = 7.875.
  EXPECT_NEAR(world.camera().HalfWidth(world.screen()), 14.0f * 540 / 960, 1e-5f);
  Vec2 top = world.ScreenToCourt({270, 960});
  EXPECT_NEAR(top.y, 14.0f, 1e-4f);
  Vec2 back = world.CourtToScreen(world.ScreenToCourt({100, 200}));
  EXPECT_NEAR(back.x, 100, 1e-3f);
  EXPECT_NEAR(back.y, 200, 1e-3f);
  EXPECT_NEAR(world.screen().PixelToLayout({270, 960}).y, 960.0f, 1e-3f);
}

TEST(WorldApplication, OnlyWebAddressesOpen) {
  World world(1);
  HeadlessBackend backend(world);
  EXPECT_TRUE(world.app().OpenUrl("https://example.org/privacy"));
  EXPECT_FALSE(world.app().OpenUrl("file:///etc/passwd"));
  // A scheme with no host after it is refused, and so is an address containing a space.
  EXPECT_FALSE(world.app().OpenUrl("https://"));
  EXPECT_FALSE(world.app().OpenUrl("http://a b"));
  // The refused addresses must not reach the backend either, so just the first one is recorded.
  EXPECT_EQ(backend.openedUrls().size(), 1u);
}

TEST(WorldAudio, SourcesAreKnownToTheWorldWhileTheyLive) {
  World world(1);
  HeadlessBackend backend(world);
  Node* node = world.CreateNode("Speaker");
  auto* source = node->AddComponent<AudioSource>();
  source->clip = "menuMusic";
  source->loop = true;
  source->Play();
  source->PlayOneShot("click", 0.5f);
  ASSERT_EQ(world.audioSources().size(), 1u);
  // One frame takes the queued one-shots, while the history keeps both clips in the order they
  // were started.
  backend.RunFrames(1);
  EXPECT_TRUE(source->pendingOneShots.empty());
  EXPECT_TRUE(source->isPlaying());  // loops keep sounding
  EXPECT_EQ(source->history, (std::vector<std::string>{"menuMusic", "click"}));
  world.DestroyImmediate(node);
  EXPECT_TRUE(world.audioSources().empty());
}
