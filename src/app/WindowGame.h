#pragma once

#include <filesystem>
#include <string>

// What the window run was asked for on the command line.
struct WindowGameOptions {
  int width = 540;
  int height = 960;
  bool software = false;
  bool mute = false;
  std::filesystem::path screenshot;  // when set: draw `frames` frames, save this PNG, exit
  int frames = 60;
  std::string server;            // backend address; empty runs the embedded server
  std::string rooms;             // the server's room regions; empty: TABLETIDE_ROOMS, else eu:5055
  bool offline = false;          // play without the backend (nothing is saved)
  bool guest = false;            // a first start signs in as a guest without asking
  bool menu = false;             // a screenshot of the main menu rather than of the quick match
  std::filesystem::path uiDump;  // when set: what the interface shows is written here
  bool autoplay = false;         // the automatic player plays the player's side of each match
};

// Opens the game's window, builds the world and plays until the window closes; returns the
// process's exit code (1 when no window could be opened).
int RunWindowGame(const WindowGameOptions& options);
