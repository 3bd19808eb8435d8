#include <cstring>
#include <iostream>

#include "app/HeadlessDemo.h"

namespace {
void PrintUsage() {
  std::cout << "usage: tabletide [--demo] [--help]\n"
               "  --demo   run the headless engine demo and print what happened\n";
}
}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      PrintUsage();
      return 0;
    }
    if (std::strcmp(argv[i], "--demo") == 0) return RunHeadlessDemo(std::cout);
    std::cerr << "unknown option: " << argv[i] << "\n";
    PrintUsage();
    return 2;
  }
  return RunHeadlessDemo(std::cout);
}
