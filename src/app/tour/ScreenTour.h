#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/Vec2.h"

class GameWorld;
class Node;
class World;

// What a stop of the tour works with: the game as the composition root built it (signed in,
// on the menu), and a finger, the back button and a clock that run the world's frames as the
// window does (without drawing them).
class TourContext {
 public:
  TourContext(GameWorld& game, std::function<void()> frame)
      : game_(game), frame_(std::move(frame)) {}

  // The game and its world.
  GameWorld& game() { return game_; }
  World& world();
  // Runs frames of 1/60 s, or about as many seconds of them.
  void Frames(int n);
  void Seconds(float seconds);
  // Runs frames until a condition holds or the seconds are up; true when it held.
  bool Until(const std::function<bool()>& done, float seconds);
  // A finger taps the middle of a node's rectangle (as last laid out), or a point of the
  // menu's canvas, through the engine's input; the frames it takes run.
  void Tap(const Node* node);
  void Tap(Vec2 canvasPoint);
  // The back button (Escape).
  void Back();

 private:
  GameWorld& game_;
  std::function<void()> frame_;
};

// One stop: brings the world to a screen through the screens' and the flow's own operations;
// the tour then pictures it. `leave`, when set, takes the world back to where the next stop
// starts (most stops leave the menu's play section as they found it).
struct TourStop {
  std::string name;
  std::function<void(TourContext&)> go;
  std::function<void(TourContext&)> leave;
};

// The tour of every screen and pop-up, in order. Each area adds its stops with one call of its
// own in Standard().
class ScreenTour {
 public:
  // Every stop the game has, in the order they are visited.
  static ScreenTour Standard();
  // Adds a stop at the end.
  void Add(TourStop stop) { stops_.push_back(std::move(stop)); }
  const std::vector<TourStop>& stops() const { return stops_; }

 private:
  std::vector<TourStop> stops_;
};

// The areas' stops (one file each under src/app/tour).
void AddMenuTourStops(ScreenTour& tour);
void AddEconomyTourStops(ScreenTour& tour);
void AddMatchTourStops(ScreenTour& tour);
void AddSignInTourStops(ScreenTour& tour);
void AddProfileTourStops(ScreenTour& tour);
void AddTutorialTourStop(ScreenTour& tour);
void AddCollectionTourStops(ScreenTour& tour);
void AddDeviceTourStops(ScreenTour& tour);
void AddLobbyTourStops(ScreenTour& tour);
void AddMinigameTourStops(ScreenTour& tour);
void AddLeaguesTourStops(ScreenTour& tour);
void AddNewVersionTourStop(ScreenTour& tour);
