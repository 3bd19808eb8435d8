#pragma once

#include <filesystem>
#include <utility>
#include <vector>

// What `tabletide --tour DIR` was asked for.
struct TourOptions {
  std::filesystem::path folder;            // the pictures go here, one folder per size
  std::vector<std::pair<int, int>> sizes;  // window sizes in points
  bool software = false;                   // the software renderer
};

// Opens the game's window at each size in turn with a new player on the game's own backend (in
// a folder of its own, removed afterwards), visits every stop of the screen tour and saves a
// PNG of each as SIZE/NN_name.png; returns the process's exit code.
int RunScreenTour(const TourOptions& options);
