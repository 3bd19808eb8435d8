// The game against broken or hostile stored data: documents nested without end, a sign-in that
// cannot be read or is refused, saves the server will not take, documents that are not what
// they should be, control characters in the name, a damaged database, a server that stays silent
// or trickles its answer, an endless settings file. In every case the game starts, tells the
// player, and keeps the old data.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>

#include "BrokenDataKit.h"
#include "CloudTestSupport.h"
#include "HostileServer.h"
#include "app/GameWorld.h"
#include "app/OnlineServices.h"
#include "common/DataJson.h"
#include "economy/CollectionManager.h"
#include "flow/GameManager.h"
#include "platform/cloud/DocumentCache.h"
#include "platform/cloud/TokenFile.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/net/RoomClient.h"
#include "platform/ports/AuthService.h"
#include "screens/account/SignInProblemPopup.h"
#include "server/app/ServerApp.h"
#include "server/storage/DocumentStore.h"
#include "services/CloudManager.h"
#include "services/LoginFlow.h"

namespace {

namespace fs = std::filesystem;

// Nested(2) gives {"a":{"a":1}}. Each level costs six characters, so the 30000 levels used below
// make about 180 KB: deep rather than large.
std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  text += "1";
  for (int i = 0; i < depth; ++i) text += "}";
  return text;
}

// What a case works with.
struct Bench {
  fs::path device;  // the player's data folder
  std::string url;  // the server the game uses; empty: the embedded one
  std::string userId;
  int32_t coins = 0;  // the progress the first session left on the server
  int32_t trophy = 0;
  std::unique_ptr<BackendServer> backend;  // behind the hostile server, when there is one
  std::unique_ptr<HostileServer> hostile;
  std::string DocumentPath() const { return "/v1/documents/users/" + userId; }
  // With a separate backend the document comes from its running store. Otherwise a temporary
  // StoredData opens the embedded database and closes it again within the statement, so call this
  // only when no session has that database open. A missing document, text that does not parse and
  // a value that is not an object all give nullopt.
  std::optional<DataMap> StoredProgress() {
    std::optional<std::string> body;
    if (backend) {
      StoreRead read = backend->app().store()->Get("users", userId);
      if (read.ok && read.document) body = read.document->body;
    } else {
      body = StoredData(device).Get("users", userId);
    }
    std::optional<DataValue> value = body ? datajson::Parse(*body) : std::nullopt;
    if (!value || !value->AsMap()) return std::nullopt;
    return *value->AsMap();
  }
};

// A stored player document with the progress of the first session and one more field.
std::string ProgressWith(const Bench& b, const std::string& extra) {
  // The extra text must be a whole member without a comma around it. Coins 777, trophy 55 and
  // "Deep":1 give {"coins":777,"trophy":55,"username":"Marta","Deep":1}. It is pasted in
  // unchecked, which lets a case put broken JSON there.
  return "{\"coins\":" + std::to_string(b.coins) + ",\"trophy\":" + std::to_string(b.trophy) +
         ",\"username\":\"Marta\"," + extra + "}";
}

// One row of the test's table. The test calls breakIt between the two sessions, check during the
// second and after once that one is destroyed. The Bench is passed as changeable, so a step can
// move the expected values for the next one.
struct BrokenCase {
  const char* name;
  bool hostile;  // the game talks to a hostile server in front of the real one
  // Breaks what the first session left.
  std::function<void(Bench&)> breakIt;
  // What the second session must show, while it runs.
  std::function<void(BrokenDataSession&, Bench&)> check;
  // What must hold once it ended (the game's server no longer holds its files).
  std::function<void(Bench&)> after = [](Bench&) {};
};

bool Loaded(BrokenDataSession& s) {
  return s.RunUntil([&] { return s.loaded(); }, 20.0);
}

void ExpectProgressKept(BrokenDataSession& s, const Bench& b) {
  // A failed ASSERT leaves only this helper, not the case that called it. The amounts are compared
  // with the snapshot taken at the load, so what the game or the case writes later does not
  // disturb them.
  ASSERT_TRUE(Loaded(s)) << s.Transcript();
  EXPECT_EQ(data::Int32(s.loadedData, "coins"), b.coins);
  EXPECT_EQ(data::Int32(s.loadedData, "trophy"), b.trophy);
}

