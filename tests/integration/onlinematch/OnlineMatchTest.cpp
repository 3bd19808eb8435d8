// Two phones in one private room of the in-process room service: they learn who they meet and
// what the other plays with, a served ball crosses to a point, and two automatic players play
// whole matches with their specials without either refusing a call of the other. A peer that
// lies about its account, sends values no court can have, or claims what it does not own (its
// own points, shots the rules cannot give, a special with an empty bar, the handshake in the
// middle of the match, anything after the end) is refused, and the match goes on unharmed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "OnlineDevice.h"
#include "RoomsTestKit.h"
#include "common/Court.h"
#include "common/Log.h"
#include "economy/CollectionManager.h"
#include "economy/LineupManager.h"
#include "flow/GameManager.h"
#include "match/AutoPlayer.h"
#include "match/Movement.h"
#include "match/RallySync.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Node.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "services/CloudManager.h"

namespace {

// The log lines of every thread (the room service logs from its own).
class ThreadLog {
 public:
  ThreadLog() {
    Log::SetSink([this](Log::Level, std::string_view line) {
      std::lock_guard lock(mutex_);
      lines_.emplace_back(line);
    });
  }
  ~ThreadLog() { Log::SetSink({}); }
  bool Contains(std::string_view text) const { return Count(text, text) > 0; }
  // Every line that holds a text, one a line (to show why a test failed).
  std::string Lines(std::string_view text) const {
    std::lock_guard lock(mutex_);
    std::string all;
    for (const std::string& line : lines_)
      if (line.find(text) != std::string::npos) all += line + "\n";
    return all;
  }
  // Lines holding both texts.
  int Count(std::string_view a, std::string_view b) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const std::string& line : lines_)
      if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) ++n;
    return n;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// What a player brings to the match.
struct Profile {
  std::string username;
  int trophy = 0;
  int trophyRecord = 0;
  int avatar = 0;
  int skin = 0;
  int racket = 0;
  int move = 0;
};

void SignIn(OnlineDevice& device, const Profile& p) {
  device.Use();
  device.cloud->Write("username", p.username);
  device.cloud->Write("trophy", p.trophy);
  device.cloud->Write("Stats", DataMap{{"TrophyRecord", p.trophyRecord}});
  device.cloud->WriteSelected("Avatar", p.avatar);
  device.cloud->WriteSelected("Move", p.move);
  LineupManager::instance->WriteLineup("Skin", p.skin, "");
  LineupManager::instance->WriteLineup("Racket", p.racket, "");
}

bool Connect(OnlineDevice& device) {
  if (!device.client->ConnectToRegion("eu", "26")) return false;
  return RunDevices(
             {&device}, [&] { return !device.events.empty(); }, 10.0) &&
         device.events.back() == "connected";
}

RoomOptions PrivateRoom() {
  RoomOptions options;
  options.maxPlayers = 2;
  options.visible = false;
  return options;
}

// Where the ghost carrier of the last received hit started.
Vec2 GhostStart(const ScoreHandler& score) {
  return score.GetMainContactPoint() - score.Flight().ballGhostDirection;
}

Vec2 Wire(Vec2 p) {
  return {RallySync::RoundForWire(p.x), RallySync::RoundForWire(p.y)};
}

}  // namespace

