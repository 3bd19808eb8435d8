#include "app/QuickMatch.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/Log.h"
#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "flow/GameManager.h"
#include "game/CourtCatalogue.h"
#include "game/LocalPlayerRecord.h"
#include "match/MatchScene.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "platform/net/RoomClient.h"
#include "platform/ports/AuthService.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

namespace {
constexpr Vec2 kButtonAt{0.0f, -170.0f};
constexpr Vec2 kButtonSize{560.0f, 150.0f};

Text* AddText(World& w, Node* parent, const char* name, Vec2 at, float size, Color color) {
  Node* n = w.CreateNode(name, parent);
  n->localPosition = at;
  Text* t = n->AddComponent<Text>("", size);
  t->color = color;
  t->outline = Color::FromBytes(16, 20, 48);
  t->order = 62;
  return t;
}
}  // namespace

QuickMatch* QuickMatch::Build(World& world, CourtPorts ports, LocalPlayerRecord& offlineRecord,
                              bool waitForRoomService) {
  // The hall behind the court, then the court the match plays on.
  Node* hall = world.CreateNode("Hall");
  hall->AddComponent<Sprite>("hallBackground", Vec2{24.0f, 34.0f}, -100);
  Node* playArea = world.CreateNode("PlayArea");
  playArea->AddComponent<Sprite>("court", Vec2{13.0f, 24.0f}, -90);
  GameManager* game = world.CreateBehaviour<GameManager>("GameManager", nullptr);
  ports.host = game;
  MatchScene::Parts parts = MatchScene::Build(world, ports);
  return world.CreateBehaviour<QuickMatch>("QuickMatch", nullptr, game, parts.score, &offlineRecord,
                                           waitForRoomService);
}

void QuickMatch::AddFade(Animator* animator, Text* text, Sprite* sprite, float peak,
                         float duration) {
  if (!animator) return;
  Fade f{animator, text, sprite, peak, duration, animator->history().size(), 0.0f};
  fades_.push_back(f);
}

void QuickMatch::RunFades(float dt) {
  for (Fade& f : fades_) {
    if (f.animator->history().size() != f.seen) {
      f.seen = f.animator->history().size();
      f.left = f.duration;
    }
    f.left = std::max(f.left - dt, 0.0f);
    // Held for the first half, then fading.
    float alpha = f.peak * std::min(f.left / f.duration * 2.0f, 1.0f);
    if (f.text) f.text->color.a = alpha;
    if (f.sprite) f.sprite->color.a = alpha;
  }
}

void QuickMatch::Start() {
  onGameEnded_ = game_->gameEnded.Connect([this](const GameEnd& end) {
    lastGameEnd_ = end;
    gameEndSeen_ = true;
  });
  onPlayersJoined_ = game_->playersJoined.Connect([this](bool) { playersJoined_ = true; });
  onDisconnectShown_ = game_->disconnectShown.Connect([this] { disconnectShown_ = true; });
  ScoreHandler* s = score_;
  AddFade(s->Nodes().pointTextAnimator, s->Nodes().pointText, nullptr, 1.0f, 1.8f);
  AddFade(s->Nodes().announcementAnimator, s->Nodes().announcementText, nullptr, 1.0f, 1.8f);
  AddFade(s->Nodes().hitFeedbackAnimator, s->Nodes().hitFeedbackText, nullptr, 1.0f, 1.0f);
  for (Animator* flash : {s->Nodes().tableFlashYou, s->Nodes().tableFlashOpponent})
    if (flash) AddFade(flash, nullptr, flash->node()->GetComponent<Sprite>(), 0.35f, 0.35f);
  RunFades(0.0f);
  BuildEndCard();
  SearchOpponent();
}

