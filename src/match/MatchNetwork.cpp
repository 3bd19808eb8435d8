/*
 * Holds the current link, which clears that pointer on destruction unless replaced.
 */
#include "match/MatchNetwork.h"

MatchNetwork* MatchNetwork::instance = nullptr;

MatchNetwork::~MatchNetwork() {
  if (instance == this) instance = nullptr;
}