TEST(OnlineMatch, BothSidesLearnWhoTheyMeetAndAServedBallCrossesToThePoint) {
  TestService service;
  OnlineDevice alice("alice", service.ClientConfig(), 5);
  OnlineDevice bob("bob", service.ClientConfig(), 6);
  SignIn(alice, {"Alice", 480, 520, 3, 1, 2, 5});
  SignIn(bob, {"Bob", 150, 200, 5, 3, 1, 9});
  ASSERT_TRUE(Connect(alice));
  ASSERT_TRUE(Connect(bob));
  ASSERT_TRUE(alice.client->CreateRoom("KQWD", PrivateRoom()));
  ASSERT_TRUE(RunDevices(
      {&alice}, [&] { return alice.client->InRoom(); }, 5.0));
  ASSERT_TRUE(bob.client->JoinRoom("KQWD"));

  // Both profiles and both lineups cross; each side checks the other's account with the room.
  ASSERT_TRUE(RunDevices(
      {&alice, &bob},
      [&] {
        return alice.game->HasGotOpponentInfo() && bob.game->HasGotOpponentInfo() &&
               alice.opponent->Looks().skinIndex == 3 && bob.opponent->Looks().skinIndex == 1;
      },
      10.0));
  EXPECT_TRUE(alice.game->AreBothPlayersConnected());
  EXPECT_EQ(alice.game->opponent().opponentId, "user-bob");
  EXPECT_EQ(alice.game->GetPlayerInfo("Opponent", "Name").ToText(), "Bob");
  EXPECT_EQ(alice.game->GetPlayerInfo("Opponent", "Trophy").ReadInt32(), 150);
  EXPECT_EQ(alice.game->GetPlayerInfo("Opponent", "TrophyMax").ReadInt32(), 200);
  EXPECT_EQ(alice.game->GetPlayerInfo("Opponent", "AvatarIndex").ReadInt32(), 5);
  EXPECT_EQ(alice.opponent->Looks().selectedMove, 9);
  EXPECT_EQ(bob.game->opponent().opponentId, "user-alice");
  EXPECT_EQ(bob.game->GetPlayerInfo("Opponent", "Name").ToText(), "Alice");
  EXPECT_EQ(bob.game->GetPlayerInfo("Opponent", "Trophy").ReadInt32(), 480);
  EXPECT_EQ(bob.game->GetPlayerInfo("Opponent", "AvatarIndex").ReadInt32(), 3);
  EXPECT_EQ(bob.opponent->Looks().selectedMove, 5);
  EXPECT_EQ(bob.game->GetPlayerInfo("You", "Name").ToText(), "Bob");

  // The room's master serves first and waits until the other phone has entered the hall.
  ASSERT_TRUE(RunDevices(
      {&alice, &bob},
      [&] { return alice.score->Rally().ballResetDone && alice.score->IsBallShown(); }, 15.0));
  EXPECT_EQ(alice.score->LocalRole(), "Master");
  EXPECT_EQ(bob.score->LocalRole(), "Guest");
  EXPECT_EQ(alice.score->Rally().servingTurn, "You");
  EXPECT_EQ(bob.score->Rally().servingTurn, "Opponent");
  EXPECT_FALSE(bob.score->IsItMyTurn());

  // Alice serves; the ball bounces on her half, lands on Bob's.
  std::vector<std::string> seen;
  alice.Use();
  alice.score->HandleBallHit(alice.score->CarrierPosition(), {0.8f, 2.7f}, {-0.5f, -2.6f}, 1.215f,
                             5, 3, "You");
  const Vec2 launch = alice.score->Path().currentLaunchPoint;
  Vec2 serveContact, serveGhost;
  auto watch = [&] {
    if (seen.empty() && !bob.score->IsBallInHand() && bob.score->IsItMyTurn()) {
      seen.push_back("bob sees the serve");
      serveContact = bob.score->GetMainContactPoint();
      serveGhost = GhostStart(*bob.score);
    }
    if (seen.size() == 1 && bob.score->HasHitMainContact()) {
      // Bob returns it straight to Alice's half once it has bounced on his.
      bob.Use();
      bob.score->HandleBallHit(bob.score->CarrierPosition(), {-1.0f, 2.5f}, court::kNoCurve, 1.5f,
                               9, 2, "You");
      seen.push_back("bob returns");
    }
    if (seen.size() == 2 && alice.score->IsItMyTurn()) seen.push_back("alice sees the return");
    if (seen.size() == 3 && bob.score->Rally().yourScore == 1) seen.push_back("bob sees his point");
    return seen.size() == 4;
  };
  ASSERT_TRUE(RunDevices({&alice, &bob}, watch, 20.0)) << seen.size();
  EXPECT_EQ(seen, (std::vector<std::string>{"bob sees the serve", "bob returns",
                                            "alice sees the return", "bob sees his point"}));

  // The serve arrived mirrored: the ghost started where Alice struck it, heading for Bob's half.
  EXPECT_NEAR(serveGhost.x, Wire(launch).x, 1e-4f);
  EXPECT_NEAR(serveGhost.y, -Wire(launch).y, 1e-4f);
  EXPECT_NEAR(serveContact.x, 0.8f, 1e-6f);
  EXPECT_NEAR(serveContact.y, -2.7f, 1e-6f);
  // Bob's return arrived on Alice's court mirrored, the no-curve marker kept by its x.
  EXPECT_FLOAT_EQ(alice.score->GetMainContactPoint().x, -1.0f);
  EXPECT_FLOAT_EQ(alice.score->GetMainContactPoint().y, -2.5f);
  EXPECT_FLOAT_EQ(alice.score->GetCurrentCurvePoint().x, -100.0f);

  // Alice missed on her own side: both phones count Bob's point once and give him the serve.
  EXPECT_EQ(alice.score->Rally().opponentScore, 1);
  EXPECT_EQ(alice.score->Rally().yourScore, 0);
  EXPECT_EQ(bob.score->Rally().opponentScore, 0);
  EXPECT_EQ(alice.score->Rally().servingTurn, "Opponent");
  EXPECT_EQ(bob.score->Rally().servingTurn, "You");
  EXPECT_EQ(bob.score->Nodes().pointText->text, "Alice missed the ball");
  EXPECT_EQ(bob.score->GetHitCount(), 2);
  EXPECT_EQ(alice.score->GetHitCount(), 2);
}