void QuickMatch::BuildEndCard() {
  World& w = *world();
  endCard_ = w.CreateNode("EndCard", &w.uiRoot());
  endCard_->AddComponent<Sprite>("panel", Vec2{860.0f, 720.0f}, 60);
  resultText_ = AddText(w, endCard_, "Result", {0.0f, 190.0f}, 110.0f, Color::White());
  scoreText_ = AddText(w, endCard_, "Score", {0.0f, 40.0f}, 90.0f, Color::White());
  button_ = w.CreateNode("PlayAgain", endCard_);
  button_->localPosition = kButtonAt;
  button_->AddComponent<Sprite>("panel", kButtonSize, 61)->color = Color::FromBytes(90, 200, 120);
  Text* label = AddText(w, button_, "Label", {}, 70.0f, Color::White());
  label->text = "Play again";
  endCard_->SetActive(false);
  statusText_ = AddText(w, &w.uiRoot(), "SearchStatus", {0.0f, 300.0f}, 80.0f, Color::White());
}

void QuickMatch::SearchOpponent() {
  if (endCard_) endCard_->SetActive(false);
  RoomClient* client = game_->roomClient();
  if (!client && !waitForRoomService_) {
    PlayMatch();
    return;
  }
  // After a match against a player the room is left (the connection closes) before the next
  // search; after a bot match the connection is kept for it.
  if (client && client->InRoom()) client->Disconnect();
  searchWanted_ = true;
  StartWantedSearch();
}

void QuickMatch::StartWantedSearch() {
  // A kept sign-in that cannot be used waits for the player's say: the bot is played meanwhile,
  // without saving.
  if (CloudManager* cloud = CloudManager::instance; cloud && !cloud->IsAuthenticated() &&
                                                    cloud->mAuth &&
                                                    !cloud->mAuth->keptSignInProblem().empty()) {
    Log::Info("Quick match: no account signed in; playing the bot");
    searchWanted_ = false;
    PlayMatch();
    return;
  }
  if (!game_->roomClient()) return;  // the online side is not attached yet
  if (CloudManager* cloud = CloudManager::instance;
      cloud && cloud->enteredFromLoginScreen == 0 && !cloud->newVersionScreenShown)
    return;  // still signing in and reading the settings
  if (!game_->ClientIsReadyForMatchmaking()) return;
  searchWanted_ = false;
  playersJoined_ = false;
  disconnectShown_ = false;
  game_->SetCurrentLevel(0);
  game_->FindOpponent(false);
  if (!game_->IsConnecting()) {
    Log::Info("Quick match: the search did not start; playing the bot");
    PlayMatch();
    return;
  }
  searching_ = true;
}

void QuickMatch::WatchSearch() {
  if (playersJoined_) {
    searching_ = false;  // the game controller starts the match
    return;
  }
  if (!game_->IsConnecting()) {
    searching_ = false;
    ShowSearchEnded();
  }
}

void QuickMatch::ShowSearchEnded() {
  const MatchmakingView& view = game_->matchmakingView();
  resultText_->text = disconnectShown_ ? view.disconnectScreenReason : "No match";
  resultText_->color = Color::FromBytes(255, 200, 90);
  scoreText_->text = disconnectShown_ ? view.disconnectScreenReason2 : "";
  endCard_->SetActive(true);
}

void QuickMatch::PlayMatch() {
  if (endCard_) endCard_->SetActive(false);
  game_->results().leaveButtonShown = false;
  game_->setup().currentHallIndex = 0;
  DressFigures();
  // The game controller starts the bot match as after a search: the stake is taken, the bot
  // gets its profile, and the match end settles it.
  game_->MatchBot();
}

