// The in-match quick messages: the options from the chat slots, both bubbles on their timers,
// the line sent to and received from the other player through the room client, and the bot's
// lines, which exist only as chat packs.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "FlowWorld.h"
#include "common/Log.h"
#include "flow/IngameChatElement.h"
#include "flow/SelectedChatElement.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/net/RoomClient.h"

namespace {
using namespace RoomMessages;

// A room service in memory: it welcomes the client, lets it into any room it asks for with one
// other player (actor 2), keeps the remote calls it is sent and delivers calls from actor 2.
class MemoryRoomService : public RoomTransport {
 public:
  // Only queues the Connected event, so the client learns of it at its next Poll(). The 1 returned
  // here is the link number that the queued events carry.
  int Connect(const std::string& /*host*/, uint16_t /*port*/) override {
    Push(Event{Event::Type::Connected, 1, {}, 0, false});
    return 1;
  }
  // Decodes with the real codec, so a message the codec refuses makes this return false, as a
  // failed send would. Hello and JoinRoom get their answers through the queue, RemoteCall is only
  // recorded, and other kinds are accepted without an answer.
  bool Send(int /*link*/, const std::vector<uint8_t>& message) override {
    std::optional<ClientMessage> decoded = DecodeClient(message.data(), message.size(), nullptr);
    if (!decoded) return false;
    if (std::holds_alternative<Hello>(*decoded)) {
      Deliver(Welcome{"me", "eu", 2, 2});
    } else if (auto* join = std::get_if<JoinRoom>(&*decoded)) {
      // Both actors go into the player list and the master is one of them, because DecodeServer
      // refuses a joined room that lacks the local player or its master.
      JoinedRoom joined;
      joined.room.name = join->name;
      joined.room.masterActor = 1;
      RoomPlayer me;
      me.actor = 1;
      RoomPlayer other;
      other.actor = 2;
      joined.room.players = {me, other};
      joined.localActor = 1;
      Deliver(joined);
    } else if (auto* call = std::get_if<RemoteCall>(&*decoded)) {
      calls.push_back(*call);
    }
    return true;
  }
  void Close(int /*link*/, bool /*graceful*/) override {}
  void Flush() override {}
  void Poll(std::vector<Event>& events) override {
    events.insert(events.end(), pending.begin(), pending.end());
    pending.clear();
  }
  // A remote call from the other player.
  void CallFromOther(const std::string& name, NetArgs args) {
    Deliver(RemoteCallFrom{2, name, std::move(args)});
  }

  std::vector<RemoteCall> calls;

 private:
  void Push(Event event) { pending.push_back(std::move(event)); }
  void Deliver(const ServerMessage& message) {
    // The encoded form is dereferenced without a test, so the message must be one that Encode()
    // accepts: finite numbers, texts within the limits.
    Push(Event{Event::Type::Received, 1, *Encode(message), 0, false});
  }
  std::deque<Event> pending;
};

// A flow world with a court, the message panel, both bubbles and a chat catalogue of our own;
// slot i holds chat pack i unless a test says otherwise.
struct MessagesWorld {
  explicit MessagesWorld(std::vector<ChatRecord> chats = DefaultChats()) : w(Options()) {
    GameManager& game = *w.game;
    World& world = *w.world;
    game.messages().messageOptionsHolder = world.CreateNode("MessageOptions");
    game.messages().messageOptionsContentHolder =
        world.CreateNode("Content", game.messages().messageOptionsHolder);
    // One option per chat slot. OptionAt(i) relies on their order as children, so anything else
    // added to this holder has to come after them.
    for (int i = 0; i < 5; ++i) {
      Node* option = world.CreateNode("Option" + std::to_string(i),
                                      game.messages().messageOptionsContentHolder);
      option->AddComponent<IngameChatElement>()->messageText = option->AddComponent<Text>();
    }
    game.messages().messageOptionsHolder->SetActive(false);
    game.messages().yourInfoHolder = world.CreateNode("YourInfo");
    Node* yours = world.CreateNode("YourBubble");
    game.messages().yourIngameMessageAnimator = yours->AddComponent<Animator>();
    game.messages().yourMessageText = yours->AddComponent<Text>();
    Node* theirs = world.CreateNode("OpponentBubble");
    game.messages().opponentsIngameMessageAnimator = theirs->AddComponent<Animator>();
    game.messages().opponentMessageText = theirs->AddComponent<Text>();
    // The catalogue is replaced before the slots are filled. SelectChat() takes the pack first and
    // the slot second, so SelectChat(7, 2) in a test puts "Sorry!" in slot 2.
    w.collection->chats = std::move(chats);
    for (int slot = 0; slot < 5; ++slot) w.collection->SelectChat(slot, slot);
  }
  // Members are destroyed in reverse order, so the client dies before the world. Detaching it here
  // keeps the game from holding a pointer to a destroyed client while the world is torn down.
  ~MessagesWorld() {
    if (client) w.game->AttachMatchCalls(nullptr);
  }
  static FlowWorld::Options Options() {
    FlowWorld::Options options;
    options.withMatch = true;
    return options;
  }
  // Packs 0 to 4 fill the slots; 5 to 7 are spare, for putting another line in a slot.
  static std::vector<ChatRecord> DefaultChats() {
    return {{"Hey!", 0},         {"Nice shot!", 1}, {"Gg", 2},   {"Oops!", 3},
            {"Well played!", 4}, {"Go go!", 5},     {"Wow!", 6}, {"Sorry!", 7}};
  }

