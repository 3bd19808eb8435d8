// The quick messages of a match: the five options from the player's chat slots, the player's
// and the opponent's speech bubbles with their timers, the line sent to the other player, and
// the bot's lines, which it only says when a chat pack holds them.
#include <string>
#include <vector>

#include "common/Log.h"
#include "common/Random.h"
#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "flow/GameManager.h"
#include "flow/IngameChatElement.h"
#include "game/AudioManager.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Node.h"
#include "platform/engine/Text.h"
#include "platform/net/RoomClient.h"
#include "protocol/NetValue.h"

namespace {
constexpr int kMessageOptions = 5;
constexpr const char* kYourMessageTimer = "DisableYourIngameMessage";
constexpr const char* kOpponentMessageTimer = "DisableOpponentsIngameMessage";
constexpr const char* kBotMessageOrder = "MessageFromBotOrder";
constexpr float kBoxPadding = 25.0f;
constexpr float kBoxHeight = 100.0f;
// The width of one glyph as a share of the text's size, until the text is measured by the
// renderer.
constexpr float kGlyphWidthShare = 0.5f;

// The line of the chat pack in a slot, or nothing when there is no catalogue.
std::string SlotLine(int slot) {
  CollectionManager* collection = CollectionManager::instance;
  if (!collection) return {};
  const int chat =
      collection->GetSelectedItemIndex(std::string(words::kItemChat) + std::to_string(slot));
  if (chat < 0 || chat >= static_cast<int>(collection->chats.size())) return {};
  return collection->chats[static_cast<size_t>(chat)].message;
}

// Whether a chat pack of the catalogue holds exactly this line.
bool IsCatalogueLine(const std::string& message) {
  CollectionManager* collection = CollectionManager::instance;
  if (!collection) return false;
  for (const ChatRecord& chat : collection->chats)
    if (chat.message == message) return true;
  return false;
}

// The laid-out width of a text: its glyphs (not bytes) at its size.
float TextWidth(const Text& text) {
  size_t glyphs = 0;
  for (unsigned char c : text.text)
    if ((c & 0xC0) != 0x80) ++glyphs;
  return static_cast<float>(glyphs) * text.size * kGlyphWidthShare;
}

// Puts a line in a bubble: "State" 1, the text, and the box fitted around it.
void ShowBubble(Animator* animator, Text* text, Vec2& box, const std::string& message) {
  if (animator) animator->SetInteger("State", 1);
  if (!text) return;
  text->text = message;
  box = {TextWidth(*text) + kBoxPadding, kBoxHeight};
}
}  // namespace

void GameManager::UpdateMessageOptions() {
  if (!messages_.messageOptionsContentHolder) return;
  const auto& options = messages_.messageOptionsContentHolder->children();
  for (int i = 0; i < kMessageOptions && i < static_cast<int>(options.size()); ++i) {
    if (auto* option = options[static_cast<size_t>(i)]->GetComponent<IngameChatElement>())
      option->UpdateElement(SlotLine(i));
  }
}

void GameManager::OpenMessageOptions() {
  ScoreHandler* score = ScoreHandler::instance;
  if (!score || !score->IsBallInHand()) return;
  HideShowMessageOptions(true);
}

void GameManager::HideShowMessageOptions(bool show) {
  if (messages_.messageOptionsHolder) messages_.messageOptionsHolder->SetActive(show);
  if (messages_.yourInfoHolder) messages_.yourInfoHolder->SetActive(!show);
}

void GameManager::SendIngameMessage(const std::string& message) {
  HideShowMessageOptions(false);
  ShowBubble(messages_.yourIngameMessageAnimator, messages_.yourMessageText,
             messages_.yourMessageBoxRect, message);
  StartSequence(kYourMessageTimer, DisableYourIngameMessage());
  if (handshake_.matchCallsClient && handshake_.matchCallsClient->InRoom()) {
    if (!handshake_.matchCallsClient->SendRemoteCall(RpcTarget::Others, ingameMessageCall,
                                                     NetArgs{message}))
      Log::Warning("****** Could not send the quick message");
  }
  if (AudioManager* audio = AudioManager::instance) audio->MessageSound(true);
}

void GameManager::ReceiveIngameMessage(const std::string& message) {
  ShowBubble(messages_.opponentsIngameMessageAnimator, messages_.opponentMessageText,
             messages_.opponentMessageBoxRect, message);
  StartSequence(kOpponentMessageTimer, DisableOpponentsIngameMessage());
  if (AudioManager* audio = AudioManager::instance) audio->MessageSound(false);
}

std::vector<std::string_view> GameManager::BotMessageCandidates(std::string_view type,
                                                                std::string_view buildType) {
  if (buildType == "Filming") return {};
  if (type == "PlayerScored") return {"Nice shot!", "Wow!", "Oops!"};
  if (type == "PlayerWon" || type == "BotWon") return {"Gg", "Well played!"};
  if (type == "StartMatch") return {"Hey!"};
  return {};
}

void GameManager::MessageFromBot(std::string_view type) {
  const std::vector<std::string_view> candidates = BotMessageCandidates(type, RequestVersionType());
  if (candidates.empty()) return;
  const std::string line(
      candidates[static_cast<size_t>(random().Range(0, static_cast<int>(candidates.size())))]);
  if (!IsCatalogueLine(line)) return;
  StartSequence(kBotMessageOrder, MessageFromBotOrder(line));
}

Sequence GameManager::MessageFromBotOrder(std::string message) {
  co_await Wait(random().Range(0.3f, 1.0f));
  ReceiveIngameMessage(message);
}

Sequence GameManager::DisableYourIngameMessage() {
  co_await Wait(messages_.ingameMessageTime);
  if (messages_.yourIngameMessageAnimator)
    messages_.yourIngameMessageAnimator->SetInteger("State", 0);
}

Sequence GameManager::DisableOpponentsIngameMessage() {
  co_await Wait(messages_.ingameMessageTime);
  if (messages_.opponentsIngameMessageAnimator)
    messages_.opponentsIngameMessageAnimator->SetInteger("State", 0);
}

void GameManager::ReceiveIngameMessageCall(const RoomPlayer& /*sender*/, const NetArgs& args) {
  GameManager* game = GameManager::instance;
  if (!game) return;
  auto a = UnpackArgs<std::string>(args);
  if (!a || !IsCatalogueLine(std::get<0>(*a))) {
    Log::Warning(std::string("****** Refused ") + ingameMessageCall +
                 " from the opponent: not a line of the chat catalogue");
    return;
  }
  game->ReceiveIngameMessage(std::get<0>(*a));
}
