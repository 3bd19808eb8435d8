/*
 * Renders the counters as a metrics page, three lines for each metric. Every value is loaded on
 * its own, so while the network thread writes, one page can mix counts from slightly different
 * moments.
 */
#include "server/rooms/RoomMetrics.h"

namespace {
// Appends the HELP line, the TYPE line and the sample; 12 players end as "tabletide_rooms_players
// 12". Nothing is escaped, so the help text must hold no line break.
void Add(std::string& out, const char* name, const char* type, const char* help, uint64_t value) {
  out += std::string("# HELP ") + name + " " + help + "\n";
  out += std::string("# TYPE ") + name + " " + type + "\n";
  out += std::string(name) + " " + std::to_string(value) + "\n";
}
}  // namespace

std::string RoomMetrics::PrometheusText() const {
  std::string out;
  // The players and rooms gauges are signed; the cast would show a value below zero as a huge
  // number, so their writers must keep them at 0 or more.
  Add(out, "tabletide_rooms_players", "gauge", "Players connected to the room service.",
      static_cast<uint64_t>(players.load()));
  Add(out, "tabletide_rooms_rooms", "gauge", "Rooms open.", static_cast<uint64_t>(rooms.load()));
  Add(out, "tabletide_rooms_messages_in_total", "counter", "Messages received from players.",
      messagesIn.load());
  Add(out, "tabletide_rooms_messages_out_total", "counter", "Messages sent to players.",
      messagesOut.load());
  Add(out, "tabletide_rooms_drops_total", "counter",
      "Peers dropped for unreadable messages or flooding.", drops.load());
  Add(out, "tabletide_rooms_refusals_total", "counter",
      "Connections refused for game version, a full service or a refused token.", refusals.load());
  Add(out, "tabletide_rooms_unidentified_aged_out_total", "counter",
      "Connections closed before their welcome: past the hello deadline, or the oldest not "
      "welcomed of its address when a connection request found no free slot.",
      unidentifiedAgedOut.load());
  Add(out, "tabletide_rooms_oversized_datagrams_total", "counter",
      "UDP datagrams over 4096 bytes dropped before ENet read them.", oversizedDatagrams.load());
  Add(out, "tabletide_rooms_receive_errors_total", "counter",
      "Datagrams ENet failed to read (the rest of the turn goes on).", receiveErrors.load());
  return out;
}