TEST(OnlineMatch, TwoHeadlessPlayersPlayWholeMatchesWithSpecialsAndNeitherRefusesTheOther) {
  ThreadLog log;
  TestService service;
  OnlineDevice alice("alice", service.ClientConfig(), 11);
  OnlineDevice bob("bob", service.ClientConfig(), 12);
  // The fastest special (the laser) against the one that bends most (the shuriken).
  SignIn(alice, {"Alice", 480, 520, 3, 1, 2, 5});
  SignIn(bob, {"Bob", 450, 500, 5, 3, 1, 12});
  ASSERT_TRUE(Connect(alice));
  ASSERT_TRUE(Connect(bob));
  ASSERT_TRUE(alice.client->CreateRoom("WHLM", PrivateRoom()));
  ASSERT_TRUE(RunDevices(
      {&alice}, [&] { return alice.client->InRoom(); }, 5.0));
  ASSERT_TRUE(bob.client->JoinRoom("WHLM"));
  for (OnlineDevice* device : {&alice, &bob}) {
    device->Use();
    AutoPlayer* player = device->world->CreateBehaviour<AutoPlayer>("autoPlayer", nullptr);
    player->skill = 0.7f;
    player->armSpecials = true;
  }

  // Each side counts the other's specials as they arrive.
  OnlineDevice* devices[] = {&alice, &bob};
  int received[2] = {0, 0};
  bool special[2] = {false, false};
  auto played = [&] {
    for (int i = 0; i < 2; ++i) {
      const ScoreHandler& score = *devices[i]->score;
      bool now = score.IsItMyTurn() && !score.IsBallInHand() && score.Effects().ballIsSpecial;
      if (now && !special[i]) ++received[i];
      special[i] = now;
    }
    return !alice.score->IsGameOn() && !bob.score->IsGameOn();
  };
  // Three matches in the room, the second and third started again on both phones.
  for (int match = 0; match < 3; ++match) {
    if (match > 0) {
      for (OnlineDevice* device : devices) {
        device->Use();
        device->game->HandleStartGame(true, true, "Normal", false);
      }
    }
    ASSERT_TRUE(RunDevices(
        {&alice, &bob}, [&] { return alice.score->IsGameOn() && bob.score->IsGameOn(); }, 10.0))
        << match;
    ASSERT_TRUE(RunDevices({&alice, &bob}, played, 900.0)) << match;
    // Both phones saw the same match, to its end.
    const RallyState& a = alice.score->Rally();
    const RallyState& b = bob.score->Rally();
    EXPECT_EQ(a.yourScore, b.opponentScore) << match;
    EXPECT_EQ(a.opponentScore, b.yourScore) << match;
    EXPECT_GE(std::max(a.yourScore, a.opponentScore), 5) << match;
    EXPECT_GE(std::abs(a.yourScore - a.opponentScore), 2) << match;
  }
  // Each played its specials, and neither refused a single call of the other.
  EXPECT_GT(received[0], 0);
  EXPECT_GT(received[1], 0);
  EXPECT_EQ(log.Count("Refused", ""), 0);
}

