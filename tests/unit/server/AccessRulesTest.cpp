// Who may write what: the rules the server enforces on the game's collections.
#include <gtest/gtest.h>

#include <optional>

#include "common/Ticks.h"
#include "server/documents/AccessRules.h"
#include "server/documents/LeaderboardRules.h"
#include "server/documents/LeaderboardWeek.h"

namespace {

// The second field is what sets a player apart. The settings test passes true with an empty id,
// and that caller may write gamesettings, which is refused to this one.
const Caller kMe{"me", false};
// The default for board writes. AccessRules::Write is handed no stored version, so the 7 has
// nothing to be compared with there and only the kind of condition can matter.
const Precondition kAtVersion{Precondition::Kind::Version, 7};
const Precondition kNone{};

// The name is a DataValue, not a string, so that a case can pass a number where a text belongs.
DataMap Entry(int64_t score, DataValue name = "Ada") {
  return DataMap{{"avatar", 1}, {"username", name}, {"score", score}, {"trophy", 12}};
}

// A full board of 50 entries "p0".."p49" with scores 300 + 10 i, so "p0" holds the lowest.
DataMap FullBoard() {
  // The scores run from 300 (p0) over 310 (p1) to 790 (p49). The playerCount of 60 is above the 50
  // entries, because players can be counted without holding a place on the board.
  DataMap scores;
  for (int i = 0; i < 50; ++i) scores["p" + std::to_string(i)] = Entry(300 + 10 * i);
  return DataMap{{"Scores", scores}, {"playerCount", 60}};
}

// Ticks are counted from an earlier origin than Unix time, so the epoch is subtracted first and
// the rest divided by the ticks in one millisecond.
int64_t MillisAt(int year, int month, int day, int hour, int minute = 0) {
  int64_t ticks = Ticks::FromCivil(CivilTime{year, month, day, hour, minute, 0, 0});
  return (ticks - Ticks::kUnixEpoch) / (Ticks::kPerSecond / 1000);
}

// Monday 28 December 2026 at noon: week 202652, with a cap of 100000 and a grace of 2 minutes.
BoardTerms Terms(int64_t now = MillisAt(2026, 12, 28, 12)) {
  return BoardTerms{now, 120'000, 100'000};
}

// Returns the bare status: 0 is accepted, anything else is the refusal's code. A null `current`
// stands for a board that does not exist yet.
int WriteBoard(const DataMap* current, const DataMap& next, const Precondition& p = kAtVersion,
               const BoardTerms& terms = Terms(), const std::string& week = "202652",
               bool* counts = nullptr) {
  // Write gets the address of this copy, so the caller's terms stay as they are. The board is
  // passed as both the given and the resulting document, since a Put stores exactly what was sent.
  BoardTerms copy = terms;
  return AccessRules::Write(kMe, "leaderboards", week, WriteKind::Put, p, current, next, next,
                            &copy, counts)
      .status;
}

// The board with the writer's entry set (or nothing), the entry `leaving` dropped, and the count
// raised by `counted`.
DataMap Changed(const DataMap& board, std::optional<DataMap> mine, const char* leaving = nullptr,
                int counted = 0) {
  DataMap next = board;
  DataMap scores = data::MapOrEmpty(board, "Scores");
  // The erase comes before the insert. With p0 leaving and an entry of one's own, a full board
  // stays at 50; with "me" leaving and no entry, the writer just gives up the place.
  if (leaving) scores.erase(leaving);
  if (mine) scores["me"] = *mine;
  next["Scores"] = scores;
  next["playerCount"] = data::Int64(board, "playerCount") + counted;
  return next;
}

}  // namespace

