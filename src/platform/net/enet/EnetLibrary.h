#pragma once

// ENet's process-wide start-up, done once however many hosts are made.
class EnetLibrary {
 public:
  // Initialises ENet on first use; false when it could not start.
  static bool Ensure();
};