TEST(OnlineMatch, AnAccountLieAndValuesNoCourtCanHaveAreRefusedWithoutHarm) {
  ThreadLog log;
  TestService service;
  TestPlayer mallory("mallory", service.ClientConfig());
  OnlineDevice alice("alice", service.ClientConfig(), 7);
  SignIn(alice, {"Alice", 300, 300, 2, 0, 0, 0});
  ASSERT_TRUE(ConnectAndWait(mallory, "eu"));
  ASSERT_TRUE(Connect(alice));
  ASSERT_TRUE(mallory.client->CreateRoom("ZQWD", PrivateRoom()));
  ASSERT_TRUE(PumpUntil({&mallory}, [&] { return mallory.events.Has("joined"); }));
  ASSERT_TRUE(alice.client->JoinRoom("ZQWD"));
  // Alice joins as the guest: the other side serves, so a hit from it is what she waits for.
  ASSERT_TRUE(RunDevices(
      {&alice}, [&] { return alice.score->IsGameOn(); }, 5.0));
  ASSERT_EQ(alice.score->Rally().servingTurn, "Opponent");

  auto send = [&](const std::string& call, NetArgs args) {
    ASSERT_TRUE(mallory.client->SendRemoteCall(RpcTarget::Others, call, std::move(args)));
    mallory.client->Flush();
  };
  auto runUntil = [&](const std::function<bool()>& done) {
    return RunDevices(
        {&alice},
        [&] {
          mallory.client->Service();
          return done();
        },
        5.0);
  };

  // A peer that claims another account is not believed.
  send("SharePlayerInformation", {int32_t{0}, std::string("user-carol"), std::string("Carol"),
                                  int32_t{100}, int32_t{100}, int32_t{2}});
  ASSERT_TRUE(runUntil([&] { return log.Contains("\"user-carol\""); }));
  EXPECT_TRUE(
      log.Contains("Refused SharePlayerInformation from the opponent: it claims the "
                   "account \"user-carol\" but the room service knows it as "
                   "\"user-mallory\""));
  EXPECT_FALSE(alice.game->HasGotOpponentInfo());
  EXPECT_EQ(alice.game->GetPlayerInfo("Opponent", "Name").ToText(), "Opponent");

  // Values no court can have: each is refused with its reason and changes nothing.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The other side's serve, first bouncing on its own half.
  auto hit = [](float bx, float by, float speed, uint8_t move) {
    return NetArgs{bx, by, 0.5f, 2.8f, 0.4f, -2.6f, speed, move, uint8_t{3}};
  };
  struct Bad {
    std::string call;
    NetArgs args;
    std::string reason;
  };
  const Bad bad[] = {
      {"ShareCharacterInformation",
       {int32_t{99}, int32_t{0}, int32_t{0}, int32_t{0}, int32_t{0}, int32_t{0}, int32_t{1}},
       "Skin index 99 outside the catalogue"},
      {"ShareCharacterInformation",
       {int32_t{1}, int32_t{0}, int32_t{0}, int32_t{0}, int32_t{-1}, int32_t{0}, int32_t{1}},
       "Move index -1 outside the catalogue"},
      {"ShareCharacterInformation", {1.5f, std::string("x")}, "arguments of the wrong types"},
      {"ShareMovement", {Vec2{40.0f, -6.0f}, int32_t{0}}, "target outside the court"},
      {"ShareMovement", {Vec2{1.0f, -6.0f}, int32_t{7}}, "unknown movement mode"},
      {"ShareHits", hit(1.0f, -60.0f, 1.5f, 0), "ball position outside the court"},
      {"ShareHits", hit(1.0f, -6.0f, 99.0f, 0), "speed out of range"},
      {"ShareHits", hit(1.0f, -6.0f, 0.0f, 0), "speed out of range"},
      {"ShareHits", hit(1.0f, -6.0f, 1.5f, 40), "unknown special move"},
      {"ShareHits", {1.0f, -6.0f}, "arguments of the wrong types"},
      {"Score", {std::string("Everyone")}, "unknown role"},
      {"EnteredHall", {int32_t{1}}, "arguments of the wrong types"},
  };
  // A number that is not finite never travels: the room client will not encode it, and the
  // court's own checks refuse it should it come another way.
  EXPECT_FALSE(mallory.client->SendRemoteCall(RpcTarget::Others, "ShareMovement",
                                              {Vec2{nan, -6.0f}, int32_t{0}}));
  alice.Use();
  EXPECT_FALSE(RallySync::ReceiveMovement({nan, -6.0f}, 0));
  EXPECT_FALSE(RallySync::ReceiveHits({1.0f, -6.0f}, {0.5f, 2.8f}, {inf, -100.0f}, 1.5f, 0, 3));
  EXPECT_FALSE(RallySync::ReceiveHits({1.0f, -6.0f}, {0.5f, 2.8f}, court::kNoCurve, nan, 0, 3));
  const Vec2 target = alice.opponent->Motion().opponentTargetPos;
  const int skin = alice.opponent->Looks().skinIndex;
  for (const Bad& b : bad) {
    const std::string refused = "Refused " + b.call + " from the ";
    const int before = log.Count(refused, b.reason);
    send(b.call, b.args);
    ASSERT_TRUE(runUntil([&] { return log.Count(refused, b.reason) > before; }))
        << b.call << ": " << b.reason;
  }
  EXPECT_EQ(alice.opponent->Looks().skinIndex, skin);
  EXPECT_EQ(alice.opponent->Motion().opponentTargetPos, target);
  EXPECT_TRUE(alice.score->IsBallInHand());
  EXPECT_EQ(alice.score->Rally().yourScore + alice.score->Rally().opponentScore, 0);

  // The same peer telling the truth is heard, and the match plays on.
  send("SharePlayerInformation", {int32_t{0}, std::string("user-mallory"), std::string("Mallory"),
                                  int32_t{90}, int32_t{95}, int32_t{42}});
  send("ShareCharacterInformation",
       {int32_t{2}, int32_t{1}, int32_t{0}, int32_t{0}, int32_t{4}, int32_t{0}, int32_t{3}});
  send("ShareMovement", {Vec2{1.0f, -6.0f}, int32_t{0}});
  ASSERT_TRUE(runUntil([&] { return alice.score->Rally().ballResetDone; }));
  send("ShareHits", hit(1.0f, -6.0f, 1.5f, 4));  // once the ball can be in its hand
  ASSERT_TRUE(runUntil([&] { return !alice.score->IsBallInHand(); }));
  EXPECT_EQ(alice.game->GetPlayerInfo("Opponent", "Name").ToText(), "Mallory");
  EXPECT_EQ(alice.game->opponent().opponentTrophyMaxAmount, 95);
  EXPECT_EQ(alice.game->opponent().opponentAvatarIndex, 0);  // past the avatar catalogue: avatar 0
  EXPECT_EQ(alice.opponent->Looks().skinIndex, 2);
  EXPECT_EQ(alice.opponent->Motion().opponentTargetPos, (Vec2{1.0f, 6.0f}));
  EXPECT_NEAR(GhostStart(*alice.score).x, 1.0f, 1e-5f);
  EXPECT_NEAR(GhostStart(*alice.score).y, 6.0f, 1e-5f);
  EXPECT_EQ(alice.score->GetMainContactPoint(), (Vec2{0.5f, -2.8f}));
  EXPECT_TRUE(alice.score->IsItMyTurn());
}

