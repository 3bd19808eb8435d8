// Who may write what: the rules the server enforces on the game's collections.
#include <gtest/gtest.h>

#include "server/documents/AccessRules.h"

namespace {

const Caller kMe{"me", false};
const Precondition kAtVersion{Precondition::Kind::Version, 7};
const Precondition kNone{};

DataMap Entry(int64_t score) {
  return DataMap{{"avatar", 1}, {"username", "Ada"}, {"score", score}, {"trophy", 12}};
}

// A full board of 50 entries "p0".."p49" with scores 100 + i, so "p0" holds the lowest.
DataMap FullBoard() {
  DataMap scores;
  for (int i = 0; i < 50; ++i) scores["p" + std::to_string(i)] = Entry(100 + i);
  return DataMap{{"Scores", scores}, {"playerCount", 60}};
}

int WriteBoard(const DataMap* current, const DataMap& next, const Precondition& p = kAtVersion) {
  return AccessRules::Write(kMe, "leaderboards", "202652", WriteKind::Put, p, current, next, next)
      .status;
}

}  // namespace

TEST(AccessRules, LeaderboardWrites) {
  DataMap board = FullBoard();
  DataMap& scores = *board["Scores"].AsMap();
  struct Case {
    const char* what;
    std::function<DataMap()> next;
    int status;
  };
  const Case cases[] = {
      {"replace the lowest entry with one's own, counting oneself",
       [&] {
         DataMap b = board, s = scores;
         s.erase("p0");
         s["me"] = Entry(101);
         b["Scores"] = s;
         b["playerCount"] = 61;
         return b;
       },
       0},
      {"only count oneself without entering",
       [&] {
         DataMap b = board;
         b["playerCount"] = 61;
         return b;
       },
       0},
      {"forge another player's score",
       [&] {
         DataMap b = board, s = scores;
         s["p3"] = Entry(99999);
         b["Scores"] = s;
         return b;
       },
       403},
      {"remove an entry that is not the lowest",
       [&] {
         DataMap b = board, s = scores;
         s.erase("p9");
         s["me"] = Entry(500);
         b["Scores"] = s;
         return b;
       },
       403},
      {"remove two entries",
       [&] {
         DataMap b = board, s = scores;
         s.erase("p0");
         s.erase("p1");
         s["me"] = Entry(500);
         b["Scores"] = s;
         return b;
       },
       403},
      {"raise the count by two",
       [&] {
         DataMap b = board;
         b["playerCount"] = 62;
         return b;
       },
       403},
      {"lower the count",
       [&] {
         DataMap b = board;
         b["playerCount"] = 1;
         return b;
       },
       403},
      {"a 51st entry",
       [&] {
         DataMap b = board, s = scores;
         s["me"] = Entry(500);
         b["Scores"] = s;
         return b;
       },
       403},
      {"an entry of the wrong shape",
       [&] {
         DataMap b = board, s = scores;
         s.erase("p0");
         s["me"] = DataMap{{"score", "lots"}};
         b["Scores"] = s;
         return b;
       },
       400},
      {"an unknown field",
       [&] {
         DataMap b = board;
         b["prize"] = 1000;
         return b;
       },
       400},
  };
  for (const Case& c : cases) EXPECT_EQ(WriteBoard(&board, c.next()), c.status) << c.what;

  // A new board: create-only with the writer's own entry is fine; an unconditional write is not.
  DataMap fresh{{"Scores", DataMap{{"me", Entry(40)}}}, {"playerCount", 1}};
  EXPECT_EQ(WriteBoard(nullptr, fresh, Precondition{Precondition::Kind::Absent, 0}), 0);
  EXPECT_EQ(WriteBoard(nullptr, fresh, kNone), 403);
  // Dropping an entry from a board that is not full is refused.
  DataMap small{{"Scores", DataMap{{"p1", Entry(5)}}}, {"playerCount", 1}};
  DataMap replaced{{"Scores", DataMap{{"me", Entry(50)}}}, {"playerCount", 2}};
  EXPECT_EQ(WriteBoard(&small, replaced), 403);
  EXPECT_EQ(AccessRules::Write(kMe, "leaderboards", "202652", WriteKind::Patch, kAtVersion, &board,
                               board, board)
                .status,
            403);
}

TEST(AccessRules, OwnDocumentsSettingsCountersAndFeedback) {
  DataMap any{{"coins", 1}};
  auto write = [](const Caller& who, const char* collection, const char* id, WriteKind kind,
                  const DataMap* current, const DataMap& given, const DataMap& result) {
    return AccessRules::Write(who, collection, id, kind, Precondition{}, current, given, result)
        .status;
  };
  EXPECT_EQ(write(kMe, "users", "me", WriteKind::Put, nullptr, any, any), 0);
  EXPECT_EQ(write(kMe, "users", "someone", WriteKind::Put, nullptr, any, any), 403);
  EXPECT_EQ(write(kMe, "users", "someone", WriteKind::Delete, nullptr, {}, {}), 403);
  EXPECT_EQ(write(kMe, "gamesettings", "settings", WriteKind::Put, nullptr, any, any), 403);
  EXPECT_EQ(write(Caller{"", true}, "gamesettings", "settings", WriteKind::Put, nullptr, any, any),
            0);
  EXPECT_EQ(write(kMe, "accounts", "me", WriteKind::Put, nullptr, any, any), 403);

  DataMap counters{{"eu", 40}, {"us", 12}};
  DataMap eu{{"eu", 41}};
  DataMap merged{{"eu", 41}, {"us", 12}};
  EXPECT_EQ(write(kMe, "onlineCounters", "counters", WriteKind::Patch, &counters, eu, merged), 0);
  EXPECT_EQ(write(kMe, "onlineCounters", "counters", WriteKind::Put, &counters, eu, eu), 403);
  DataMap mars{{"mars", 1}};
  EXPECT_EQ(write(kMe, "onlineCounters", "counters", WriteKind::Patch, nullptr, mars, mars), 400);
  DataMap negative{{"eu", -5}};
  EXPECT_EQ(write(kMe, "onlineCounters", "counters", WriteKind::Patch, nullptr, negative, negative),
            400);
  EXPECT_EQ(write(kMe, "onlineCounters", "other", WriteKind::Patch, nullptr, eu, eu), 403);

  DataMap note{{"txt123", "Great game"}};
  DataMap sneaky{{"coins", "Great game"}};
  EXPECT_EQ(write(kMe, "feedback", "me", WriteKind::Patch, nullptr, note, note), 0);
  EXPECT_EQ(write(kMe, "feedback", "me", WriteKind::Put, nullptr, note, note), 403);
  EXPECT_EQ(write(kMe, "feedback", "someone", WriteKind::Patch, nullptr, note, note), 403);
  EXPECT_EQ(write(kMe, "feedback", "me", WriteKind::Patch, nullptr, sneaky, sneaky), 400);

  EXPECT_EQ(AccessRules::Read(kMe, "users", "someone"), AccessRules::ReadAccess::Profile);
  EXPECT_EQ(AccessRules::Read(kMe, "feedback", "me"), AccessRules::ReadAccess::Denied);
  DataMap user{{"username", "Ada"}, {"coins", 5000}, {"Stats", DataMap{}}, {"Winnings", DataMap{}}};
  DataMap profile = AccessRules::ProfileView(user);
  EXPECT_TRUE(profile.count("username") && profile.count("Stats"));
  EXPECT_FALSE(profile.count("coins") || profile.count("Winnings"));
}
