#pragma once

class Analytics;
class GameServices;
class Leaderboards;
class Minigames;
class SettingsPanel;
class Tournaments;
class Tutorial;

// The parts of the game the flow controller hands work to that live outside the four subsystems
// (the phone's services) or are not built yet (their do-nothing forms). Owned by the composition
// root, which fills it before the controller wakes; none is null in a built game.
struct FlowPorts {
  Tutorial* tutorial = nullptr;
  Tournaments* tournaments = nullptr;
  Leaderboards* leaderboards = nullptr;
  Minigames* minigames = nullptr;
  SettingsPanel* settings = nullptr;
  Analytics* analytics = nullptr;
  GameServices* gameServices = nullptr;
};
