#pragma once

// What one core can do with loopback UDP on this machine, before any protocol or service work:
// the CPU time of sending one small datagram (the kernel delivers it to the receiving socket in
// the sender's time) and of receiving one, one system call a datagram as ENet does.
struct LoopbackFloor {
  double sendMicros = 0.0;     // CPU a datagram sent, microseconds
  double receiveMicros = 0.0;  // CPU a datagram received, microseconds

  // Calls a second one core could carry at most, service or raw echo alike: every reliable call
  // is a datagram in, its acknowledgement out, the datagram passed on and its acknowledgement in.
  double RelayCeiling() const;

  // Measures both costs for about `seconds` each.
  static LoopbackFloor Measure(double seconds);
};