void QuickMatch::DressFigures() {
  const CourtCatalogue& catalogue = CourtCatalogue::Shared();
  // You play in the skin and racket of your selected lineup and with your selected move.
  int skin = 0, racket = 0, move = 0;
  if (CloudManager* cloud = CloudManager::instance; cloud && cloud->loadedData) {
    DataValue lineups = cloud->Read("LineUps");
    if (const DataMap* all = lineups.AsMap()) {
      std::string key = "Lineup" + std::to_string(cloud->ReadSelected("Lineup"));
      if (const DataMap* lineup = data::FindMap(*all, key)) {
        skin = data::Int32(*lineup, "Skin");
        racket = data::Int32(*lineup, "Racket");
      }
    }
    move = cloud->ReadSelected("Move");
  }
  if (Movement* you = ScoreHandler::YourMovementScript())
    you->UpdateCharacterSkinAndStats(skin, racket, 0, 0, move, 0, 0);
  // The bot takes its racket, skin and move from the collection, by the opponent's trophy record;
  // without a collection it dresses differently from you, with a racket and a move of its own.
  Movement* bot = ScoreHandler::OpponentMovementScript();
  if (!bot) return;
  if (CollectionManager* collection = CollectionManager::instance) {
    int botRacket = collection->GetItemForBot(words::kItemRacket);
    int botSkin = collection->GetItemForBot(words::kItemSkin);
    int botMove = collection->GetItemForBot(words::kItemMove);
    bot->UpdateCharacterSkinAndStats(botSkin, botRacket, 0, 0, botMove, 0, 0);
    return;
  }
  Random& r = random();
  int skins = static_cast<int>(catalogue.skinNames.size());
  int botSkin = skins > 1 ? (skin + r.Range(1, skins)) % skins : 0;
  int rackets = std::max(1, static_cast<int>(catalogue.racketIngameSprites.size()));
  int moves = std::max(1, static_cast<int>(catalogue.moveHitReqs.size()));
  bot->UpdateCharacterSkinAndStats(botSkin, r.Range(0, rackets), 0, 0, r.Range(0, moves), 0, 0);
}

bool QuickMatch::EndCardShown() const {
  return endCard_ && endCard_->activeSelf();
}

void QuickMatch::ShowEndCard() {
  bool won = lastGameEnd_.winner == words::kYou;
  resultText_->text = won ? "You won!" : "You lost";
  resultText_->color = won ? Color::FromBytes(120, 230, 120) : Color::FromBytes(255, 110, 110);
  scoreText_->text =
      std::to_string(lastGameEnd_.yourScore) + " - " + std::to_string(lastGameEnd_.opponentScore);
  // The match end writes the player's statistics; with no player data (playing offline) the
  // quick match keeps the record the next bot is drawn for.
  if (!DataManager::instance) {
    LocalPlayerRecord& record = *offlineRecord_;
    ++record.gamesPlayed;
    if (won) {
      ++record.gamesWon;
      ++record.winnings;
    }
  }
  endCard_->SetActive(true);
}

bool QuickMatch::TouchOnButton() const {
  const Screen& screen = world()->screen();
  for (const Touch& t : world()->input().touches()) {
    if (t.phase != TouchPhase::Began) continue;
    Vec2 at = screen.PixelToLayout(t.position) - kButtonAt;
    if (std::fabs(at.x) <= kButtonSize.x * 0.5f && std::fabs(at.y) <= kButtonSize.y * 0.5f)
      return true;
  }
  return false;
}

void QuickMatch::Update() {
  RunFades(deltaTime());
  if (searchWanted_) StartWantedSearch();
  if (searching_) WatchSearch();
  statusText_->text = searching_      ? game_->matchmakingView().matchmakingStatus
                      : searchWanted_ ? "Signing in.."
                                      : "";
  if (score_->Nodes().guideText && score_->Nodes().guideAnimator)
    score_->Nodes().guideText->color.a =
        score_->Nodes().guideAnimator->GetInteger("State") == 1 ? 1.0f : 0.0f;
  if (gameEndSeen_) {
    gameEndSeen_ = false;
    endCardDue_ = time() + kLongestRewardWait;
  }
  // The end card waits for the match's rewards to be paid (the lobby's controls show), so the
  // next match cannot start while the last one is still being settled.
  if (endCardDue_ > 0.0 && (game_->results().leaveButtonShown || time() >= endCardDue_)) {
    endCardDue_ = 0.0;
    ShowEndCard();
    return;
  }
  if (EndCardShown() && TouchOnButton()) SearchOpponent();
}