void PrintTo(const struct BrokenCase& c, std::ostream* out);

// The words are looked for in all messages logged so far, so the order in which several arrive
// does not matter. The pop-up is only checked for having some text, since a later message may have
// replaced the one searched for.
void ExpectTold(BrokenDataSession& s, const std::string& words) {
  EXPECT_TRUE(s.RunUntil([&] { return s.told().find(words) != std::string::npos; }))
      << "told: " << s.told();
  // Through the flow controller's pop-up, as the player sees it.
  ASSERT_NE(GameManager::instance, nullptr);
  Node* holder = GameManager::instance->screens().popUpHolder;
  ASSERT_NE(holder, nullptr);
  Node* message = holder->FindDeep("Message");
  ASSERT_NE(message, nullptr);
  ASSERT_NE(message->GetComponent<Text>(), nullptr);
  EXPECT_FALSE(message->GetComponent<Text>()->text.empty());
}

void DamageSignIn(Bench& bench, const std::function<void(const fs::path&)>& damage) {
  fs::path file = bench.device / "cloud-signin.json";
  // The previous copy goes too, so the damaged file is the only sign-in left under these names.
  // concat changes the path it is called on, hence the temporary. Removing the file itself lets a
  // case put a folder in its place.
  fs::remove(fs::path(file).concat(".previous"));
  fs::remove(file);
  damage(file);
}

// Follows the sign-in problem from the question to the player's answer: the pop-up opens with the
// expected words, no user exists while it waits, and a real tap on the button then leads to a
// loaded account with another id. The waits with a condition that is always false just let frames
// pass.
void ExpectAskedAndNoGuestMade(BrokenDataSession& s, Bench& bench, const std::string& words) {
  LoginFlow* login = s.services->login();
  ASSERT_NE(login, nullptr);
  // The pop-up asks, as the player sees it.
  Node* asking = s.world->uiRoot().FindDeep("SignInProblem");
  ASSERT_NE(asking, nullptr);
  auto* popup = asking->GetComponent<SignInProblemPopup>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(s.RunUntil([&] { return popup->popup->isOpen(); })) << s.told();
  EXPECT_EQ(login->state(), LoginFlow::State::KeptSignInProblem);
  EXPECT_NE(popup->text->text().find(words), std::string::npos) << popup->text->text();
  // Nothing is made over the old account while the player has not said.
  s.RunUntil([] { return false; }, 1.0);
  EXPECT_EQ(s.services->auth().currentUser(), nullptr);
  // The unusable sign-in must already be put aside at this point, before the player has chosen
  // anything.
  EXPECT_FALSE(TokenFile(bench.device / "cloud-signin.json").PutAsideFiles().empty());
  // The player taps "New guest": only now is one made, and the old sign-in stays.
  s.RunUntil([] { return false; }, 0.3);  // the pop-up has eased in
  Node* newGuest = popup->newGuest->node();
  UiCanvas* canvas = UiCanvas::Of(newGuest);
  ASSERT_NE(canvas, nullptr);
  // The button's centre goes from its own space to the world, from there into the canvas's space
  // and then to the screen, where pointer input is given. The tap thus lands where the button is
  // really drawn, whatever the layout.
  Vec2 button = canvas->CanvasToScreen(
      canvas->node()->InverseTransformPoint(newGuest->TransformPoint(RectOf(newGuest)->center())));
  s.world->input().PushPointer(0, PointerAction::Down, button);
  // Frames run between press and release so that the game sees two separate events, as with a
  // finger.
  s.RunUntil([] { return false; }, 0.05);
  s.world->input().PushPointer(0, PointerAction::Up, button);
  ASSERT_TRUE(Loaded(s));
  EXPECT_NE(s.cloud().GetUserId(), bench.userId);
  // find() returning 0 means that the name starts with the prefix. Files that merely contain it do
  // not count.
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(bench.device))
    if (entry.path().filename().string().find("cloud-signin.json.settled-") == 0) ++kept;
  EXPECT_GE(kept, 1);
}

