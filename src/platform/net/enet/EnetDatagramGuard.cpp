#include "platform/net/enet/EnetDatagramGuard.h"

#include <enet/enet.h>
#include <linux/filter.h>
#include <sys/socket.h>

namespace {
// The guard whose host is being serviced on this thread.
thread_local EnetDatagramGuard* current = nullptr;

constexpr uint32_t kUdpHeaderBytes = 8;  // the filter sees the UDP header before the payload
constexpr uint32_t kCutBytes = 1;        // what is left of a datagram too large for ENet

bool PowerOfTwo(uint64_t n) {
  return n != 0 && (n & (n - 1)) == 0;
}
}  // namespace

EnetDatagramGuard::EnetDatagramGuard(ENetHost* host) : host_(host) {
  host_->intercept = &EnetDatagramGuard::Intercept;
}

EnetDatagramGuard::~EnetDatagramGuard() {
  host_->intercept = nullptr;
}

bool EnetDatagramGuard::InstallFilter() {
  // Keeps datagrams that fit ENet's buffer whole, cuts larger ones to one byte, and drops real
  // one-byte datagrams so that a single byte always means a cut datagram.
  sock_filter code[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_LEN, 0),
      BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, kUdpHeaderBytes + ENET_PROTOCOL_MAXIMUM_MTU, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kUdpHeaderBytes + kCutBytes, 2, 0),
      BPF_STMT(BPF_RET | BPF_K, 0xFFFFFFFFu),
      BPF_STMT(BPF_RET | BPF_K, kUdpHeaderBytes + kCutBytes),
      BPF_STMT(BPF_RET | BPF_K, 0),
  };
  sock_fprog program{static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
  filtered_ =
      setsockopt(host_->socket, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program) == 0;
  return filtered_;
}

int EnetDatagramGuard::Service(ENetEvent* event) {
  EnetDatagramGuard* outer = current;
  current = this;
  int result = enet_host_service(host_, event, 0);
  current = outer;
  return result;
}

bool EnetDatagramGuard::CountReceiveError() {
  ++receiveErrors_;
  if (!filtered_) ++oversized_;  // the likely cause: the filter would have cut it otherwise
  return PowerOfTwo(receiveErrors_);
}

int EnetDatagramGuard::Intercept(ENetHost* host, ENetEvent*) {
  EnetDatagramGuard* guard = current;
  if (!guard || guard->host_ != host) return 0;
  if (guard->filtered_ && host->receivedDataLength == kCutBytes) {
    ++guard->oversized_;
    return 1;  // taken: ENet never reads it
  }
  return 0;
}
