/*
 * Reduces the flow's state to one phase by testing conditions in priority order, so the first
 * match wins.
 */
#include "screens/LobbyPhase.h"

#include "flow/GameManager.h"
#include "platform/engine/Node.h"

LobbyPhase LobbyPhaseOf(const GameManager& game) {
  const Node* screen = game.screens().waitingScreen;
  if (!screen || !screen->activeSelf()) return LobbyPhase::Hidden;
  // Private outranks results and versus until gameStartingPhase is set.
  if (game.IsPrivateMatch() && !game.handshake().gameStartingPhase) return LobbyPhase::Private;
  if (game.results().resultsShown) return LobbyPhase::Results;
  if (game.AreBothPlayersConnected()) return LobbyPhase::Versus;
  return LobbyPhase::Search;
}
