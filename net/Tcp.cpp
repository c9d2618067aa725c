// The stream channel the game plays over: the host accepts one caller on
// port, the client connects to sport; afterwards both read and write the
// one non-blocking connection. A peer that closes or resets the connection
// is remembered as lost, so that every later send counts as failed.
#include <stdexcept>

#include "net/Udp.h"
#include "net/socket.h"
#include "platform/platform.h"

Tcp::~Tcp() { net::CloseSocket(Listener); }

uint32_t Tcp::Now() const { return Clock ? Clock() : platform::Get().GetTicks(); }

bool Tcp::Took(long n) {
  if (n > 0) return true;
  // A read of 0 is the peer's clean close; on Linux a zero-byte send to
  // such a peer still succeeds, so the probe alone would never notice.
  if (n == 0 || !net::LastErrorWouldBlock()) bPeerLost = true;
  if (n == 0) bPeerClosed = true;
  return false;
}

int Tcp::Sent(int result) {
  // A full socket (a peer that stopped reading) is no loss yet; anything else is.
  if (result < 0 && !net::LastErrorWouldBlock()) bPeerLost = true;
  return Counted(result);
}

bool Tcp::Receive() { return Read(true); }

bool Tcp::Read(bool newRead) {
  if (!bHost && !bConnected) return false;
  if (Sock == net::NoSocket) return false;
  if (bHost && Buffers.empty()) return false;  // no caller yet
  char buffer[BufferSize];
  long n = net::ReceiveBytes(Sock, buffer, BufferSize, nullptr);
  if (!Took(n)) return false;
  // A stream read reports no sender: the key is the connection's remote end.
  uint32_t key = PeerAddress.Number;
  Buffers[key].assign(buffer, static_cast<size_t>(n));
  LastPeer = key;
  Stream.Add(buffer, static_cast<size_t>(n), newRead);
  BytesIn += static_cast<uint64_t>(n);
  return true;
}

bool Tcp::ReceiveAll() {
  // One drain is one read for the stream: the buffer size cuts it into
  // pieces that the other side never sent apart.
  bool any = false;
  for (bool first = true; !Stream.Full() && Read(first); first = false) any = true;
  return any;
}

bool Tcp::ReceiveByList() {
  if (!bHost) return Receive();
  bool any = false;
  for (size_t i = 0, count = Buffers.size(); i < count; ++i) any = Receive() || any;
  return any;
}

int Tcp::ReceiveFrom(uint32_t) {
  auto it = Buffers.find(LastPeer);
  if (Sock == net::NoSocket || it == Buffers.end()) return -1;
  char buffer[BufferSize];
  long n = net::ReceiveBytes(Sock, buffer, BufferSize, nullptr);
  if (!Took(n)) return n == 0 ? 0 : -1;
  it->second.assign(buffer, static_cast<size_t>(n));
  Stream.Add(buffer, static_cast<size_t>(n));
  BytesIn += static_cast<uint64_t>(n);
  return static_cast<int>(n);
}

int Tcp::Send(const std::string& bytes) {
  if (!bHost && !bConnected) return -1;
  return bPeerLost ? Counted(-1) : Sent(net::SendBytes(Sock, bytes));
}

int Tcp::SendTo(const std::string& bytes, uint32_t) {
  // The stream goes to its connected peer whatever the address.
  return bPeerLost ? Counted(-1) : Sent(net::SendBytes(Sock, bytes));
}

bool Tcp::SendByList(const std::string& bytes) {
  if (!bHost) return Send(bytes) > 0;
  // Every entry of Buffers is reached over the one connection, so the
  // bytes go out once, not once per peer ever seen.
  if (!Buffers.empty()) SendTo(bytes, LastPeer);
  return false;
}

bool Tcp::AnswerJoinCall() {
  if (Listener == net::NoSocket) {
    Listener = net::OpenStream();
    if (Listener == net::NoSocket) throw std::runtime_error("cannot open a socket to listen on");
    try {
      net::Listen(Listener, port);
    } catch (...) {
      net::CloseSocket(Listener);
      throw;
    }
  }
  net::Address from;
  int caller = net::AcceptOne(Listener, &from);
  if (caller == net::NoSocket) {
    // Nobody is calling yet; an old connection is dropped while waiting.
    net::CloseSocket(Sock);
    bConnecting = false;
    return false;
  }
  net::CloseSocket(Listener);
  net::CloseSocket(Sock);
  Sock = caller;
  net::SetNoDelay(Sock);
  PeerAddress = from;
  Buffers[from.Number] = std::string(BufferSize, '\0');
  LastPeer = from.Number;
  bPeerLost = bPeerClosed = false;
  SendFailures = 0;
  Stream.Clear();
  return true;
}

bool Tcp::SendJoinCall(uint32_t address) {
  net::CloseSocket(Sock);
  PeerAddress = {address, static_cast<uint16_t>(CallPort ? CallPort : sport)};
  bConnected = false;
  bPeerLost = bPeerClosed = false;
  LastFailure = CallFailure::None;
  connectStarted_ = false;
  Sock = net::OpenStream();
  bConnecting = Sock != net::NoSocket;
  if (bConnecting) net::SetNoDelay(Sock);
  return bConnecting;
}

void Tcp::Connected() {
  bConnecting = false;
  bConnected = true;
  bPeerLost = bPeerClosed = false;
  SendFailures = 0;
  uint32_t key = PeerAddress.Number;
  Buffers[key] = std::string(BufferSize, '\0');
  LastPeer = key;
  Stream.Clear();
}

void Tcp::Fail() {
  net::CloseSocket(Sock);
  bConnecting = false;
}

bool Tcp::GetAnswer() {
  if (bConnected) return true;
  if (!bConnecting || Sock == net::NoSocket) return false;
  int state;
  if (!connectStarted_) {
    connectStarted_ = true;
    connectStart_ = Now();
    state = net::StartConnect(Sock, PeerAddress);
  } else {
    state = net::PollConnect(Sock);
  }
  if (state == 0) {
    Connected();
    return true;
  }
  // Refused, unreachable or too slow: given up the same way.
  if (state < 0) {
    LastFailure = CallFailure::Refused;
    Fail();
  } else if (Now() - connectStart_ >= ConnectTimeout) {
    LastFailure = CallFailure::NoAnswer;
    Fail();
  }
  return false;
}

void Tcp::Cancel() {
  net::CloseSocket(Listener);
  if (bConnecting) Fail();
}
