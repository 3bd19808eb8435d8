/*
 * Runs ENet's global initialisation once per process and remembers whether it succeeded.
 */
#include "platform/net/enet/EnetLibrary.h"

#include <enet/enet.h>

#include <mutex>

bool EnetLibrary::Ensure() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = enet_initialize() == 0; });
  return ready;
}