TEST(AccessRules, LeaderboardWrites) {
  const DataMap board = FullBoard();
  // The writer now holds 500 in place of p0, which leaves 50 entries, p1 with 310 as the lowest,
  // and the count still at 60.
  DataMap onBoard = Changed(board, Entry(500), "p0");
  struct Case {
    const char* what;
    const DataMap* current;
    DataMap next;
    int status;
    // Expected value of the flag that Write reports: true in the accepted cases that raise
    // playerCount by one.
    bool counts = false;
  };
  // The forged 99999 stays under the cap of 100000, so the refusal comes from touching p3's entry
  // and not from the size of the score.
  DataMap forged = board;
  (*forged["Scores"].AsMap())["p3"] = Entry(99999);
  // Both p0 and p1 go while one entry comes in, so the board would shrink to 49.
  DataMap twoLeave = Changed(board, Entry(900), "p0");
  twoLeave["Scores"].AsMap()->erase("p1");
  // A malformed value gives 400, a well-formed change that is not the writer's to make gives 403.
  // Most cases break one rule only: the bad names come with a score of 900 and p0 leaving, which
  // would be accepted with a good name. The fall from 500 to 400 would still beat the lowest, 310,
  // yet is refused. The sixteen accented letters take 32 bytes in UTF-8, so the name limit counts
  // characters, not bytes.
  const Case cases[] = {
      {"a newcomer beating the lowest takes its place", &board, Changed(board, Entry(301), "p0", 1),
       0, true},
      {"a newcomer equal to the lowest does not enter", &board, Changed(board, Entry(300), "p0", 1),
       403},
      {"a newcomer of 0 does not push anyone out", &board, Changed(board, Entry(0), "p0"), 403},
      {"counting oneself without entering", &board, Changed(board, std::nullopt, nullptr, 1), 0,
       true},
      {"a raise of one's own entry", &onBoard, Changed(onBoard, Entry(800)), 0},
      {"a score that falls", &onBoard, Changed(onBoard, Entry(400)), 403},
      {"a score above the week's cap", &board, Changed(board, Entry(100'001), "p0"), 400},
      {"the largest 64-bit score", &board, Changed(board, Entry(INT64_MAX), "p0"), 400},
      {"a negative score", &board, Changed(board, Entry(-5), "p0"), 400},
      {"a score that is not whole", &board,
       Changed(board, DataMap{{"username", "Ada"}, {"score", 301.5}}, "p0"), 400},
      {"forging another player's score", &board, forged, 403},
      {"removing an entry that is not the lowest", &board, Changed(board, Entry(900), "p9"), 403},
      {"removing two entries", &board, twoLeave, 403},
      {"a 51st entry", &board, Changed(board, Entry(900)), 403},
      {"leaving one's own place", &onBoard, Changed(onBoard, std::nullopt, "me"), 403},
      {"raising the count by two", &board, Changed(board, std::nullopt, nullptr, 2), 403},
      {"lowering the count", &board, Changed(board, std::nullopt, nullptr, -1), 403},
      {"markup in the name", &board, Changed(board, Entry(900, "<b>Ada</b>"), "p0"), 400},
      {"a control character in the name", &board, Changed(board, Entry(900, "Ada\x07"), "p0"), 400},
      {"a zero-width space in the name", &board, Changed(board, Entry(900, "A\u200Bda"), "p0"),
       400},
      {"a forbidden symbol in the name", &board, Changed(board, Entry(900, "Ada#1"), "p0"), 400},
      {"a name of 17 characters", &board, Changed(board, Entry(900, std::string(17, 'a')), "p0"),
       400},
      {"a name of 16 letters with accents", &board,
       Changed(board,
               Entry(900,
                     "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
                     "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"),
               "p0"),
       0},
      {"a name of blanks", &board, Changed(board, Entry(900, "   "), "p0"), 400},
      {"a name that is not a text", &board, Changed(board, Entry(900, 5), "p0"), 400},
      {"an unknown field", &board,
       [&] {
         // The entries and the count stay untouched, so the extra top-level field is the only
         // change.
         DataMap b = board;
         b["prize"] = 1000;
         return b;
       }(),
       400},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so an accepted write that leaves the flag
    // unset fails the test.
    bool counts = !c.counts;
    EXPECT_EQ(WriteBoard(c.current, c.next, kAtVersion, Terms(), "202652", &counts), c.status)
        << c.what;
    // A refused write has no count to report, so the flag is not looked at.
    if (c.status == 0) {
      EXPECT_EQ(counts, c.counts) << c.what;
    }
  }

  // A new board: create-only with the writer's own entry is fine; an unconditional write is not.
  DataMap fresh{{"Scores", DataMap{{"me", Entry(40)}}}, {"playerCount", 1}};
  const Precondition absent{Precondition::Kind::Absent, 0};
  EXPECT_EQ(WriteBoard(nullptr, fresh, absent), 0);
  // The same board passed one line above. Without a condition it could replace a board that
  // another player created in the meantime.
  EXPECT_EQ(WriteBoard(nullptr, fresh, kNone), 403);
  // Dropping an entry from a board that is not full is refused.
  DataMap small{{"Scores", DataMap{{"p1", Entry(5)}}}, {"playerCount", 1}};
  // The writer's 50 beats p1's 5, but with one entry out of 50 there is room for both, so nobody
  // has to leave.
  DataMap replaced{{"Scores", DataMap{{"me", Entry(50)}}}, {"playerCount", 2}};
  EXPECT_EQ(WriteBoard(&small, replaced), 403);
  EXPECT_EQ(AccessRules::Write(kMe, "leaderboards", "202652", WriteKind::Patch, kAtVersion, &board,
                               board, board)
                .status,
            403);
  // Without the server's terms a player's board write is never taken.
  EXPECT_EQ(AccessRules::Write(kMe, "leaderboards", "202652", WriteKind::Put, absent, nullptr,
                               fresh, fresh)
                .status,
            403);

  // Which weeks are open: this one, the one that just ended for the grace period, no other.
  struct Week {
    const char* what;
    int64_t now;
    const char* week;
    int status;
  };
  // Week 202701 begins on 4 January at midnight. One minute later, 60000 ms is within the grace of
  // 120000 and 202700 still takes writes; at three minutes, 180000 ms is past it. The year's
  // change also ends a week: on 1 January the key goes from 202652 to 202700. A key of the wrong
  // form gives 400, a closed week 403.
  const Week weeks[] = {
      {"this week", MillisAt(2027, 1, 4, 12), "202701", 0},
      {"last week, long after", MillisAt(2027, 1, 4, 12), "202700", 403},
      {"last week, a minute after it ended", MillisAt(2027, 1, 4, 0, 1), "202700", 0},
      {"last week, three minutes after", MillisAt(2027, 1, 4, 0, 3), "202700", 403},
      {"the year's last week, a minute into the new year", MillisAt(2027, 1, 1, 0, 1), "202652", 0},
      {"next week", MillisAt(2027, 1, 4, 12), "202702", 403},
      {"not a week key", MillisAt(2027, 1, 4, 12), "2027x1", 400},
  };
  for (const Week& w : weeks) {
    // A create that is valid in itself is used throughout, so only the clock and the key decide.
    EXPECT_EQ(WriteBoard(nullptr, fresh, absent, Terms(w.now), w.week), w.status) << w.what;
  }
}

// The key is the year followed by a two-digit week. Days before the first full week belong to week
// 00: 3 January 2026 is still 202600, and 4 January opens 202601.
TEST(AccessRules, WeekKeys) {
  struct Case {
    int year, month, day;
    const char* key;
  };
  const Case cases[] = {{2026, 1, 2, "202600"},  {2026, 1, 3, "202600"},  {2026, 1, 4, "202601"},
                        {2026, 1, 10, "202601"}, {2026, 1, 11, "202602"}, {2024, 12, 31, "202452"},
                        {2026, 12, 24, "202651"}};
  for (const Case& c : cases) {
    // The last minute of the day is taken, so a week that changed too early in the evening would
    // show.
    EXPECT_EQ(LeaderboardWeek::KeyOf(MillisAt(c.year, c.month, c.day, 23, 59)), c.key)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(AccessRules, OwnDocumentsSettingsCountersAndFeedback) {
  DataMap any{{"coins", 1}};
  // These calls carry no condition and no board terms. `given` is what the client sent and
  // `result` the document after the write; the two differ when a patch is merged into a stored
  // document.
  auto write = [](const Caller& who, const char* collection, const char* id, WriteKind kind,
                  const DataMap* current, const DataMap& given, const DataMap& result) {
    return AccessRules::Write(who, collection, id, kind, Precondition{}, current, given, result)
        .status;
  };
  // A user document belongs to the caller whose id is its key; writing or deleting another's is
  // refused.
  EXPECT_EQ(write(kMe, "users", "me", WriteKind::Put, nullptr, any, any), 0);
  EXPECT_EQ(write(kMe, "users", "someone", WriteKind::Put, nullptr, any, any), 403);
  EXPECT_EQ(write(kMe, "users", "someone", WriteKind::Delete, nullptr, {}, {}), 403);
  EXPECT_EQ(write(kMe, "gamesettings", "settings", WriteKind::Put, nullptr, any, any), 403);
  EXPECT_EQ(write(Caller{"", true}, "gamesettings", "settings", WriteKind::Put, nullptr, any, any),
            0);
  // Even the document under the player's own id is closed here, unlike in users.
  EXPECT_EQ(write(kMe, "accounts", "me", WriteKind::Put, nullptr, any, any), 403);

  DataMap counters{{"eu", 40}, {"us", 12}};
  DataMap eu{{"eu", 41}};
  DataMap merged{{"eu", 41}, {"us", 12}};
  // The patch sends only "eu", raised from 40 to 41, and the merged document keeps "us". As a Put,
  // the same map would drop "us", so the next call is refused.
  EXPECT_EQ(write(kMe, "onlineCounters", "counters", WriteKind::Patch, &counters, eu, merged), 0);
  EXPECT_EQ(write(kMe, "onlineCounters", "counters", WriteKind::Put, &counters, eu, eu), 403);
  DataMap mars{{"mars", 1}};
  EXPECT_EQ(write(kMe, "onlineCounters", "counters", WriteKind::Patch, nullptr, mars, mars), 400);
  DataMap negative{{"eu", -5}};
  EXPECT_EQ(write(kMe, "onlineCounters", "counters", WriteKind::Patch, nullptr, negative, negative),
            400);
  // The field and value are fine, but only the document named "counters" is open.
  EXPECT_EQ(write(kMe, "onlineCounters", "other", WriteKind::Patch, nullptr, eu, eu), 403);

  DataMap note{{"txt123", "Great game"}};
  DataMap sneaky{{"coins", "Great game"}};
  // Feedback may only be merged into one's own document; a Put could wipe out earlier messages.
  // The field name counts too: txt123 is taken, coins is not, though the text is the same.
  EXPECT_EQ(write(kMe, "feedback", "me", WriteKind::Patch, nullptr, note, note), 0);
  EXPECT_EQ(write(kMe, "feedback", "me", WriteKind::Put, nullptr, note, note), 403);
  EXPECT_EQ(write(kMe, "feedback", "someone", WriteKind::Patch, nullptr, note, note), 403);
  EXPECT_EQ(write(kMe, "feedback", "me", WriteKind::Patch, nullptr, sneaky, sneaky), 400);
  // A message is 1 to 200 characters and not only blanks.
  for (const auto& [text, status] : std::vector<std::pair<std::string, int>>{
           {"", 400}, {"  \n ", 400}, {std::string(200, 'a'), 0}, {std::string(201, 'a'), 400}}) {
    // The limit is inclusive: 200 letters pass and 201 do not. A line break counts as a blank, so
    // the second text is refused although it is not empty.
    DataMap message{{"txt7", text}};
    EXPECT_EQ(write(kMe, "feedback", "me", WriteKind::Patch, nullptr, message, message), status)
        << text.size();
  }

  // Another player's document is readable only as a profile, the reduced form that ProfileView
  // makes below. Feedback cannot be read back even by its writer.
  EXPECT_EQ(AccessRules::Read(kMe, "users", "someone"), AccessRules::ReadAccess::Profile);
  EXPECT_EQ(AccessRules::Read(kMe, "feedback", "me"), AccessRules::ReadAccess::Denied);
  DataMap user{{"username", "Ada"}, {"coins", 5000}, {"Stats", DataMap{}}, {"Winnings", DataMap{}}};
  DataMap profile = AccessRules::ProfileView(user);
  EXPECT_TRUE(profile.count("username") && profile.count("Stats"));
  // The balance and the winnings stay private to the player.
  EXPECT_FALSE(profile.count("coins") || profile.count("Winnings"));
}
