#pragma once

#include <ostream>

// Builds an empty game world on the fake clock, runs a timed sequence in it and prints what
// happened, frame by frame: proof that the loop, the behaviours and the sequences work end to end.
int RunHeadlessDemo(std::ostream& out);
