#pragma once

class Analytics;
class GameServices;
class Leaderboards;
class Minigames;
class SettingsPanel;
class Tournaments;
class Tutorial;

// The parts of the game the flow controller hands work to that live outside the flow itself (the
// tutorial, the tournaments, the weekly board, the phone's services). Filled by the composition
// root before the controller wakes; none is null in a built game, and a null one (a test's world)
// is a part not running.
struct FlowPorts {
  Tutorial* tutorial = nullptr;
  Tournaments* tournaments = nullptr;
  Leaderboards* leaderboards = nullptr;
  Minigames* minigames = nullptr;
  SettingsPanel* settings = nullptr;
  Analytics* analytics = nullptr;
  GameServices* gameServices = nullptr;
};
