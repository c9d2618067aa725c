// The POSIX socket calls the channels are built on, kept in one place:
// creating sockets, the blocking switch, binding a local port, sends that
// never raise SIGPIPE, reads with the sender's address and a connection's
// remote end. A socket is a descriptor; -1 is none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/address.h"

namespace net {

constexpr int NoSocket = -1;

// A new non-blocking stream or datagram socket, or NoSocket.
int OpenStream();
int OpenDatagram();
// Ends the sending half: the peer reads the end of the stream after what was sent.
void ShutdownSending(int sock);
// Closes the socket when there is one and sets it to NoSocket.
void CloseSocket(int& sock);
bool SetBlocking(int sock, bool on);
bool IsBlocking(int sock);
// Sends each small write at once instead of gathering them.
void SetNoDelay(int sock);
// Binds to the port on every local interface; throws std::runtime_error
// when the port cannot be used.
void BindPort(int sock, uint32_t port);
// Lets a new listener take a port that closing connections still hold;
// a port another program listens on stays refused.
void SetReuseAddress(int sock);
// Lets a datagram socket send to a broadcast address.
void SetBroadcast(int sock);
// The count sent or -1.
int SendBytes(int sock, const std::string& bytes);
int SendBytesTo(int sock, const std::string& bytes, const Address& to);
// Reads at most size bytes; the count, 0 when the peer closed, -1 on error.
// from, when given, receives the sender's address (0.0.0.0 when the socket
// reports none).
long ReceiveBytes(int sock, char* buffer, size_t size, Address* from);
// True when the last failed call only found nothing to do yet.
bool LastErrorWouldBlock();
// The port a socket is bound to (0 when it is not).
uint16_t LocalPort(int sock);
// Starts a connect; 0 connected, 1 under way, -1 failed.
int StartConnect(int sock, const Address& to);
// A connect under way: 0 connected, 1 still under way, -1 failed.
int PollConnect(int sock);

}  // namespace net

namespace net {

// Binds a new listener to the port on every interface and listens with a
// backlog of 10; throws std::runtime_error when the port cannot be used.
void Listen(int sock, uint32_t port);
// One waiting caller as a new non-blocking socket, or NoSocket.
int AcceptOne(int listener, Address* from);

}  // namespace net
