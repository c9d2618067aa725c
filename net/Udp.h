// The network channels: the datagram channel Udp and the stream channel Tcp
// the game plays over, with the two ports from the configuration. The
// datagram channel does not frame messages: whatever one read returns (up
// to BufferSize bytes) is one message, and only the latest message of each
// peer is kept. The stream channel keeps every byte it reads, in order, in
// Tcp::Stream, and the game cuts whole messages from there.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "net/address.h"
#include "net/stream_buffer.h"

class Udp {
 public:
  static uint32_t port;   // a host listens here (the datagram socket binds it)
  static uint32_t sport;  // a client connects here (datagrams go to it)
  static constexpr uint32_t BufferSize = 1024;

  int Sock = -1;              // the data socket; -1 until a join makes one
  net::Address PeerAddress;   // the other side: the host's address on a client, the caller's on a host
  std::map<uint32_t, std::string> Buffers;  // address number -> that peer's latest message
  bool bConnected = false;    // client: the connection to the host is made
  bool bHost = false;         // set by the network menu
  uint32_t MaxPeers = 4;      // the most callers a datagram host registers
  uint32_t LastPeer = 0;      // address number of the peer whose message arrived last
  uint32_t SendFailures = 0;  // consecutive failed sends; any other send zeroes it

  // Closes Sock.
  virtual void close();
  // Binds Sock to port on every interface; throws when the port cannot be used.
  virtual void bind();
  virtual ~Udp();
  virtual void blocking(bool on);
  virtual bool blocking();
  // One poll for a message; true when one arrived (it is Buffers[LastPeer]).
  virtual bool Receive();
  // Host: Receive once per entry of Buffers, true if any did; client: Receive.
  virtual bool ReceiveByList();
  // -1 at once unless bHost or bConnected; otherwise the count sent or -1.
  // Counts failures.
  virtual int Send(const std::string& bytes);
  // Sends toward (address number, sport); the count or -1. Counts failures.
  virtual int SendTo(const std::string& bytes, uint32_t address);
  // Host: sends to the registered peers and returns false; client: Send,
  // true when a non-zero count went out.
  virtual bool SendByList(const std::string& bytes);
  // Client: starts a call to the host at the address number.
  virtual bool SendJoinCall(uint32_t address);
  // Host: polled every frame while waiting; true when a caller was taken.
  virtual bool AnswerJoinCall();
  // Client: polled every frame after SendJoinCall; true once connected.
  virtual bool GetAnswer();
  // Abandons a join under way (leaving the network menu): a host stops
  // waiting, a client drops its call. A made connection is kept.
  virtual void Cancel();

  // The latest message (Buffers[LastPeer]), or an empty one; never adds an entry.
  const std::string& LastMessage() const;

  // The datagram side of a stream connection. OpenSide makes Sock a
  // datagram socket on a port of the system's choice and returns that port
  // (0 when none could be had; an open side just returns its port).
  // TieSide connects it to the other side's datagram port: from then on
  // Send goes there and each Receive takes one datagram of that side's
  // only. The side is a client channel (bHost stays false).
  uint16_t OpenSide();
  bool TieSide(const net::Address& to);

 protected:
  // Adds the result of a send to the failure count and returns it.
  int Counted(int result);
};

// The stream channel: one TCP connection, the host accepting on port and
// the client connecting to sport. Every socket is non-blocking, so no call
// waits: the connect, too, is polled once a frame by GetAnswer.
//   Host, every frame while waiting: AnswerJoinCall() until it is true
//   (it throws std::runtime_error when port cannot be used).
//   Client: SendJoinCall(ParseAddress(text)) once, then every frame
//   GetAnswer(): true = connected; false with bConnecting still set = keep
//   waiting; false with bConnecting clear = refused, unreachable or no
//   answer within ConnectTimeout: back to the address entry.
//   Leaving the menu: Cancel().
class Tcp : public Udp {
 public:
  static constexpr uint32_t ConnectTimeout = 5000;  // milliseconds

  int Listener = -1;         // the host's listening socket while it waits
  bool bConnecting = false;  // client: a connect is under way
  // The peer closed or reset the connection, or a send failed for a reason
  // other than a full socket; every send fails from then on.
  bool bPeerLost = false;
  // ... and it was the peer's clean close (it left), not a reset.
  bool bPeerClosed = false;
  // Everything the connection has brought in and the game has not taken
  // yet, in order (each Receive adds its read), and the count of bytes it
  // ever brought in.
  net::StreamBuffer Stream;
  uint64_t BytesIn = 0;
  // The port the next call goes to instead of sport (a host found on the
  // LAN names its own); 0 for sport.
  uint32_t CallPort = 0;
  // Why the last call failed: refused (nobody waits at that address) or
  // no answer within ConnectTimeout.
  enum class CallFailure { None, Refused, NoAnswer };
  CallFailure LastFailure = CallFailure::None;
  // Milliseconds for the connect time-out; the platform's clock (the
  // headless runner's fixed step) when unset.
  std::function<uint32_t()> Clock;
  // The datagram side of the connection (Udp::OpenSide), made when the
  // step exchange is offered.
  Udp Side;

  ~Tcp() override;
  bool Receive() override;
  bool ReceiveByList() override;
  int Send(const std::string& bytes) override;
  int SendTo(const std::string& bytes, uint32_t address) override;
  bool SendByList(const std::string& bytes) override;
  bool SendJoinCall(uint32_t address) override;
  bool AnswerJoinCall() override;
  bool GetAnswer() override;
  void Cancel() override;
  // Receive until the socket has nothing more or Stream is full, so that
  // everything that arrived is in Stream, in order; true if anything came.
  bool ReceiveAll();
  // Reads once from Sock into the latest peer's buffer; the count or -1.
  virtual int ReceiveFrom(uint32_t address);

 private:
  uint32_t connectStart_ = 0;
  bool connectStarted_ = false;
  uint32_t Now() const;
  // One read into Stream and the peer's buffer; newRead false when it goes
  // on the drain's previous read.
  bool Read(bool newRead);
  // Takes the read count of a poll: false for nothing, and a close or a
  // reset marks the peer lost.
  bool Took(long n);
  // Counts a send's result; a failure that is not a full socket loses the peer.
  int Sent(int result);
  void Connected();
  void Fail();
};
