#pragma once

class GameManager;
class World;

// Builds the flow controller's screens into a world and binds them: the menu, the hall world,
// the minigame screens, the waiting, disconnect, leave-game and quit screens, the top bar, the
// hall-change curtain and the tutorial and tournament overlays as empty placeholders (the menus
// fill them later), and the pop-up message and the tool-tip as working parts. The match's own
// overlay, special bar, ball holder and camera are bound when a match controller is there.
// Every screen starts hidden.
class FlowScene {
 public:
  // Builds the screens and binds them to the controller.
  static void Build(World& world, GameManager& game);
};
