// The channels' port settings, what both channels share, and the datagram
// channel: a bound datagram socket, callers registered by a "JOIN"/"ANSW"
// exchange.
#include "net/Udp.h"

#include <exception>

#include "net/join.h"
#include "net/socket.h"

// Datagrams move through one non-blocking socket, Sock, and the keys of Buffers decide which peers
// count. A host gains keys in AnswerJoinCall, and Receive and SendByList then deal with those
// peers alone. A client calls SendJoinCall, then GetAnswer, which connects the socket, and only
// then do Send and Receive work for it. Receive sets LastPeer, which LastMessage follows.
uint32_t Udp::port = 8228;
uint32_t Udp::sport = 8228;

Udp::~Udp() { net::CloseSocket(Sock); }

void Udp::close() { net::CloseSocket(Sock); }

void Udp::bind() { net::BindPort(Sock, port); }

void Udp::blocking(bool on) { net::SetBlocking(Sock, on); }

bool Udp::blocking() { return Sock != net::NoSocket && net::IsBlocking(Sock); }

// Counts a run of failures, not a total: results -1, -1, 4 leave SendFailures at 1, 2, 0.
int Udp::Counted(int result) {
  if (result < 0)
    ++SendFailures;
  else
    SendFailures = 0;
  return result;
}

const std::string& Udp::LastMessage() const {
  static const std::string none;
  auto it = Buffers.find(LastPeer);
  return it == Buffers.end() ? none : it->second;
}

bool Udp::Receive() {
  if (!bHost && !bConnected) return false;
  if (Sock == net::NoSocket) return false;
  // With no caller registered nothing is read, so a waiting "JOIN" stays queued for
  // AnswerJoinCall, which reads the same socket.
  if (bHost && Buffers.empty()) return false;
  char buffer[BufferSize];
  net::Address from;
  long n = net::ReceiveBytes(Sock, buffer, BufferSize, &from);
  if (n <= 0) return false;
  uint32_t key = bHost ? from.Number : PeerAddress.Number;
  if (bHost && !Buffers.contains(key)) return false;  // not one of ours
  Buffers[key].assign(buffer, static_cast<size_t>(n));
  LastPeer = key;
  return true;
}

bool Udp::ReceiveByList() {
  if (!bHost) return Receive();
  bool any = false;
  // Receive stands left of || so that it runs on every pass. Three peers allow three reads, but
  // these may all come from one peer, and then only its last message is kept.
  for (size_t i = 0, count = Buffers.size(); i < count; ++i) any = Receive() || any;
  return any;
}

int Udp::Send(const std::string& bytes) {
  if (!bHost && !bConnected) return -1;
  return Counted(net::SendBytes(Sock, bytes));
}

int Udp::SendTo(const std::string& bytes, uint32_t address) {
  return Counted(net::SendBytesTo(Sock, bytes, {address, static_cast<uint16_t>(sport)}));
}

bool Udp::SendByList(const std::string& bytes) {
  if (!bHost) return Send(bytes) > 0;
  for (const auto& entry : Buffers) SendTo(bytes, entry.first);
  return false;
}

namespace {

// The datagram socket, made on first use and bound to the local port.
void EnsureDatagram(Udp& channel) {
  if (channel.Sock != net::NoSocket) return;
  channel.Sock = net::OpenDatagram();
  channel.bind();
}

}  // namespace

bool Udp::SendJoinCall(uint32_t address) {
  EnsureDatagram(*this);
  return SendTo(JoinCall().toBytes(), address) == static_cast<int>(JoinCall::Size);
}

bool Udp::AnswerJoinCall() {
  EnsureDatagram(*this);
  char buffer[BufferSize];
  net::Address from;
  long n = net::ReceiveBytes(Sock, buffer, BufferSize, &from);
  // The sign test comes first because -1 cast to size_t would be a huge length.
  if (n < 0 || !JoinCall::Is(std::string(buffer, static_cast<size_t>(n)))) return false;
  Answer answer;
  // With MaxPeers at 4, callers are accepted while 0 to 3 entries exist; at 4 the answer still
  // goes out, carrying 0.
  answer.bAccepted = Buffers.size() < MaxPeers ? 1 : 0;
  if (answer.bAccepted) {
    Buffers[from.Number] = std::string(BufferSize, '\0');
    LastPeer = from.Number;
  }
  // The answer goes to the configured send port, not the caller's source port.
  return SendTo(answer.toBytes(), from.Number) == static_cast<int>(Answer::Size);
}

bool Udp::GetAnswer() {
  if (Sock == net::NoSocket) return false;
  char buffer[BufferSize];
  net::Address from;
  long n = net::ReceiveBytes(Sock, buffer, BufferSize, &from);
  Answer answer;
  if (n < 0 || !Answer::Read(std::string(buffer, static_cast<size_t>(n)), &answer) || answer.bAccepted != 1)
    return false;
  // Connecting a datagram socket exchanges nothing with the host; it fixes the destination Send
  // relies on and makes the system drop datagrams from other senders.
  if (net::StartConnect(Sock, from) != 0) return false;
  Buffers[from.Number].clear();
  bConnected = true;
  PeerAddress = from;
  return true;
}

uint16_t Udp::OpenSide() {
  if (Sock != net::NoSocket) return net::LocalPort(Sock);
  Sock = net::OpenDatagram();
  if (Sock == net::NoSocket) return 0;
  try {
    net::BindPort(Sock, 0);
  } catch (const std::exception&) {
    close();
    return 0;
  }
  return net::LocalPort(Sock);
}

bool Udp::TieSide(const net::Address& to) {
  if (Sock == net::NoSocket || to.Port == 0 || net::StartConnect(Sock, to) != 0) return false;
  bHost = false;
  bConnected = true;
  PeerAddress = to;
  Buffers[to.Number].clear();
  LastPeer = to.Number;
  return true;
}

void Udp::Cancel() {
  // One registered caller is enough to keep a host's socket open.
  if (bHost ? Buffers.empty() : !bConnected) close();
}