// A forged call of the other device, the reason it is refused for, and what it tries.
struct Forged {
  std::string what;
  std::string call;
  NetArgs args;
  std::string reason;
};

// A hit as the other device sends it, in its own coordinates.
NetArgs Hit(Vec2 ball, Vec2 landing, Vec2 bend, float speed, int move, int power) {
  return NetArgs{ball.x,
                 ball.y,
                 landing.x,
                 landing.y,
                 bend.x,
                 bend.y,
                 speed,
                 static_cast<uint8_t>(move),
                 static_cast<uint8_t>(power)};
}

TEST(OnlineMatch, APeerIsTrustedOnlyForWhatItOwns) {
  ThreadLog log;
  TestService service;
  TestPlayer mallory("mallory", service.ClientConfig());
  OnlineDevice alice("alice", service.ClientConfig(), 9);
  SignIn(alice, {"Alice", 300, 300, 2, 0, 0, 0});
  ASSERT_TRUE(ConnectAndWait(mallory, "eu"));
  ASSERT_TRUE(Connect(alice));
  ASSERT_TRUE(mallory.client->CreateRoom("PWND", PrivateRoom()));
  ASSERT_TRUE(PumpUntil({&mallory}, [&] { return mallory.events.Has("joined"); }));
  ASSERT_TRUE(alice.client->JoinRoom("PWND"));
  auto send = [&](const std::string& call, NetArgs args) {
    ASSERT_TRUE(mallory.client->SendRemoteCall(RpcTarget::Others, call, std::move(args)));
    mallory.client->Flush();
  };
  auto runUntil = [&](const std::function<bool()>& done, double seconds = 5.0) {
    return RunDevices(
        {&alice},
        [&] {
          mallory.client->Service();
          return done();
        },
        seconds);
  };
  auto refused = [&](const Forged& f) {
    const std::string refusal = "Refused " + f.call + " from the ";
    const int before = log.Count(refusal, f.reason);
    send(f.call, f.args);
    return runUntil([&] { return log.Count(refusal, f.reason) > before; });
  };
  // The same with Alice's game held still while the call travels (only the room clients are
  // pumped), for calls refused for coming too soon: however slow the network, no game time
  // passes meanwhile.
  auto refusedAtOnce = [&](const Forged& f) {
    const std::string refusal = "Refused " + f.call + " from the ";
    const int before = log.Count(refusal, f.reason);
    send(f.call, f.args);
    return PumpUntil({&mallory}, [&] {
      alice.Service();
      return log.Count(refusal, f.reason) > before;
    });
  };
  // Mallory says truly who she is and what she plays with (the fireball, a bar of 5), and is the
  // room's master: she serves first, and Alice, the guest, waits for her serve.
  ASSERT_TRUE(runUntil([&] { return alice.score->IsGameOn(); }));
  send("SharePlayerInformation", {int32_t{0}, std::string("user-mallory"), std::string("Mallory"),
                                  int32_t{90}, int32_t{95}, int32_t{1}});
  send("ShareCharacterInformation",
       {int32_t{2}, int32_t{1}, int32_t{0}, int32_t{0}, int32_t{4}, int32_t{0}, int32_t{3}});
  ASSERT_TRUE(runUntil(
      [&] {
        return alice.score->Rally().ballResetDone && alice.game->HasGotOpponentInfo() &&
               alice.opponent->Looks().selectedMove == 4;
      },
      10.0));
  ASSERT_EQ(alice.score->Rally().servingTurn, "Opponent");
  const RallyState& rally = alice.score->Rally();

  // Before the first serve. Its serve is struck from its serve spot and first bounces on its
  // own half.
  const Vec2 spot{0.0f, -7.0f}, bounce{0.4f, -2.6f};
  const Forged beforeServe[] = {
      {"a point it gives itself", "Score", {std::string("Master")}, "a point for its own side"},
      {"a serve landing far off the table, at speed 29", "ShareHits",
       Hit(spot, {7.0f, 12.0f}, bounce, 29.0f, 4, 3), "outside the landing zone"},
      {"a serve onto the table faster than any", "ShareHits",
       Hit(spot, {0.5f, 2.8f}, bounce, 29.0f, 4, 3), "speed out of range"},
      {"a serve first bouncing on the receiver's half", "ShareHits",
       Hit(spot, {0.5f, 2.8f}, {0.4f, 2.6f}, 1.5f, 4, 3), "outside the server's landing zone"},
      {"a special with an empty bar", "ShareHits", Hit(spot, {0.5f, 2.8f}, bounce, -2.5f, 4, 3),
       "bar not full (0 of 5"},
      {"a special of a move it does not play", "ShareHits",
       Hit(spot, {0.5f, 2.8f}, bounce, -3.5f, 5, 3), "not of its own move 4"},
  };
  for (const Forged& f : beforeServe)
    EXPECT_TRUE(refused(f)) << f.what << "\n" << log.Lines("Refused");
  // However often it claims the points, the match does not end on its word.
  for (int i = 0; i < 6; ++i) send("Score", {std::string("Master")});
  ASSERT_TRUE(runUntil([&] { return log.Count("Refused Score", "own side") >= 7; }));
  EXPECT_TRUE(alice.score->IsGameOn());
  EXPECT_EQ(rally.yourScore + rally.opponentScore, 0);
  EXPECT_TRUE(alice.score->IsBallInHand());

  // Her true serve is taken, and Alice returns it.
  send("ShareHits", Hit(spot, {0.5f, 2.8f}, bounce, 1.5f, 4, 3));
  ASSERT_TRUE(runUntil([&] { return alice.score->IsItMyTurn() && !alice.score->IsBallInHand(); }));
  ASSERT_TRUE(runUntil([&] { return alice.score->CarrierPosition().y < -8.0f; }));
  alice.Use();
  alice.score->HandleBallHit(alice.score->CarrierPosition(), {-1.0f, 2.5f}, court::kNoCurve, 1.2f,
                             0, 2, "You");

  // In the middle of the match.
  EXPECT_TRUE(
      refusedAtOnce({"a return struck before Alice's shot could have reached it", "ShareHits",
                     Hit({-1.0f, -6.0f}, {0.3f, 2.6f}, court::kNoCurve, 1.5f, 4, 2),
                     "before this side's shot could have reached it"}));
  const Forged midMatch[] = {
      {"who it is, told again",
       "SharePlayerInformation",
       {int32_t{0}, std::string("user-mallory"), std::string("Mallory the Great"), int32_t{900},
        int32_t{950}, int32_t{1}},
       "the match is under way"},
      {"what it plays with, changed",
       "ShareCharacterInformation",
       {int32_t{1}, int32_t{1}, int32_t{0}, int32_t{0}, int32_t{5}, int32_t{0}, int32_t{30}},
       "the match is under way"},
      {"the hall entered once more", "EnteredHall", {}, "the match is under way"},
  };
  for (const Forged& f : midMatch)
    EXPECT_TRUE(refused(f)) << f.what << "\n" << log.Lines("Refused");
  EXPECT_EQ(alice.game->GetPlayerInfo("Opponent", "Name").ToText(), "Mallory");
  EXPECT_EQ(alice.game->opponent().opponentTrophyAmount, 90);
  EXPECT_EQ(alice.opponent->Looks().selectedMove, 4);
  EXPECT_EQ(alice.opponent->Looks().skinIndex, 2);
  EXPECT_FALSE(alice.score->IsItMyTurn());

  // A point it concedes is its own to give. After two the serve is hers again, but not at once.
  for (int i = 0; i < 2; ++i) send("Score", {std::string("Guest")});
  ASSERT_TRUE(runUntil([&] { return rally.yourScore == 2; }));
  ASSERT_EQ(rally.servingTurn, "Opponent");
  EXPECT_TRUE(refusedAtOnce({"a serve before the ball can be in her hand", "ShareHits",
                             Hit(spot, {0.5f, 2.8f}, bounce, 1.5f, 4, 3),
                             "before the ball can be in the server's hand"}));
  EXPECT_TRUE(alice.score->IsBallInHand());

  // Alice's own losses are hers to report: two of Mallory's serves go past her, and she holds
  // her own serve too long once.
  auto unreturnedServe = [&] {
    ASSERT_TRUE(runUntil([&] { return rally.ballResetDone && alice.score->IsBallShown(); }));
    const int before = rally.opponentScore;
    send("ShareHits", Hit(spot, {1.5f, 2.9f}, bounce, 1.6f, 4, 3));
    ASSERT_TRUE(runUntil([&] { return rally.opponentScore == before + 1; }, 10.0));
  };
  unreturnedServe();
  ASSERT_EQ(rally.servingTurn, "You");
  ASSERT_TRUE(runUntil([&] { return rally.opponentScore == 2; }, 10.0));
  unreturnedServe();
  // Mallory concedes three more: 5-3, the match is Alice's. A late point for Mallory does not
  // turn it into 5-4, nothing else counts after the end, and no ball comes back onto the court.
  for (int i = 0; i < 3; ++i) send("Score", {std::string("Guest")});
  ASSERT_TRUE(runUntil([&] { return !alice.score->IsGameOn(); }));
  ASSERT_EQ(rally.yourScore, 5);
  ASSERT_EQ(rally.opponentScore, 3);
  const Forged afterEnd[] = {
      {"a late point for its side", "Score", {std::string("Master")}, "no match is running"},
      {"a point it concedes after the end", "Score", {std::string("Guest")}, "no match is running"},
      {"a hit after the end", "ShareHits", Hit(spot, {0.5f, 2.8f}, bounce, 1.5f, 4, 3),
       "no match is running"},
  };
  for (const Forged& f : afterEnd)
    EXPECT_TRUE(refused(f)) << f.what << "\n" << log.Lines("Refused");
  runUntil([] { return false; }, 4.0);
  EXPECT_EQ(rally.yourScore, 5);
  EXPECT_EQ(rally.opponentScore, 3);
  EXPECT_FALSE(alice.score->IsGameOn());
  EXPECT_FALSE(alice.score->IsBallShown());
  EXPECT_EQ(alice.game->matchEnd().lastGameEnd.winner, "You");
}

