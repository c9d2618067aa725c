// POSIX sockets for the channels.
#include "net/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace net {

namespace {

// Thin wrappers turn system calls into the results the channels poll for: a count or -1 for
// transfers, and 0, 1 or -1 for connects. Sockets are created and accepted non-blocking, so a call
// with nothing to do returns at once and LastErrorWouldBlock tells that from a real failure.
// Addresses are in host byte order outside and are converted at the system call. BindPort and
// Listen are the ones that throw.
sockaddr_in ToSockaddr(const Address& a) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(a.Number);
  sa.sin_port = htons(a.Port);
  return sa;
}

Address FromSockaddr(const sockaddr_in& sa) { return {ntohl(sa.sin_addr.s_addr), ntohs(sa.sin_port)}; }

}  // namespace

int OpenStream() { return socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

int OpenDatagram() { return socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

void ShutdownSending(int sock) {
  if (sock != NoSocket) ::shutdown(sock, SHUT_WR);
}

// Takes the variable by reference and resets it, so closing twice is harmless and cannot hit a
// descriptor number reused since.
void CloseSocket(int& sock) {
  if (sock != NoSocket) ::close(sock);
  sock = NoSocket;
}

bool SetBlocking(int sock, bool on) {
  int flags = fcntl(sock, F_GETFL);
  if (flags < 0) return false;
  flags = on ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  return fcntl(sock, F_SETFL, flags) == 0;
}

bool IsBlocking(int sock) {
  int flags = fcntl(sock, F_GETFL);
  return flags >= 0 && !(flags & O_NONBLOCK);
}

void SetNoDelay(int sock) {
  int on = 1;
  setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void SetReuseAddress(int sock) {
  int on = 1;
  setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
}

void SetBroadcast(int sock) {
  int on = 1;
  setsockopt(sock, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
}

// Address number 0 means every interface, and port 0 lets the system choose one.
void BindPort(int sock, uint32_t port) {
  sockaddr_in sa = ToSockaddr({0, static_cast<uint16_t>(port)});
  if (::bind(sock, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0)
    throw std::runtime_error("cannot use port " + std::to_string(static_cast<uint16_t>(port)) + ": " +
                             std::strerror(errno));
}

int SendBytes(int sock, const std::string& bytes) {
  if (sock == NoSocket) return -1;
  // MSG_NOSIGNAL makes a send to a closed stream return an error instead of raising SIGPIPE, which
  // would end the process by default. A stream may take fewer bytes than given.
  return static_cast<int>(::send(sock, bytes.data(), bytes.size(), MSG_NOSIGNAL));
}

int SendBytesTo(int sock, const std::string& bytes, const Address& to) {
  if (sock == NoSocket) return -1;
  sockaddr_in sa = ToSockaddr(to);
  return static_cast<int>(
      ::sendto(sock, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&sa), sizeof sa));
}

long ReceiveBytes(int sock, char* buffer, size_t size, Address* from) {
  if (sock == NoSocket) {
    // Without this a leftover EAGAIN would make a missing socket look like one that merely has
    // nothing to read.
    errno = EBADF;
    return -1;
  }
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  long n = ::recvfrom(sock, buffer, size, 0, reinterpret_cast<sockaddr*>(&sa), &len);
  // A stream read fills in no sender, so *from becomes the zero address there, as it does on
  // failure.
  if (from) *from = (n >= 0 && len >= sizeof sa && sa.sin_family == AF_INET) ? FromSockaddr(sa) : Address{};
  return n;
}

// Reads errno, so it must be asked straight after the failed call, before another call can change
// it.
bool LastErrorWouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }

uint16_t LocalPort(int sock) {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  if (getsockname(sock, reinterpret_cast<sockaddr*>(&sa), &len) != 0 || sa.sin_family != AF_INET) return 0;
  return ntohs(sa.sin_port);
}

int StartConnect(int sock, const Address& to) {
  sockaddr_in sa = ToSockaddr(to);
  if (::connect(sock, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) return 0;
  // 1 means under way, to be followed with PollConnect; a datagram socket has no handshake and
  // gets 0 at once.
  return errno == EINPROGRESS || errno == EINTR ? 1 : -1;
}

int PollConnect(int sock) {
  pollfd p{sock, POLLOUT, 0};
  int r = ::poll(&p, 1, 0);
  if (r < 0) return LastErrorWouldBlock() ? 1 : -1;
  if (r == 0) return 1;
  // Writable only means the attempt is over, since a refused connect reports ready as well;
  // SO_ERROR holds the outcome.
  int err = 0;
  socklen_t len = sizeof err;
  if (getsockopt(sock, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) return -1;
  return 0;
}

}  // namespace net

namespace net {

void Listen(int sock, uint32_t port) {
  // Must precede the bind to have effect; it lets a host listen again while old connections on the
  // port are still timing out.
  SetReuseAddress(sock);
  BindPort(sock, port);
  if (::listen(sock, 10) != 0)
    throw std::runtime_error("cannot listen on port " + std::to_string(static_cast<uint16_t>(port)) + ": " +
                             std::strerror(errno));
}

int AcceptOne(int listener, Address* from) {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  // On Linux an accepted socket does not inherit the listener's non-blocking mode, so the flags
  // are given again.
  int sock = ::accept4(listener, reinterpret_cast<sockaddr*>(&sa), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (sock >= 0 && from) *from = FromSockaddr(sa);
  return sock < 0 ? NoSocket : sock;
}

}  // namespace net
