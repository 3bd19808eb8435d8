/*
 * Carries a match's hits, movement, scores and hall entry between devices as named remote calls.
 * The constructor registers one handler per call, which checks the argument types before passing
 * the values to RallySync. The sending methods pack their arguments in the order and types those
 * handlers unpack, so both ends must change together. The client is held by reference and must
 * outlive this object, whose destructor uses it.
 */
#include "flow/RoomMatchNetwork.h"

#include <string>

#include "common/Log.h"
#include "match/RallySync.h"
#include "platform/net/RoomClient.h"

namespace {
// The names select the handler on the receiving device, so both devices must use the same text.
constexpr const char* kShareHits = "ShareHits";
constexpr const char* kShareMovement = "ShareMovement";
constexpr const char* kScore = "Score";
constexpr const char* kEnteredHall = "EnteredHall";

// Logs the refusal; the handlers return with it, so a malformed call never reaches the rally.
void WrongShape(const char* call, const NetArgs& args) {
  Log::Warning(std::string("****** Refused ") + call + " from the other device: " +
               std::to_string(args.size()) + " arguments of the wrong types");
}
}  // namespace

RoomMatchNetwork::RoomMatchNetwork(RoomClient& client) : client_(client) {
  client_.SetRemoteCallHandler(kShareHits, [](const RoomPlayer&, const NetArgs& args) {
    auto a = UnpackArgs<float, float, float, float, float, float, float, uint8_t, uint8_t>(args);
    if (!a) return WrongShape(kShareHits, args);
    auto [ballX, ballY, contactX, contactY, curveX, curveY, speed, move, power] = *a;
    RallySync::ReceiveHits({ballX, ballY}, {contactX, contactY}, {curveX, curveY}, speed, move,
                           power);
  });
  client_.SetRemoteCallHandler(kShareMovement, [](const RoomPlayer&, const NetArgs& args) {
    auto a = UnpackArgs<Vec2, int32_t>(args);
    if (!a) return WrongShape(kShareMovement, args);
    RallySync::ReceiveMovement(std::get<0>(*a), std::get<1>(*a));
  });
  // "Score" goes to all: this device's own call runs here too, named by its own actor number.
  client_.SetRemoteCallHandler(kScore, [this](const RoomPlayer& sender, const NetArgs& args) {
    auto a = UnpackArgs<std::string>(args);
    if (!a) return WrongShape(kScore, args);
    const RoomPlayer* local = client_.localPlayer();
    // Without a known local player the score counts as the other device's.
    const bool mine = local && sender.actor == local->actor;
    RallySync::ReceiveScore(std::get<0>(*a),
                            mine ? RallySync::From::ThisDevice : RallySync::From::OtherDevice);
  });
  client_.SetRemoteCallHandler(kEnteredHall, [](const RoomPlayer&, const NetArgs& args) {
    if (!args.empty()) return WrongShape(kEnteredHall, args);
    RallySync::ReceiveEnteredHall();
  });
  instance = this;
}

RoomMatchNetwork::~RoomMatchNetwork() {
  // The score handler captures this object, so leaving it registered would let a later call reach
  // a destroyed one.
  for (const char* call : {kShareHits, kShareMovement, kScore, kEnteredHall})
    client_.SetRemoteCallHandler(call, {});
}

bool RoomMatchNetwork::InRoom() const {
  return client_.state() == ClientState::Joined;
}

bool RoomMatchNetwork::ShareHits(Vec2 ballPos, Vec2 mainContact, Vec2 curve, float speed,
                                 int specialMove, int powerLevel) {
  // Both values travel as single bytes. Without this check 256 would arrive as 0, so values out of
  // range are refused before anything is sent.
  if (specialMove < 0 || specialMove > 255 || powerLevel < 0 || powerLevel > 255) return false;
  NetArgs args{ballPos.x,
               ballPos.y,
               mainContact.x,
               mainContact.y,
               curve.x,
               curve.y,
               speed,
               static_cast<uint8_t>(specialMove),
               static_cast<uint8_t>(powerLevel)};
  if (!client_.SendRemoteCall(RpcTarget::Others, kShareHits, std::move(args))) return false;
  // Flushed at once instead of leaving the hit queued; a failed send returns before this.
  client_.Flush();
  return true;
}

bool RoomMatchNetwork::ShareMovement(Vec2 pos, int mode) {
  // The mode is sent as an int32_t because the handler unpacks exactly that type.
  if (!client_.SendRemoteCall(RpcTarget::Others, kShareMovement, {pos, int32_t{mode}}))
    return false;
  client_.Flush();
  return true;
}

bool RoomMatchNetwork::Score(std::string_view player) {
  // This device's score also takes effect through the handler, so it is not applied here.
  return client_.SendRemoteCall(RpcTarget::All, kScore, {std::string(player)});
}

bool RoomMatchNetwork::EnteredHall() {
  // Sent without arguments; the handler refuses the call if it carries some.
  return client_.SendRemoteCall(RpcTarget::Others, kEnteredHall);
}