  // Puts the controller in a room with another player through the in-memory service.
  void JoinRoom() {
    auto transport = std::make_unique<MemoryRoomService>();
    // The client takes ownership of the transport below. This plain pointer keeps the test's
    // access to it and is valid only as long as the client lives.
    service = transport.get();
    RoomClientConfig config;
    config.regions = {{"eu", "memory", 1}};
    client = std::make_unique<RoomClient>(std::move(transport), config);
    w.game->AttachMatchCalls(client.get());
    ASSERT_TRUE(client->ConnectToRegion("eu", "26"));
    // Answers wait in the transport until the client is serviced, so connecting can take more than
    // one round. The limit of five turns a lost answer into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 5 && !client->IsConnected(); ++i) client->Service();
    ASSERT_TRUE(client->JoinRoom("duel"));
    for (int i = 0; i < 5 && !client->InRoom(); ++i) client->Service();
    ASSERT_TRUE(client->InRoom());
  }
  // The other player sends a remote call; the client delivers it.
  void Receive(NetArgs args) {
    service->CallFromOther(GameManager::ingameMessageCall, std::move(args));
    client->Service();
  }
  int YourState() const {
    return w.game->messages().yourIngameMessageAnimator->GetInteger("State");
  }
  int OpponentState() const {
    return w.game->messages().opponentsIngameMessageAnimator->GetInteger("State");
  }
  IngameChatElement& OptionAt(int i) const {
    return *w.game->messages()
                .messageOptionsContentHolder->children()[static_cast<size_t>(i)]
                ->GetComponent<IngameChatElement>();
  }
  // Counts what is queued on the audio source in total, so tests compare with a count taken
  // earlier instead of expecting a fixed number.
  int MessageSounds() const {
    int count = 0;
    for (const auto& shot : w.audio->mainSource->pendingOneShots)
      if (shot.clip == w.audio->messageSound) ++count;
    return count;
  }

  FlowWorld w;
  MemoryRoomService* service = nullptr;
  std::unique_ptr<RoomClient> client;
};
}  // namespace

TEST(QuickMessages, OptionsFollowTheSlotsAndOpenOnlyWithTheBallInHand) {
  MessagesWorld m;
  m.w.collection->SelectChat(7, 2);
  m.w.game->UpdateMessageOptions();
  EXPECT_EQ(m.OptionAt(0).linkedMessage, "Hey!");
  EXPECT_EQ(m.OptionAt(2).linkedMessage, "Sorry!");
  EXPECT_EQ(m.OptionAt(2).messageText->text, "Sorry!");
  EXPECT_EQ(m.OptionAt(4).linkedMessage, "Well played!");

  m.w.score->Rally().ballInHand = false;
  m.w.game->OpenMessageOptions();
  EXPECT_FALSE(m.w.game->messages().messageOptionsHolder->activeSelf());
  m.w.score->Rally().ballInHand = true;
  m.w.game->OpenMessageOptions();
  EXPECT_TRUE(m.w.game->messages().messageOptionsHolder->activeSelf());
  EXPECT_FALSE(m.w.game->messages().yourInfoHolder->activeSelf());
  // The panel and yourInfoHolder take turns: opening the panel hides the info, and closing it
  // brings the info back.
  m.w.game->HideShowMessageOptions(false);
  EXPECT_FALSE(m.w.game->messages().messageOptionsHolder->activeSelf());
  EXPECT_TRUE(m.w.game->messages().yourInfoHolder->activeSelf());
}

