// libFuzzer target for the other player's byte stream as the connection
// delivers it: the input is a header byte (bit 0: this side has chosen
// before the other's choice comes; bits 1-3: how many pieces the match
// takes before its end-of-match screen) and then pieces, each a length
// byte and that many bytes. Each piece is written into a real stream
// socket (a local socket pair) and read back through the channel's own
// receive path, once a frame: the selection screen's choice reader until a
// choice is taken, then the match's exchange (records onto the other
// player's vehicle, early answers kept), then the end-of-match reader. A
// length of 255 closes the other end instead. No frame is drawn: the
// world is made once for the vehicle table and the registry.
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "battle/enemyunit.h"
#include "battle/unit.h"
#include "core/actor.h"
#include "core/mother.h"
#include "core/registry.h"
#include "fuzz/support.h"
#include "net/Udp.h"
#include "net/address.h"
#include "net/socket.h"
#include "platform/platform.h"
#include "shell/netgame/netlink.h"
#include "shell/netgame/netplay.h"
#include "shell/test_.h"

namespace {

// The next piece; false at the end of the input.
bool Next(const uint8_t* data, size_t size, size_t* at, std::string* piece, bool* close) {
  if (*at >= size) return false;
  size_t length = data[(*at)++];
  *close = length == 255;
  if (*close) length = 0;
  if (length > size - *at) length = size - *at;
  piece->assign(reinterpret_cast<const char*>(data + *at), length);
  *at += length;
  return true;
}

void Drain(int sock) {
  char buffer[4096];
  while (::recv(sock, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::World();
  if (size == 0) return 0;
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0) return 0;
  int other = pair[1];

  test_::udp = std::make_unique<Tcp>();
  Tcp& c = *test_::udp;
  c.Sock = pair[0];
  c.bConnected = true;
  c.PeerAddress = {net::Loopback, 1};
  c.Buffers[net::Loopback] = std::string();
  c.LastPeer = net::Loopback;

  Mother* m = Actor::M;
  fuzz::ClearActors();
  m->NetPlay = 1;
  m->bLocalReady = data[0] & 1;
  m->bRemoteReady = m->bReceivedState = m->RemoteAnswer = 0;
  int matchPieces = (data[0] >> 1) & 7;
  uint8_t keys[platform::kKeyCount] = {};

  size_t at = 1;
  std::string piece;
  bool close = false;
  std::shared_ptr<netunit> remote;
  int inMatch = 0;
  while (Next(data, size, &at, &piece, &close)) {
    if (close) {
      if (other >= 0) ::close(other);
      other = -1;
    } else if (other >= 0 && !piece.empty()) {
      if (::send(other, piece.data(), piece.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(piece.size())) break;
    }
    if (!m->bRemoteReady) {
      uint32_t row = 0;
      if (netlink::ReceiveChoice(&row)) {
        if (row >= unit::UData.size()) __builtin_trap();
        m->bRemoteReady = 1;
        m->bLocalReady = 1;
        remote = Spawn<netunit>(nullptr);
        remote->Strength = unit::UData[row].Strength;
        remote->Life = remote->Strength;
      }
    } else if (inMatch++ < matchPieces) {
      netlink::Exchange(keys);
      const Vector& p = remote->Location;
      if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z) || !std::isfinite(remote->Life) ||
          remote->Life < 0 || remote->Life > netplay::MostLife(remote->Strength))
        __builtin_trap();
    } else {
      int answer = netlink::ReceiveAnswer();
      if (answer < -1 || answer > 1) __builtin_trap();
    }
    if (c.Stream.Size() > net::StreamBuffer::Limit + Udp::BufferSize) __builtin_trap();
    if (other >= 0) Drain(other);
  }
  if (other >= 0) ::close(other);
  test_::udp.reset();
  fuzz::ClearActors();
  m->NetPlay = 0;
  m->bLocalReady = m->bRemoteReady = 0;
  return 0;
}