TEST(OnlineMatch, MeetingTheSameAccountOnTheOtherSideLeavesTheGame) {
  ThreadLog log;
  TestService service;
  TestPlayer twin("alice", service.ClientConfig());  // the same account on a second phone
  OnlineDevice alice("alice", service.ClientConfig(), 8);
  SignIn(alice, {"Alice", 300, 300, 2, 0, 0, 0});
  ASSERT_TRUE(ConnectAndWait(twin, "eu"));
  ASSERT_TRUE(Connect(alice));
  ASSERT_TRUE(twin.client->CreateRoom("TWND", PrivateRoom()));
  ASSERT_TRUE(PumpUntil({&twin}, [&] { return twin.events.Has("joined"); }));
  ASSERT_TRUE(alice.client->JoinRoom("TWND"));
  ASSERT_TRUE(RunDevices(
      {&alice}, [&] { return alice.score->IsGameOn(); }, 5.0));

  ASSERT_TRUE(
      twin.client->SendRemoteCall(RpcTarget::Others, "SharePlayerInformation",
                                  {int32_t{0}, std::string("user-alice"), std::string("Alice"),
                                   int32_t{300}, int32_t{300}, int32_t{2}}));
  twin.client->Flush();
  ASSERT_TRUE(RunDevices(
      {&alice},
      [&] {
        twin.client->Service();
        return !alice.score->IsGameOn();
      },
      5.0));
  EXPECT_TRUE(log.Contains("The opponent is this same account, leaving the game"));
  EXPECT_FALSE(alice.game->HasGotOpponentInfo());
}