TEST(QuickMessages, PickingAnOptionShowsTheBubbleSendsTheLineAndANewLineRestartsTheTimer) {
  MessagesWorld m;
  m.JoinRoom();
  m.w.collection->SelectChat(7, 2);
  m.w.game->UpdateMessageOptions();
  m.w.game->OpenMessageOptions();
  const int soundsBefore = m.MessageSounds();

  m.OptionAt(2).PresThis();
  EXPECT_FALSE(m.w.game->messages().messageOptionsHolder->activeSelf());
  EXPECT_TRUE(m.w.game->messages().yourInfoHolder->activeSelf());
  EXPECT_EQ(m.YourState(), 1);
  EXPECT_EQ(m.w.game->messages().yourMessageText->text, "Sorry!");
  EXPECT_GT(m.w.game->messages().yourMessageBoxRect.x, 25.0f);
  EXPECT_FLOAT_EQ(m.w.game->messages().yourMessageBoxRect.y, 100.0f);
  EXPECT_EQ(m.MessageSounds(), soundsBefore + 1);
  ASSERT_EQ(m.service->calls.size(), 1u);
  EXPECT_EQ(m.service->calls[0].name, "ReceiveIngameMessage");
  EXPECT_EQ(m.service->calls[0].args, NetArgs{std::string("Sorry!")});

  // A second line 1 s later replaces the first and stays 1.5 s from its own start.
  m.w.Seconds(1.0);
  // The first line would end 1.5 s after it was picked. At 1.0 + 1.3 = 2.3 s the bubble is still
  // up, so the old timer no longer counts; 0.3 s later the second line is 1.6 s old and gone.
  m.OptionAt(0).PresThis();
  EXPECT_EQ(m.w.game->messages().yourMessageText->text, "Hey!");
  m.w.Seconds(1.3);
  EXPECT_EQ(m.YourState(), 1);
  m.w.Seconds(0.3);
  EXPECT_EQ(m.YourState(), 0);
  EXPECT_EQ(m.OpponentState(), 0);
  EXPECT_EQ(m.service->calls.size(), 2u);
}

TEST(QuickMessages, WithoutARoomOnlyTheOwnBubbleShows) {
  MessagesWorld m;
  m.w.game->SendIngameMessage("Hey!");
  EXPECT_EQ(m.YourState(), 1);
  EXPECT_EQ(m.OpponentState(), 0);
}

TEST(QuickMessages, ALineFromTheOtherPlayerShowsInTheOpponentsBubble) {
  MessagesWorld m;
  m.JoinRoom();
  const int soundsBefore = m.MessageSounds();
  m.Receive({std::string("Nice shot!")});
  EXPECT_EQ(m.OpponentState(), 1);
  EXPECT_EQ(m.w.game->messages().opponentMessageText->text, "Nice shot!");
  EXPECT_FLOAT_EQ(m.w.game->messages().opponentMessageBoxRect.y, 100.0f);
  EXPECT_EQ(m.MessageSounds(), soundsBefore + 1);
  EXPECT_EQ(m.YourState(), 0);
  m.w.Seconds(1.6);
  EXPECT_EQ(m.OpponentState(), 0);
}

TEST(QuickMessages, MalformedLinesFromTheOtherPlayerAreRefused) {
  // No argument, a wrong type, a text that is no pack, a pack's text with an added space, and a
  // right text with one argument too many. The fourth shows that the text must match exactly. All
  // of them pass the codec, so it is the game that refuses them.
  const std::vector<NetArgs> cases = {
      {},
      {int32_t{3}},
      {std::string("Buy coins at example.net")},
      {std::string("Hey! ")},
      {std::string("Hey!"), int32_t{1}},
  };
  for (const NetArgs& args : cases) {
    // A new world for each case, so a bubble or text left by one case can't hide or fake the
    // result of the next.
    MessagesWorld m;
    m.JoinRoom();
    LogCapture log;
    m.Receive(args);
    EXPECT_EQ(m.OpponentState(), 0);
    EXPECT_EQ(m.w.game->messages().opponentMessageText->text, "");
    EXPECT_TRUE(log.Contains("Refused ReceiveIngameMessage from the opponent"));
  }
}

