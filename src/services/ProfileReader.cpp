/*
 * Builds the profile to show from one of three sources: the player's own data, another user's
 * document from the database, or a bot's map after a short random wait. All three end in
 * LoadedProfile, which fills profile_ and emits loaded. While a fetch or a bot's wait runs,
 * loading_ is true and profile_ is empty, and loaded is emitted at that start too, so listeners
 * must expect no profile. Feedback to the server is checked and sent here as well.
 */
#include "services/ProfileReader.h"

#include <cmath>

#include "common/Log.h"
#include "common/Random.h"
#include "common/Utf8.h"
#include "game/UtilitiesManager.h"
#include "platform/ports/CloudDatabase.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

ProfileReader* ProfileReader::instance = nullptr;

namespace {

size_t Letters(const std::string& text) {
  size_t letters = 0;
  for (size_t at = 0; at < text.size();) {
    // When CharacterAt returns 0, the byte counts as one letter and is stepped over; otherwise the
    // loop would never end.
    size_t length = utf8::CharacterAt(text, at);
    at += length ? length : 1;
    ++letters;
  }
  return letters;
}

}  // namespace

ProfileReader::~ProfileReader() {
  *alive_ = false;
  if (instance == this) instance = nullptr;
}

void ProfileReader::Refuse(const std::string& message) {
  cloud_.TellPlayer(message);
}

void ProfileReader::OpenOwn() {
  // Ends a bot's wait still running, which would otherwise replace the player's own profile when
  // it finished.
  StopSequence("LoadProfileFakeDelay");
  loading_ = false;
  LoadedProfile(std::nullopt, "", cloud_.ReadSelected("Avatar"), true);
}

void ProfileReader::OpenPlayer(const std::string& userId, const std::string& nameOverride,
                               int avatarOverride) {
  if (userId.empty() || cloud_.IsYourId(userId)) {
    OpenOwn();
    return;
  }
  if (loading_) {
    Refuse("Already loading");
    return;
  }
  // Without a database this takes the same path as an unknown user: the player is told and loaded
  // is emitted.
  if (!cloud_.db) {
    LoadedProfile(std::nullopt, nameOverride, avatarOverride, false);
    return;
  }
  loading_ = true;
  profile_.reset();
  loaded.Emit();
  // The answer can come after this reader is destroyed, so the callback looks at the flag before
  // it touches any member.
  std::weak_ptr<bool> alive = alive_;
  cloud_.db->Get(std::string(CloudManager::kUsersCollection), userId,
                 [this, alive, nameOverride, avatarOverride](const DocumentResult& r) {
                   if (auto a = alive.lock(); !a || !*a) return;
                   std::optional<DataMap> map;
                   // A failed read and a missing document both leave the map empty, and
                   // LoadedProfile treats them alike.
                   if (r.ok && r.exists) map = r.fields;
                   LoadedProfile(map, nameOverride, avatarOverride, false);
                 });
}

void ProfileReader::OpenBot(DataMap botProfile, const std::string& nameOverride,
                            int avatarOverride) {
  if (loading_) return;  // a bot's profile asked twice: the first one comes
  loading_ = true;
  profile_.reset();
  loaded.Emit();
  StartSequence("LoadProfileFakeDelay",
                LoadProfileFakeDelay(std::move(botProfile), nameOverride, avatarOverride));
}

// The map and the name are taken by value so that the coroutine owns them across the wait;
// references could dangle by the time it resumes.
Sequence ProfileReader::LoadProfileFakeDelay(DataMap map, std::string name, int avatar) {
  co_await Wait(random().Range(0.3f, 1.2f));
  LoadedProfile(map, name, avatar, false, true);
}

