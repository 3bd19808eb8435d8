// libFuzzer target for the room protocol's decoders: any bytes must either decode to a message
// whose encoding decodes to the same message again (property maps may come in any order on the
// wire and are written back sorted), or be refused with a reason. Never a crash, a hang,
// undefined behaviour or an unchecked value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "protocol/RoomMessages.h"

namespace {

void CheckValue(const NetValue& value) {
  if (const float* f = std::get_if<float>(&value)) {
    if (!std::isfinite(*f)) std::abort();
  }
  if (const Vec2* v = std::get_if<Vec2>(&value)) {
    if (!std::isfinite(v->x) || !std::isfinite(v->y)) std::abort();
  }
}

template <typename Message, typename Decode>
void CheckRoundTrip(const std::optional<Message>& message, const std::string& error,
                    Decode decode) {
  if (!message) {
    if (error.empty()) std::abort();  // a refusal always says why
    return;
  }
  std::optional<std::vector<uint8_t>> once = RoomMessages::Encode(*message);
  if (!once) std::abort();
  std::optional<Message> back = decode(once->data(), once->size(), nullptr);
  if (!back) std::abort();
  std::optional<std::vector<uint8_t>> twice = RoomMessages::Encode(*back);
  if (!twice || *twice != *once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto client = RoomMessages::DecodeClient(data, size, &error);
  if (client) {
    if (auto* call = std::get_if<RoomMessages::RemoteCall>(&*client)) {
      for (const NetValue& v : call->args) CheckValue(v);
      // The relay form of a checked call must decode on the other side.
      std::vector<uint8_t> relay = RoomMessages::RelayRemoteCall(data, size, 2);
      if (size + 2 <= 2048 && !RoomMessages::DecodeServer(relay.data(), relay.size(), nullptr)) {
        std::abort();
      }
    }
  }
  CheckRoundTrip(client, error, RoomMessages::DecodeClient);
  error.clear();
  auto server = RoomMessages::DecodeServer(data, size, &error);
  CheckRoundTrip(server, error, RoomMessages::DecodeServer);
  return 0;
}
