/*
 * Turns the command line into options and hands over to one of three runs: the headless demo, the
 * screen tour or the game's window. Arguments are taken left to right; help and the demo return as
 * soon as they are met, so options after them are not read, while the tour and the window start
 * once the whole line is parsed. An unknown option, or one whose value is missing or refused,
 * prints the usage and exits with 2.
 */
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/HeadlessDemo.h"
#include "app/ShutdownSignals.h"
#include "app/TourRun.h"
#include "app/WindowGame.h"

namespace {
void PrintUsage() {
  std::cout
      << "usage: tabletide [options]\n"
         "  (no option)         open the game's window\n"
         "  --demo              run the headless engine demo and print what happened\n"
         "  --size WxH          window size in points (default 540x960)\n"
         "  --software          draw with the software renderer\n"
         "  --mute              start without sound\n"
         "  --screenshot FILE   draw some frames, save the last one as a PNG, exit\n"
         "  --frames N          frames drawn before the screenshot (default 60)\n"
         "  --server URL        play against this backend (default: TABLETIDE_SERVER, else\n"
         "                      the game's own embedded server)\n"
         "  --rooms LIST        the server's room regions, \"eu:5055\" or \"eu:HOST:PORT,...\"\n"
         "                      (default: TABLETIDE_ROOMS, else eu:5055 on the server's host)\n"
         "  --offline           play without a backend; nothing is saved\n"
         "  --guest             at the first start sign in as a guest without asking\n"
         "  --menu              with --screenshot: picture the main menu, not the quick match\n"
         "  --ui-dump FILE      keep writing the shown buttons and texts with their places\n"
         "  --autoplay          the automatic player plays your side of each match\n"
         "  --tour DIR          save a picture of every screen and pop-up into DIR, at\n"
         "                      540x960 and 1080x2340 (or at --size only), and exit\n"
         "  --help              this text\n";
}

// Accepts WxH with both numbers from 64 to 8192, and writes w and h only on success, so a refused
// text leaves the caller's values as they were.
bool ParseSize(const std::string& text, int& w, int& h) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  char* end = nullptr;
  long a = std::strtol(text.c_str(), &end, 10);
  // The first number must end exactly at the x: 540x960 stops at index 3 and passes, 540 x960
  // stops at the space and fails. With no digits, as in x960, the width reads as 0 and the range
  // check below refuses it.
  if (end != text.c_str() + x) return false;
  long b = std::strtol(text.c_str() + x + 1, &end, 10);
  if (*end != '\0' || a < 64 || b < 64 || a > 8192 || b > 8192) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  // Before any thread starts, so the watcher is the only one to take the signals.
  ShutdownSignals::Install();
  WindowGameOptions options;
  std::string tour;
  bool sized = false;
  // Read before the arguments, so a --server option replaces it.
  if (const char* server = std::getenv("TABLETIDE_SERVER")) options.server = server;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      PrintUsage();
      return 0;
    } else if (arg == "--demo") {
      return RunHeadlessDemo(std::cout);
    } else if (arg == "--server" && hasValue) {
      options.server = argv[++i];
    } else if (arg == "--rooms" && hasValue) {
      options.rooms = argv[++i];
    } else if (arg == "--offline") {
      options.offline = true;
    } else if (arg == "--guest") {
      options.guest = true;
    } else if (arg == "--menu") {
      options.menu = true;
    } else if (arg == "--software") {
      options.software = true;
    } else if (arg == "--mute") {
      options.mute = true;
    } else if (arg == "--size" && hasValue &&
               ParseSize(argv[i + 1], options.width, options.height)) {
      // The condition has already parsed the value by looking ahead; this steps over it.
      ++i;
      sized = true;
    } else if (arg == "--ui-dump" && hasValue) {
      options.uiDump = argv[++i];
    } else if (arg == "--autoplay") {
      options.autoplay = true;
    } else if (arg == "--tour" && hasValue) {
      tour = argv[++i];
    } else if (arg == "--screenshot" && hasValue) {
      options.screenshot = argv[++i];
    } else if (arg == "--frames" && hasValue && std::atoi(argv[i + 1]) > 0) {
      // Text that is not a number reads as 0, so like 0 or a negative count it fails the test
      // above and ends up as a refused option.
      options.frames = std::atoi(argv[++i]);
    } else {
      std::cerr << "unknown or incomplete option: " << arg << "\n";
      PrintUsage();
      return 2;
    }
  }
  // Checked after the loop, so --size and --software count even when they follow --tour; a tour
  // takes precedence over --screenshot.
  if (!tour.empty()) {
    TourOptions tourOptions;
    tourOptions.folder = tour;
    tourOptions.software = options.software;
    if (sized) {
      tourOptions.sizes = {{options.width, options.height}};
    } else {
      tourOptions.sizes = {{540, 960}, {1080, 2340}};
    }
    return RunScreenTour(tourOptions);
  }
  return RunWindowGame(options);
}