void ProfileReader::LoadedProfile(const std::optional<DataMap>& found,
                                  const std::string& nameOverride, int avatarOverride, bool own,
                                  bool bot) {
  loading_ = false;
  if (!found && !own) {
    profile_.reset();  // nobody to show, not the profile shown before
    Refuse("Couldn't find user");
    loaded.Emit();
    return;
  }
  // Dereferencing found is valid here, since the check above returned when it was empty and the
  // profile is not the player's own.
  const DataMap& map = own ? cloud_.yourData : *found;
  Profile p;
  p.own = own;
  p.bot = bot;
  p.badges.push_back("Name");
  if (const DataList* badges = data::FindList(map, "Badges")) {
    for (const DataValue& badge : *badges)
      if (const std::string* text = badge.AsText()) p.badges.push_back(*text);
  }
  p.trophies = data::Int32(map, DataManager::trophyKey);
  // A negative override means none was given, while 0 is a real choice. A stored index below 0
  // falls back to 0.
  p.avatar = avatarOverride >= 0 ? avatarOverride : data::Int32(map, DataManager::avatarIndexKey);
  if (p.avatar < 0) p.avatar = 0;
  std::string name =
      !nameOverride.empty() ? nameOverride : data::Text(map, DataManager::usernameKey);
  if (name.empty()) name = "Player";
  const UtilitiesManager* utilities = UtilitiesManager::instance;
  // Other players' and bots' names go through the word filter, an override included; the player's
  // own name is shown as it is.
  p.name = own || !utilities ? name : utilities->FilterUsername(name);
  if (const DataMap* stats = data::FindMap(map, DataManager::statsKey)) p.stats = DataValue(*stats);
  p.wins = UtilitiesManager::GetProgress(DataManager::statsWinsKey, &p.stats);
  p.games = UtilitiesManager::GetProgress(DataManager::statsTotalGamesKey, &p.stats);
  p.winnings = UtilitiesManager::GetProgress(DataManager::statsTotalWinningsKey, &p.stats);
  p.shots = UtilitiesManager::GetProgress(DataManager::statsTotalShotsKey, &p.stats);
  p.gamesText = std::to_string(p.games);
  p.winsText = std::to_string(p.wins);
  p.shotsText = UtilitiesManager::HandleBigNumbers(p.shots, false);
  // With no games the ratio is a dash, which also avoids dividing by zero. Otherwise it is rounded
  // to a whole percent: 1 win in 8 games is 12.5 and shows as 13%.
  p.winRatioText = p.games < 1
                       ? "-"
                       : std::to_string(static_cast<int64_t>(std::lround(
                             static_cast<double>(p.wins) / static_cast<double>(p.games) * 100.0))) +
                             "%";
  p.winningsText = p.winnings < 1 ? "-"
                                  : UtilitiesManager::HandleBigNumbers(p.winnings, false) + " " +
                                        UtilitiesManager::GetSymbolToText("Currency");
  if (const DataList* history = data::FindList(map, DataManager::matchHistoryKey))
    p.history = *history;
  profile_ = std::move(p);
  loaded.Emit();
}

std::string ProfileReader::SendFeedback(const std::string& text) {
  // A UTF-8 character takes at most four bytes, so this byte limit cuts no message that is within
  // the allowed number of letters.
  const std::string clean = utf8::Clean(text, 4 * kFeedbackLongest);
  const size_t letters = Letters(clean);
  if (clean.empty()) return "Type your message first.";
  if (letters < kFeedbackShortest)
    return "Tell us a little more: at least " + std::to_string(kFeedbackShortest) + " letters.";
  // Counts the text cleaned without a limit, because the copy above may already have been cut.
  if (Letters(utf8::Clean(text, std::string::npos)) > kFeedbackLongest)
    return "That is too long: at most " + std::to_string(kFeedbackLongest) + " letters.";
  if (!cloud_.db || !cloud_.IsAuthenticated()) return "Sign in to send feedback.";
  const std::string field = "txt" + std::to_string(random().Range(0, 10000));
  cloud_.db->Merge(std::string(kFeedbackCollection), cloud_.GetUserId(),
                   DataMap{{field, DataValue(clean)}}, [](const WriteResult& r) {
                     // Runs when the write is answered, after the player has been thanked, so a
                     // failure reaches only the log. It captures nothing and does not need the
                     // reader to be alive.
                     if (!r.ok) Log::Warning("Feedback was not stored: " + r.error);
                   });
  Log::Info("Feedback sent");
  cloud_.TellPlayer("Thank you!");
  return {};
}
