#pragma once

class GameManager;

// What the flow's waiting screen shows at a moment: nothing (hidden), the search for an
// opponent, the two players meeting before the match, the results after it, or a private match's
// room and lobby (between its matches).
enum class LobbyPhase { Hidden, Search, Versus, Results, Private };

// The waiting screen's phase, read from the flow's state.
LobbyPhase LobbyPhaseOf(const GameManager& game);
