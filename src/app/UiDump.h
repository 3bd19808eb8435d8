#pragma once

#include <filesystem>

class World;

// Writes what the interface shows to a file, for a test that drives the game's window from
// outside: one line a shown button or text, "path<TAB>x y w h<TAB>text", the rectangle in
// window pixels from the top-left corner. The file is replaced whole every few frames.
class UiDump {
 public:
  // Starts writing to `file` from the world's frames; returns the poller to remove.
  static int Attach(World& world, std::filesystem::path file, int windowHeight);
};