// BotMessageCandidates() is static and takes the moment and the build, so no world is needed. The
// lists are compared in order, and a moment or build with nothing to say gives an empty list.
TEST(QuickMessages, TheBotsLinesByMomentAndBuild) {
  using Lines = std::vector<std::string_view>;
  EXPECT_EQ(GameManager::BotMessageCandidates("PlayerScored", "Production"),
            (Lines{"Nice shot!", "Wow!", "Oops!"}));
  EXPECT_EQ(GameManager::BotMessageCandidates("PlayerWon", "Production"),
            (Lines{"Gg", "Well played!"}));
  EXPECT_EQ(GameManager::BotMessageCandidates("BotWon", "Production"),
            (Lines{"Gg", "Well played!"}));
  EXPECT_EQ(GameManager::BotMessageCandidates("StartMatch", "Production"), (Lines{"Hey!"}));
  EXPECT_TRUE(GameManager::BotMessageCandidates("PlayerScored", "Filming").empty());
  EXPECT_TRUE(GameManager::BotMessageCandidates("Rally", "Production").empty());
}

TEST(QuickMessages, TheBotSaysOnlyLinesThatAreChatPacksAfterAShortPause) {
  // No pack holds "Nice shot!" or "Wow!": the bot's only possible line is "Oops!".
  {
    MessagesWorld m({{"Hey!", 0}, {"Oops!", 1}, {"Gg", 2}, {"Go go!", 3}, {"Sorry!", 4}});
    int shown = 0;
    // Whether the bot speaks varies from call to call, so one try proves nothing. Thirty tries
    // must give at least one line and at least one silence.
    for (int i = 0; i < 30; ++i) {
      m.w.game->MessageFromBot("PlayerScored");
      m.w.Seconds(0.25);
      EXPECT_EQ(m.OpponentState(), 0);  // never before 0.3 s
      // The look comes at 0.25 + 0.8 = 1.05 s. A line that began at 0.3 s stays until 1.8 s and is
      // still seen; one that began at 1.05 s ends at 2.55 s, before the last look at 2.65 s.
      m.w.Seconds(0.8);
      if (m.OpponentState() == 1) {
        ++shown;
        EXPECT_EQ(m.w.game->messages().opponentMessageText->text, "Oops!");
      }
      m.w.Seconds(1.6);
      EXPECT_EQ(m.OpponentState(), 0);
    }
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 30);
  }

  // None of these packs is among the bot's candidates for the three moments below, so it has
  // nothing it may say.
  MessagesWorld silent({{"Go go!", 0}, {"Sorry!", 1}, {"Thanks!", 2}, {"Hi", 3}, {"Bye", 4}});
  for (const char* type : {"PlayerScored", "PlayerWon", "StartMatch"}) {
    silent.w.game->MessageFromBot(type);
    silent.w.Seconds(1.1);
    EXPECT_EQ(silent.OpponentState(), 0) << type;
  }
}

TEST(QuickMessages, ChatSlotsShowTheirLinesAndMarkTheSlotBeingFilled) {
  MessagesWorld m;
  m.w.collection->SelectChat(7, 2);
  Node* slots = m.w.world->CreateNode("ChatSlots");
  std::vector<SelectedChatElement*> elements;
  // The elements are given no slot number; SlotNumber() has to work it out from the node, so they
  // are created in slot order under one parent.
  for (int i = 0; i < 5; ++i) {
    Node* slot = m.w.world->CreateNode("Slot" + std::to_string(i), slots);
    auto* element = slot->AddComponent<SelectedChatElement>();
    element->messageText = slot->AddComponent<Text>();
    element->slotImage = slot->AddComponent<Sprite>();
    element->selectedHolder = m.w.world->CreateNode("Selected", slot);
    elements.push_back(element);
  }
  for (SelectedChatElement* element : elements) element->UpdateVisuals(2);
  const char* lines[] = {"Hey!", "Nice shot!", "Sorry!", "Oops!", "Well played!"};
  for (int i = 0; i < 5; ++i) {
    const SelectedChatElement& element = *elements[static_cast<size_t>(i)];
    EXPECT_EQ(element.SlotNumber(), i);
    EXPECT_EQ(element.messageText->text, lines[i]) << i;
    EXPECT_EQ(element.selectedHolder->activeSelf(), i == 2) << i;
    EXPECT_EQ(element.slotImage->color, i == 2 ? element.selectedColor : element.unselectedColor)
        << i;
  }
}