// Nobody played as the account: what the server holds is what the first session left.
void ExpectServerKeptProgress(Bench& bench) {
  std::optional<DataMap> stored = bench.StoredProgress();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(data::Int32(*stored, "coins"), bench.coins);
  EXPECT_EQ(data::Int32(*stored, "trophy"), bench.trophy);
}

// Rows with false change the embedded server's database while no game runs; rows with true leave
// the stored document alone and script what the server in front answers. Asserts inside these
// functions end only the function they stand in, so later steps still run after a failure.
const BrokenCase kCases[] = {
    {"DeepNestingInTheDatabase", false,
     [](Bench& b) {
       StoredData(b.device).Put("users", b.userId, ProgressWith(b, "\"Deep\":" + Nested(30000)));
     },
     [](BrokenDataSession& s, Bench& b) {
       ExpectProgressKept(s, b);
       ExpectTold(s, "mended");
       // The session must not end before the mended document is uploaded, because the next step
       // reads it from the database.
       EXPECT_TRUE(s.Settle());
     },
     [](Bench& b) {
       // Written back readable: it parses strictly, so within the depth the server keeps.
       std::optional<DataMap> stored = b.StoredProgress();
       ASSERT_TRUE(stored.has_value());
       EXPECT_EQ(data::Text(*stored, "username"), "Marta");
     }},
    {"DeepNestingFromAHostileServer", true,
     [](Bench& b) {
       b.hostile->Add({"GET", b.DocumentPath(), HostileServer::Act::Answer, 200,
                       ProgressWith(b, "\"Deep\":" + Nested(30000))});
     },
     [](BrokenDataSession& s, Bench& b) {
       ExpectProgressKept(s, b);
       ExpectTold(s, "mended");
     }},
    {"EmptySignIn", false,
     [](Bench& b) { DamageSignIn(b, [](const fs::path& f) { std::ofstream(f) << ""; }); },
     [](BrokenDataSession& s, Bench& b) { ExpectAskedAndNoGuestMade(s, b, "could not be read"); },
     ExpectServerKeptProgress},
    {"GarbageSignIn", false,
     [](Bench& b) {
       DamageSignIn(b, [](const fs::path& f) {
         // The literal is split because a hex escape takes every hex digit that follows: written
         // in one piece, the E would become part of \x7f.
         std::ofstream(f) << "\x7f"
                             "ELF\x01\x02 not json";
       });
     },
     [](BrokenDataSession& s, Bench& b) { ExpectAskedAndNoGuestMade(s, b, "could not be read"); },
     ExpectServerKeptProgress},
    {"SignInCutShort", false,
     [](Bench& b) {
       fs::path file = b.device / "cloud-signin.json";
       std::ifstream in(file);
       // The text has to be read before DamageSignIn, which deletes the file. What is written back
       // is its first 20 characters, or all of it if it were shorter.
       std::string text((std::istreambuf_iterator<char>(in)), {});
       DamageSignIn(b, [&](const fs::path& f) { std::ofstream(f) << text.substr(0, 20); });
     },
     [](BrokenDataSession& s, Bench& b) { ExpectAskedAndNoGuestMade(s, b, "could not be read"); },
     ExpectServerKeptProgress},
    {"SignInIsAFolder", false,
     [](Bench& b) { DamageSignIn(b, [](const fs::path& f) { fs::create_directories(f / "x"); }); },
     [](BrokenDataSession& s, Bench& b) { ExpectAskedAndNoGuestMade(s, b, "could not be read"); },
     ExpectServerKeptProgress},
    {"SignInTheServerRefuses", false,
     [](Bench& b) {
       // Here the sign-in file stays intact and readable. Its token is signed out at a server
       // running on the same database, so the game finds the refusal only when it presents the
       // token.
       KeptSignIn kept = TokenFile(b.device / "cloud-signin.json").Load();
       StoredData server(b.device);
       httplib::Client raw(server.url());
       auto revoked = raw.Post("/v1/accounts/signout",
                               {{"Authorization", "Bearer " + data::Text(kept.content, "token")}},
                               "{}", "application/json");
       ASSERT_TRUE(revoked && revoked->status == 204);
     },
     [](BrokenDataSession& s, Bench& b) { ExpectAskedAndNoGuestMade(s, b, "did not accept"); },
     [](Bench& b) {
       ExpectServerKeptProgress(b);
       // The local copy of the old account's documents stays too.
       DocumentCache cache(b.device / "cloud-cache.sqlite", "embedded");
       EXPECT_TRUE(cache.Get("users", b.userId).has_value());
     }},
    {"TenThousandMatchesTheServerWouldRefuse", false,
     [](Bench& b) {
       std::string history;
       for (int i = 0; i < 10000; ++i) {
         // The comma goes before every entry but the first. The second score runs from 0 to 4
         // against a fixed 5, so each match is a believable win and only the length of the list is
         // out of bounds.
         history += std::string(i ? "," : "") +
                    "{\"Name1\":\"Marta\",\"Name2\":\"An opponent of old\",\"Score1\":5,"
                    "\"Score2\":" +
                    std::to_string(i % 5) + ",\"Winner\":\"You\",\"Avatar1\":3,\"Avatar2\":7}";
       }
       StoredData(b.device).Put("users", b.userId,
                                ProgressWith(b, "\"MatchHistory\":[" + history + "]"));
     },
     [](BrokenDataSession& s, Bench& b) {
       ExpectProgressKept(s, b);
       ExpectTold(s, "mended");
       const DataList* history = data::FindList(s.cloud().yourData, "MatchHistory");
       ASSERT_NE(history, nullptr);
       // The history is shortened to 20 entries, not dropped, and the coins and trophies beside it
       // survive.
       EXPECT_EQ(history->size(), 20u);
       EXPECT_TRUE(s.Settle());
     },
     [](Bench& b) {
       std::optional<DataMap> stored = b.StoredProgress();
       ASSERT_TRUE(stored.has_value());
       ASSERT_NE(data::FindList(*stored, "MatchHistory"), nullptr);
       EXPECT_LE(data::FindList(*stored, "MatchHistory")->size(), 20u);
     }},
    {"AMegabyteNameTheServerWouldRefuse", false,
     [](Bench& b) {
       // 1 << 20 adds 1048576 letters to the name. The body is put together by hand because
       // ProgressWith already writes a username of its own.
       std::string body = "{\"coins\":" + std::to_string(b.coins) + ",\"username\":\"Marta" +
                          std::string(1 << 20, 'x') + "\",\"trophy\":" + std::to_string(b.trophy) +
                          "}";
       StoredData(b.device).Put("users", b.userId, body);
     },
     [](BrokenDataSession& s, Bench& b) {
       ExpectProgressKept(s, b);
       ExpectTold(s, "mended");
       // The long name is cut to its beginning rather than replaced, both in the game and, after
       // the upload, in the stored document.
       EXPECT_EQ(data::Text(s.cloud().yourData, "username"), "Martaxxxxxxxxxxx");
       EXPECT_TRUE(s.Settle());
     },
     [](Bench& b) {
       std::optional<DataMap> stored = b.StoredProgress();
       ASSERT_TRUE(stored.has_value());
       EXPECT_EQ(data::Text(*stored, "username"), "Martaxxxxxxxxxxx");
     }},
    {"AServerWithAFullDisk", true,
     [](Bench& b) {
       // Only PUT is scripted, so the player's data still loads and the trouble starts with the
       // first save.
       b.hostile->Add({"PUT", b.DocumentPath(), HostileServer::Act::Answer, 507,
                       "{\"error\":\"the disk is full\"}"});
     },
     [](BrokenDataSession& s, Bench& b) {
       ExpectProgressKept(s, b);
       s.cloud().Write("coins", 888);
       ExpectTold(s, "not being saved");
       // The expected amount becomes what the game holds now, since the following step checks that
       // this unsaved value survives the restart, not the older one on the server.
       b.coins = s.cloud().ReadAmount("coins");
     },
     [](Bench& b) {
       // The server has room again: the next start sends what this one could not.
       b.hostile->Clear();
       // The script is cleared before this session starts, so its saves can get through. The
       // loaded coins must be the unsent ones, and Settle waits for their upload before the store
       // is read. That read is possible while the session runs because it goes through the
       // separate backend.
       BrokenDataSession third(b.device, b.url);
       ASSERT_TRUE(Loaded(third));
       EXPECT_EQ(data::Int32(third.loadedData, "coins"), b.coins);
       ASSERT_TRUE(third.Settle());
       std::optional<DataMap> stored = b.StoredProgress();
       ASSERT_TRUE(stored.has_value());
       EXPECT_EQ(data::Int32(*stored, "coins"), b.coins);
     }},
    {"ASaveTheServerRefusesOutright", true,
     [](Bench& b) {
       b.hostile->Add({"PUT", b.DocumentPath(), HostileServer::Act::Answer, 400,
                       "{\"error\":\"a value the server cannot read\"}"});
     },
     [](BrokenDataSession& s, Bench& b) {
       ExpectProgressKept(s, b);
       // Unlike in the full-disk case, the bench keeps its old amount: 901 must not reach the
       // server, so the last step compares with what the first session left.
       s.cloud().Write("coins", 901);
       ExpectTold(s, "will not take your progress");
     },
     [](Bench& b) {
       ExpectServerKeptProgress(b);  // nothing it refused replaced what it had
     }},
    {"ADocumentThatIsNotAnObject", false,
     [](Bench& b) { StoredData(b.device).Put("users", b.userId, "[1,2,3]"); },
     [](BrokenDataSession& s, Bench& b) {
       ExpectProgressKept(s, b);  // from the copy kept on the device
       ExpectTold(s, "copy kept on this device");
     }},
    {"ADocumentWithALoneSurrogate", false,
     [](Bench& b) {
       StoredData(b.device).Put("users", b.userId, ProgressWith(b, "\"name\":\"Ma\\ud800rta\""));
     },
     [](BrokenDataSession& s, Bench& b) {
       ExpectProgressKept(s, b);
       ExpectTold(s, "mended");
     }},
    {"ADocumentWithInvalidUtf8", false,
     [](Bench& b) {
       // These are raw bytes, not escapes. FF cannot occur in UTF-8, and C3 opens a two-byte
       // character but is followed by a plain r.
       StoredData(b.device).Put("users", b.userId, ProgressWith(b, "\"name\":\"Ma\xFF\xC3rta\""));
     },
     [](BrokenDataSession& s, Bench& b) {
       ExpectProgressKept(s, b);
       ExpectTold(s, "mended");
     }},
    {"ALoadThatFailsWithNoCopyOnTheDevice", true,
     [](Bench& b) {
       // SQLite can keep recent writes in the -wal file and its index in -shm, so all three go;
       // otherwise parts of the old copy would stay behind.
       for (const char* part : {"", "-wal", "-shm"})
         fs::remove(b.device.string() + "/cloud-cache.sqlite" + part);
       b.hostile->Add(
           {"GET", b.DocumentPath(), HostileServer::Act::Answer, 503, "{\"error\":\"try again\"}"});
     },
     [](BrokenDataSession& s, Bench& b) {
       // Waiting for the message first proves that a load was tried and failed. Without it, the
       // check that nothing is loaded would pass simply because it came too early.
       ExpectTold(s, "could not be loaded");
       EXPECT_FALSE(s.loaded());  // nothing is made up in the place of the player's data
       // The server comes back: the load is tried again and the progress is there.
       b.hostile->Clear();
       ExpectProgressKept(s, b);
     }},
    {"ASilentServer", true,
     [](Bench& b) {
       // The session's request time is 1.5 seconds and the load may take 20, which leaves room to
       // give up on the server and turn to the local copy.
       b.hostile->Add({"GET", b.DocumentPath(), HostileServer::Act::Silent});
     },
     [](BrokenDataSession& s, Bench& b) {
       ExpectProgressKept(s, b);
       ExpectTold(s, "copy kept on this device");
     }},
    {"ATricklingServer", true,
     [](Bench& b) {
       // An answer that keeps arriving in small pieces is not silence, so a limit on idle time
       // alone would not end it. The case expects the local copy within the same 20 seconds.
       b.hostile->Add({"GET", b.DocumentPath(), HostileServer::Act::Trickle});
     },
     [](BrokenDataSession& s, Bench& b) {
       ExpectProgressKept(s, b);
       ExpectTold(s, "copy kept on this device");
     }},
    {"ControlCharactersInTheName", false,
     [](Bench& b) {
       // The name holds a line break and the control character 1, both as JSON escapes, so the
       // document parses and only the value is bad. Without them it reads Marta again.
       StoredData(b.device).Put("users", b.userId,
                                "{\"coins\":" + std::to_string(b.coins) +
                                    ",\"trophy\":" + std::to_string(b.trophy) +
                                    ",\"username\":\"Ma\\nrta\\u0001\"}");
     },
     [](BrokenDataSession& s, Bench& b) {
       ExpectProgressKept(s, b);
       ExpectTold(s, "mended");
       EXPECT_EQ(data::Text(s.cloud().yourData, "username"), "Marta");
       // The quick match searches with the name, and the room service keeps the player.
       RoomClient* rooms = s.services->roomClient();
       ASSERT_TRUE(s.RunUntil([&] {
         return s.log.Contains("Join random from OnConnectedToMaster");
       })) << s.Transcript();
       EXPECT_EQ(rooms->nickname(), "Marta");
       // Gives the room service half a second to object to the name; checked at once, the log
       // could be free of the exception merely because no answer had come.
       s.RunUntil([] { return false; }, 0.5);
       EXPECT_FALSE(s.log.Contains("NetworkException")) << s.Transcript();
       // A name the game is given is cleaned the same way before it is kept and sent.
       s.cloud().Write("username", "Ze\td\x7f");
       EXPECT_EQ(data::Text(s.cloud().yourData, "username"), "Zed");
     }},
    {"ADamagedDatabase", false,
     [](Bench& b) {
       {
         StoredData server(b.device);
         // 400 documents of over 300 characters add more than 120 KB, so the file is far longer
         // than the stretch overwritten below. The inner block ends the server first, so its
         // database is closed before the file is measured and changed by hand.
         for (int i = 0; i < 400; ++i)
           server.Put("zzfill", "f" + std::to_string(i),
                      "{\"pad\":\"" + std::string(300, 'x') + "\"}");
       }
       fs::path database = b.device / "server" / "tabletide.sqlite";
       auto size = fs::file_size(database);
       // Opening for both reading and writing keeps the existing content, so the file keeps its
       // length and only the bytes written over change.
       std::fstream file(database, std::ios::in | std::ios::out | std::ios::binary);
       // In a file of 409600 bytes this starts at 397312 and the garbage ends before 405504,
       // leaving the start and the last 4096 bytes as they were.
       file.seekp(static_cast<std::streamoff>(size - 3 * 4096));
       std::string garbage(2 * 4096, '\x5a');
       file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
     },
     [](BrokenDataSession& s, Bench& b) {
       ExpectTold(s, "damaged");
       ExpectProgressKept(s, b);
       EXPECT_EQ(s.cloud().GetUserId(), b.userId);  // the account came back with it
       int kept = 0;
       for (const auto& entry : fs::directory_iterator(b.device / "server"))
         if (entry.path().filename().string().find("tabletide.sqlite.damaged-") == 0) ++kept;
       EXPECT_GE(kept, 1);
     }},
    {"CoinsStoredBeyond32Bits", false,
     [](Bench& b) {
       // 2147483648 is one more than a signed 32-bit integer can hold. The cash is stored as text
       // in the same document, so both kinds of mending are checked in one load.
       StoredData(b.device).Put("users", b.userId,
                                "{\"coins\":2147483648,\"cash\":\"12\",\"trophy\":" +
                                    std::to_string(b.trophy) + ",\"username\":\"Marta\"}");
     },
     [](BrokenDataSession& s, Bench&) {
       // ExpectProgressKept does not fit here, as the coins are meant to differ from those of the
       // first session.
       ASSERT_TRUE(Loaded(s)) << s.Transcript();
       ExpectTold(s, "mended");
       // Held at the most the game counts, not read as 0: the entry fee can be paid.
       EXPECT_EQ(data::Find(s.loadedData, "coins")->ReadInt64(), 2147483647);
       EXPECT_EQ(s.cloud().ReadAmount("cash"), 12);
       ASSERT_NE(CollectionManager::instance, nullptr);
       EXPECT_TRUE(CollectionManager::instance->ModifyAmount("Currency", -50, nullptr));
     }},
    {"CoinsStoredAsText", false,
     [](Bench& b) {
       StoredData(b.device).Put("users", b.userId,
                                "{\"coins\":\"" + std::to_string(b.coins) + "\",\"trophy\":" +
                                    std::to_string(b.trophy) + ",\"username\":\"Marta\"}");
     },
     [](BrokenDataSession& s, Bench& b) {
       ASSERT_TRUE(Loaded(s)) << s.Transcript();
       ExpectTold(s, "mended");
       // Checks the type as well as the amount: the mended field must be a number in the data, not
       // text that happens to read as one.
       EXPECT_EQ(data::Find(s.loadedData, "coins")->kind(), DataValue::Kind::Integer);
       EXPECT_EQ(data::Int32(s.loadedData, "coins"), b.coins);
       ASSERT_NE(CollectionManager::instance, nullptr);
       EXPECT_TRUE(CollectionManager::instance->ModifyAmount("Currency", -50, nullptr));
     }},
    {"AnEndlessSettingsFile", false,
     [](Bench& b) {
       // The real file is removed first because a link cannot be created over an existing name.
       // Reading /dev/zero gives zero bytes without end, so a reader that waits for the end of the
       // file would not return.
       fs::remove(b.device / "settings.txt");
       fs::create_symlink("/dev/zero", b.device / "settings.txt");
     },
     [](BrokenDataSession& s, Bench& b) {
       ExpectTold(s, "settings");
       ExpectProgressKept(s, b);
       // is_symlink looks at the link and not at its target, so this shows that the link itself
       // was moved aside under the new name.
       EXPECT_TRUE(fs::is_symlink(b.device / "settings.txt.unreadable"));
     }},
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* out) {
  *out << c.name;
}

class BrokenStoredData : public ::testing::TestWithParam<BrokenCase> {};

}  // namespace

// Plays the same device folder twice: a first session leaves known progress, the case breaks
// something while no game runs, and a second session must cope. Each session has its own block,
// because its destructor has to release the embedded database before the next step opens it.
TEST_P(BrokenStoredData, TheGameStartsTellsThePlayerAndKeepsTheOldData) {
  const BrokenCase& c = GetParam();
  // Declared before the bench and so destroyed after it: the servers in the bench stop while their
  // folder still exists. The bench itself releases the server in front before the backend it
  // stands on.
  TemporaryFolder folder;
  Bench bench;
  bench.device = folder.path() / "device";
  if (c.hostile) {
    bench.backend = std::make_unique<BackendServer>(folder.path() / "server");
    bench.hostile = std::make_unique<HostileServer>(bench.backend->url());
    bench.url = bench.hostile->url();
  }
  {
    // A first session leaves the player's progress.
    BrokenDataSession first(bench.device, bench.url);
    ASSERT_TRUE(Loaded(first)) << first.told();
    first.cloud().Write("coins", 777);
    first.cloud().Write("trophy", 55);
    first.cloud().Write("username", "Marta");
    // Ending the session earlier could leave the three writes unsent, and the baseline below would
    // then lack them.
    ASSERT_TRUE(first.Settle());
    bench.userId = first.cloud().GetUserId();
  }
  std::optional<DataMap> left = bench.StoredProgress();
  ASSERT_TRUE(left.has_value());
  // The expected amounts are what the server really stored, not the 777 and 55 written above, so
  // the cases compare with the true starting point.
  bench.coins = data::Int32(*left, "coins");
  bench.trophy = data::Int32(*left, "trophy");
  c.breakIt(bench);
  {
    BrokenDataSession second(bench.device, bench.url);
    ASSERT_NE(second.services, nullptr) << "the game's backend did not start";
    // Building may take several frames, so the case's checks start only once the world is built,
    // or once the wait has run out.
    EXPECT_TRUE(second.RunUntil([&] { return second.game->built(); }));
    c.check(second, bench);
  }
  c.after(bench);
}

// GoogleTest takes these names as part of the test names, so each must be unique and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenStoredData, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
