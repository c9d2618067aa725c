// Network play between real headless runners on 127.0.0.1: a peer written
// here plays the other side byte for byte against a runner driven through
// the network menu by a key script (choices, records, answers), then
// misbehaves (bad choices, NaN, random bytes, single bytes, a flood, a
// close and a reset); and two runners, each in its own working directory
// with its own ports, play a whole match against each other.
#include <fcntl.h>
#include <functional>
#include <limits>
#include <set>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <random>
#include <thread>

#include "render/bmp.h"
#include "net/discovery.h"
#include "net/socket.h"
#include "shell/netgame/netplay.h"
#include "tests/net_fixture.h"
#include "tests/runner_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using netplay::SendInfo;

constexpr int kPlay = 0, kTitle = 1, kSelect = 2;

std::vector<std::string> Tap(int frame, const std::string& key) {
  return {std::to_string(frame) + " down " + key, std::to_string(frame + 1) + " up " + key};
}

void Add(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// Title -> network -> client -> 127.0.0.1 -> call at frame 80 (connected by 83).
std::vector<std::string> ClientJoin() {
  std::vector<std::string> k;
  Add(k, Tap(10, "down"));
  Add(k, Tap(20, "z"));
  Add(k, Tap(30, "right"));
  Add(k, Tap(40, "z"));
  int f = 50;
  for (const char* key : {"1", "2", "7", "right", "0", "right", "0", "right", "1"}) {
    Add(k, Tap(f, key));
    f += 2;
  }
  Add(k, Tap(80, "z"));
  return k;
}

// Title -> network -> host at frame 40 (waiting from frame 41).
std::vector<std::string> HostJoin() {
  std::vector<std::string> k;
  Add(k, Tap(10, "down"));
  Add(k, Tap(20, "z"));
  Add(k, Tap(40, "z"));
  return k;
}

// A runner started in the background in a directory; killed if still
// running when the test ends.
class GameRun {
 public:
  GameRun(const std::string& dir, const std::string& args) : dir_(dir) {
    std::string command = "cd '" + dir + "' && SDL_AUDIODRIVER=dummy exec timeout -s KILL 120 " +
                          std::string(WR_HEADLESS_BIN) + " " + args + " >runner.out 2>runner.err";
    pid_ = fork();
    if (pid_ == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~GameRun() {
    if (pid_ > 0 && !done_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Running() {
    if (done_) return false;
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) == pid_) {
      done_ = true;
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    return !done_;
  }
  // Waits for the end, at most the given seconds; the exit status or -1.
  int Wait(int seconds) {
    auto until = Clock::now() + std::chrono::seconds(seconds);
    while (Running() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return done_ ? status_ : -1;
  }
  // Stops or continues the runner itself (the child of its time limit).
  void Signal(int sig) {
    std::ifstream children("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/children");
    pid_t runner = 0;
    if (children >> runner && runner > 0) kill(runner, sig);
  }
  std::string Err() const {
    std::string s;
    files::ReadWhole(dir_ + "/runner.err", &s);
    return s;
  }

 private:
  std::string dir_;
  pid_t pid_ = -1;
  bool done_ = false;
  int status_ = -1;
};

// The runner's trace as it grows: whole lines only.
class TraceTail {
 public:
  explicit TraceTail(std::string path) : path_(std::move(path)) {}
  void Poll() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;
    in.seekg(static_cast<std::streamoff>(read_));
    std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    read_ += chunk.size();
    partial_ += chunk;
    size_t nl;
    while ((nl = partial_.find('\n')) != std::string::npos) {
      lines.push_back(json::Parse(partial_.substr(0, nl)));
      partial_.erase(0, nl + 1);
    }
  }
  int Frame() const { return lines.empty() ? -1 : static_cast<int>(lines.back()["frame"].num); }
  int Mode() const { return lines.empty() ? -1 : static_cast<int>(lines.back()["mode"].num); }
  std::vector<json::Value> lines;

 private:
  std::string path_;
  size_t read_ = 0;
  std::string partial_;
};

// The first unit of a class in a trace line, or a Bad value.
const json::Value& UnitOf(const json::Value& line, const std::string& cls) {
  const json::Value& units = line["units"];
  for (size_t i = 0; i < units.size(); i++)
    if (units[i]["class"].str == cls) return units[i];
  return json::Value::BadValue();
}

std::string Record(Vector at, float life, Vector vel = {}) {
  SendInfo info;
  info.Location = at;
  info.Velocity = vel;
  info.Life = life;
  return info.toBytes();
}

// The other player, on one accepted connection: everything is bounded in time.
class Peer {
 public:
  ~Peer() {
    if (sock >= 0) close(sock);
    if (listener >= 0) close(listener);
  }
  bool Listen(uint32_t port) {
    listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in sa = nettest::LoopbackAt(port);
    return bind(listener, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 && listen(listener, 1) == 0;
  }
  bool Accept(int seconds) {
    auto until = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < until) {
      sock = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK);
      if (sock >= 0) {
        int on = 1;
        setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // One read; the bytes (empty for nothing).
  std::string Read() {
    char buf[65536];
    ssize_t n = recv(sock, buf, sizeof buf, MSG_DONTWAIT);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  }
  // The whole message, however long the socket takes to take it (bounded),
  // reading what the runner sends meanwhile so it never blocks either.
  bool Send(const std::string& bytes) {
    size_t at = 0;
    auto until = Clock::now() + std::chrono::seconds(30);
    while (at < bytes.size() && Clock::now() < until) {
      ssize_t n = send(sock, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0)
        at += static_cast<size_t>(n);
      else
        Read(), std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return at == bytes.size();
  }
  void Reset() {
    linger l{1, 0};
    setsockopt(sock, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    close(sock);
    sock = -1;
  }
  int listener = -1, sock = -1;
};

class NetplayRunnerTest : public GameDirTest {
 protected:
  // Waits until the trace passes the frame (or the runner ends), answering
  // every read with the given record meanwhile when one is given.
  bool Until(TraceTail& t, GameRun& r, int frame, Peer* peer = nullptr, const std::string& reply = "",
             int seconds = 60) {
    auto until = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < until) {
      t.Poll();
      if (t.Frame() >= frame) return true;
      if (!r.Running()) return false;
      if (peer && peer->sock >= 0) {
        std::string got = peer->Read();
        inbox += got;
        everything += got;
        if (!got.empty() && !reply.empty()) peer->Send(reply);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Waits for the bytes among what the runner sends, answering every read
  // with the given record meanwhile when one is given.
  bool Expect(Peer& peer, const std::string& bytes, int seconds = 30, const std::string& reply = "") {
    auto until = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < until) {
      std::string got = peer.Read();
      inbox += got;
      everything += got;
      size_t at = inbox.find(bytes);
      if (at != std::string::npos) {
        inbox.erase(0, at + bytes.size());
        return true;
      }
      if (!got.empty() && !reply.empty()) peer.Send(reply);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // A fresh start for one case: the peer listens as the host the runner's
  // client calls, and the client's keys join it and choose row 0 at frame 120.
  void ClientCallsPeer(Peer* peer) {
    std::filesystem::remove("t.jsonl");
    inbox.clear();
    uint32_t port = nettest::FreePort();
    ASSERT_TRUE(peer->Listen(port));
    Put("WR.ini", Ini(nettest::FreePort(), port));
    std::vector<std::string> keys = ClientJoin();
    Add(keys, Tap(120, "z"));
    Keys("k.keys", keys);
  }
  // The runner's client has called the peer and sent its choice, row 0.
  void ClientJoined(Peer* peer, const GameRun& runner) {
    ASSERT_TRUE(peer->Accept(20)) << runner.Err();
    ASSERT_TRUE(Expect(*peer, netplay::ChoiceBytes(0)));
  }
  // The first trace frame at or after `from` whose mode is the one given; -1 for none.
  static int FirstMode(const TraceTail& t, int mode, int from = 0) {
    for (const auto& l : t.lines)
      if (l["frame"].num >= from && static_cast<int>(l["mode"].num) == mode) return static_cast<int>(l["frame"].num);
    return -1;
  }
  std::string inbox;
  std::string everything;  // all the peer ever read
};

// The exchange each line of a runner's network log names (its last field:
// 0 the plain exchange, 1 the step exchange), counted in a match.
std::map<int, int> ExchangesInMatch(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  auto split = [](const std::string& text) {
    std::istringstream fields(text);
    return std::vector<std::string>{std::istream_iterator<std::string>(fields), std::istream_iterator<std::string>()};
  };
  std::getline(in, line);  // the field names
  std::vector<std::string> names = split(line);
  size_t exchange = static_cast<size_t>(std::find(names.begin(), names.end(), "exchange") - names.begin());
  std::map<int, int> count;
  while (std::getline(in, line)) {
    std::vector<std::string> f = split(line);
    if (f.size() != names.size() || exchange >= f.size() || f[2] != "0" || f[3] != "1") continue;  // the match, started
    count[std::stoi(f[exchange])]++;
  }
  return count;
}

// The runner's client plays a match and a rematch against the peer, which
// slips in a bad choice, NaN, random bytes and a record sent a byte at a time.
TEST_F(NetplayRunnerTest, PeerPlaysTheOtherSideAndMisbehaves) {
  Peer peer;
  uint32_t port = nettest::FreePort();
  ASSERT_TRUE(peer.Listen(port));
  Put("WR.ini", Ini(nettest::FreePort(), port));
  std::vector<std::string> keys = ClientJoin();
  Add(keys, Tap(120, "z"));   // our choice: row 0
  Add(keys, Tap(690, "z"));   // retry, long after the outcome
  Add(keys, Tap(760, "z"));   // the rematch's choice
  Add(keys, Tap(1240, "z"));  // retry again: the peer finishes
  Keys("k.keys", keys);
  GameRun runner(dir_.string(), "--pace --frames 1330 --seed 3 --keys k.keys --trace t.jsonl --net-log n.log");
  TraceTail t("t.jsonl");
  ASSERT_TRUE(peer.Accept(20)) << runner.Err();

  // A choice outside the table, at once: ignored.
  ASSERT_TRUE(peer.Send(netplay::ChoiceBytes(0xFFFFFFFFu)));
  ASSERT_TRUE(Expect(peer, netplay::ChoiceBytes(0))) << "the runner's own choice";
  ASSERT_TRUE(Until(t, runner, 150));
  EXPECT_EQ(t.Mode(), kSelect) << "0xFFFFFFFF started nothing";
  ASSERT_TRUE(peer.Send(netplay::ChoiceBytes(3)));

  // Records in ping-pong, each act followed by a marker position.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ASSERT_TRUE(Until(t, runner, 240, &peer, Record({100, 0, -1000}, 100)));
  ASSERT_TRUE(peer.Send(std::string(44, '\xFF')));  // all NaN
  ASSERT_TRUE(peer.Send(Record({nan, 0, 0}, 100)));
  ASSERT_TRUE(Until(t, runner, 260, &peer, Record({200, 0, -1000}, 100)));
  std::mt19937 random(11);
  for (size_t size : {7u, 300u, 1000u}) {
    std::string junk(size, '\0');
    for (char& c : junk) c = static_cast<char>(random());
    if (size >= 44) junk[43] = static_cast<char>(junk[43] & 0x7F);  // a positive life: the match goes on
    ASSERT_TRUE(peer.Send(junk));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(Until(t, runner, 290, &peer, Record({300, 0, -1000}, 100)));
  for (char c : Record({400, 0, -1000}, 100)) {
    ASSERT_TRUE(peer.Send(std::string(1, c)));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(Until(t, runner, 320, &peer, Record({500, 0, -1000}, 100)));
  // Dead, and falling, in every record from now on: the runner wins.
  const std::string dead = Record({500, 0, -1000}, 0, {0, -200, 0});
  ASSERT_TRUE(peer.Send(dead));
  ASSERT_TRUE(Expect(peer, "RETRY", 30, dead)) << runner.Err();
  ASSERT_TRUE(peer.Send("RETRY"));
  ASSERT_TRUE(Until(t, runner, 700));
  EXPECT_EQ(t.Mode(), kSelect) << "both retried: choosing again";

  ASSERT_TRUE(Expect(peer, netplay::ChoiceBytes(0))) << "the rematch's choice";
  ASSERT_TRUE(peer.Send(netplay::ChoiceBytes(1)));
  ASSERT_TRUE(Until(t, runner, 880, &peer, Record({-200, 0, -1000}, 100)));
  const std::string dead2 = Record({-200, 0, -1000}, 0, {0, -200, 0});
  ASSERT_TRUE(peer.Send(dead2));
  ASSERT_TRUE(Expect(peer, "RETRY", 30, dead2));
  ASSERT_TRUE(peer.Send("FINISH"));
  EXPECT_EQ(runner.Wait(60), 0) << runner.Err();
  t.Poll();
  ASSERT_GE(t.Frame(), 1329);

  // What the trace shows of it all.
  int first = FirstMode(t, kPlay);
  ASSERT_GT(first, 120) << "the match began only after the good choice";
  EXPECT_EQ(UnitOf(t.lines[static_cast<size_t>(first)], "netunit")["row"].num, 3);
  EXPECT_EQ(UnitOf(t.lines[static_cast<size_t>(first)], "myunit")["row"].num, 0);
  std::set<int> markers;
  for (const auto& l : t.lines) {
    const json::Value& remote = UnitOf(l, "netunit");
    if (!remote.Ok()) continue;
    ASSERT_EQ(remote["x"].kind, json::Value::Number) << "frame " << l["frame"].num << ": never NaN";
    ASSERT_EQ(remote["life"].kind, json::Value::Number);
    for (int x : {100, 200, 300, 500, -200})
      if (std::fabs(remote["x"].num - x) < 1 && std::fabs(remote["z"].num + 1000) < 1) markers.insert(x);
  }
  EXPECT_EQ(markers, (std::set<int>{100, 200, 300, 500, -200})) << "a good record after each act is applied";
  int rematch = FirstMode(t, kSelect, first);
  ASSERT_GT(rematch, 0);
  int second = FirstMode(t, kPlay, rematch);
  ASSERT_GT(second, 0);
  EXPECT_EQ(UnitOf(t.lines[static_cast<size_t>(second)], "netunit")["row"].num, 1);
  EXPECT_GT(FirstMode(t, kTitle, second), 1240) << "the peer finished: back to the title";
  EXPECT_EQ(t.Mode(), kTitle);
  // The runner offered the step exchange with its choice; the peer did
  // not, so both matches were the plain exchange, and no heartbeat came.
  EXPECT_NE(everything.find(netplay::ChoiceBytes(0) + "WRXE"), std::string::npos);
  EXPECT_EQ(everything.find("WRXH"), std::string::npos);
  std::map<int, int> exchanges = ExchangesInMatch("n.log");
  EXPECT_GT(exchanges[0], 0);
  EXPECT_EQ(exchanges.count(1), 0u);
}

// A match that the peer floods, then resets, or just closes; the runner
// says so ("Connection lost", "The other player left") and goes back to
// the title by itself three seconds later.
TEST_F(NetplayRunnerTest, LostPeerEndsTheMatch) {
  struct Case {
    const char* what;
    bool flood, reset;
  } cases[] = {{"a megabyte at once, then a reset", true, true}, {"a clean close", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("ss");
    Peer peer;
    ASSERT_NO_FATAL_FAILURE(ClientCallsPeer(&peer));
    const int lose = 300;  // the peer goes away here
    GameRun runner(dir_.string(), "--pace --frames 620 --seed 4 --keys k.keys --trace t.jsonl --shot-at " +
                                     std::to_string(lose - 10) + "," + std::to_string(lose + 70));
    TraceTail t("t.jsonl");
    ASSERT_NO_FATAL_FAILURE(ClientJoined(&peer, runner));
    ASSERT_TRUE(peer.Send(netplay::ChoiceBytes(2)));
    if (c.flood) {
      ASSERT_TRUE(Until(t, runner, 220, &peer, Record({0, 0, -1000}, 100)));
      ASSERT_TRUE(peer.Send(std::string(1 << 20, '\x01')));
    }
    ASSERT_TRUE(Until(t, runner, lose, &peer, Record({0, 0, -1000}, 100)));
    ASSERT_EQ(t.Mode(), kPlay);
    if (c.reset)
      peer.Reset();
    else
      close(peer.sock), peer.sock = -1;
    EXPECT_EQ(runner.Wait(60), 0) << runner.Err();
    t.Poll();
    int title = FirstMode(t, kTitle, lose);
    EXPECT_GE(title, lose + 3000 / 16) << "the words show three seconds";
    EXPECT_LT(title, lose + 3000 / 16 + 15);

    // The words: white text across the middle, only after the loss.
    auto whiteInBand = [](const std::string& file) {
      std::string bmp;
      if (!files::ReadWhole(file, &bmp)) return -1;
      int n = 0;
      for (int y = 240 + 16 - 24; y < 240 + 16 + 24; y++)  // 16 above the centre, rows counted from the bottom
        for (int x = 100; x < 540; x++) {
          size_t at = 54 + static_cast<size_t>(y) * bmp::Stride24(640) + static_cast<size_t>(x) * 3;
          if (static_cast<uint8_t>(bmp[at]) > 230 && static_cast<uint8_t>(bmp[at + 1]) > 230 &&
              static_cast<uint8_t>(bmp[at + 2]) > 230)
            n++;
        }
      return n;
    };
    int before = whiteInBand("ss/shot0001.bmp"), after = whiteInBand("ss/shot0002.bmp");
    EXPECT_GE(before, 0);
    EXPECT_GT(after, before + 400) << "before " << before << ", after " << after;
  }
}

// Two runners, each in its own directory with its own ports, host and
// client through the menus, pick different rows (0 and the turntable's last) and play a match in which
// the host turns on the spot and shoots the client's vehicle; both retry.
TEST_F(NetplayRunnerTest, TwoRunnersPlayAMatch) {
  uint32_t hostPort = nettest::FreePort(), clientPort = nettest::FreePort();
  TwoSides(Ini(hostPort, clientPort), Ini(clientPort, hostPort));

  std::vector<std::string> host = HostJoin();
  Add(host, Tap(360, "z"));
  // Turn on the spot toward the other start: forward-left and back-right in turns.
  for (int i = 0, f = 480; i < 8; i++, f += 45) {
    const char* drive = i % 2 == 0 ? "up" : "down";
    const char* steer = i % 2 == 0 ? "left" : "right";
    Add(host, {std::to_string(f) + " down " + drive, std::to_string(f) + " down " + steer,
               std::to_string(f + 12) + " up " + drive, std::to_string(f + 40) + " up " + steer});
  }
  Add(host, {"850 down z", "1400 up z"});  // fire
  // Retry once answers are taken (3.5 s after the outcome), however late
  // a busy machine decides the match.
  Add(host, {"outcome+300 down z", "outcome+301 up z"});
  Keys("host/k.keys", host);
  std::vector<std::string> client = ClientJoin();
  Add(client, Tap(160, "left"));  // the last row on the turntable
  Add(client, Tap(200, "z"));
  Add(client, {"outcome+280 down z", "outcome+281 up z"});  // retry
  Keys("client/k.keys", client);

  // Each side lives on well past its answer: a runner may fall behind its
  // pace on a busy machine, so the other's answer can come late.
  GameRun hostRun((dir_ / "host").string(),
                  "--pace --size 320x240 --frames 2200 --seed 5 --keys k.keys --trace t.jsonl --net-log n.log");
  TraceTail ht("host/t.jsonl");
  ASSERT_TRUE(Until(ht, hostRun, 45)) << hostRun.Err();
  GameRun clientRun((dir_ / "client").string(),
                    "--pace --size 320x240 --frames 2200 --seed 6 --keys k.keys --trace t.jsonl --net-log n.log");
  EXPECT_EQ(clientRun.Wait(150), 0) << clientRun.Err();
  EXPECT_EQ(hostRun.Wait(30), 0) << hostRun.Err();
  TraceTail ct("client/t.jsonl");
  ht.Poll();
  ct.Poll();

  struct Side {
    const char* name;
    TraceTail& trace;
    int team, outcome;
  } sides[] = {{"host", ht, 0, 1}, {"client", ct, 1, 2}};
  for (const Side& s : sides) {
    SCOPED_TRACE(s.name);
    int start = FirstMode(s.trace, kPlay);
    ASSERT_GT(start, 0) << "the match began";
    const json::Value& line = s.trace.lines[static_cast<size_t>(start)];
    ASSERT_EQ(line["units"].size(), 2u);
    const json::Value &me = UnitOf(line, "myunit"), &other = UnitOf(line, "netunit");
    ASSERT_TRUE(me.Ok() && other.Ok()) << "one of each";
    EXPECT_EQ(me["team"].num, s.team);
    EXPECT_EQ(other["team"].num, 1 - s.team);
    int decided = -1;
    for (const auto& l : s.trace.lines)
      if (decided < 0 && l["frame"].num > start && static_cast<int>(l["outcome"].num) != 0) {
        decided = static_cast<int>(l["frame"].num);
        EXPECT_EQ(static_cast<int>(l["outcome"].num), s.outcome) << "the host won, the client lost";
      }
    ASSERT_GT(decided, 0) << "the match was decided";
    EXPECT_GT(FirstMode(s.trace, kSelect, decided), decided) << "both retried: back to the selection";
  }
  // Each side's remote vehicle is of the other side's row.
  auto rowOf = [](const TraceTail& t, const char* cls) {
    return static_cast<int>(UnitOf(t.lines[static_cast<size_t>(FirstMode(t, kPlay))], cls)["row"].num);
  };
  EXPECT_EQ(rowOf(ht, "myunit"), 0);
  EXPECT_EQ(rowOf(ht, "netunit"), rowOf(ct, "myunit"));
  EXPECT_EQ(rowOf(ct, "netunit"), rowOf(ht, "myunit"));
  EXPECT_NE(rowOf(ct, "myunit"), 0) << "the client turned to another row";
  // Two copies of this game agreed on the step exchange: every line of
  // the match on both sides names it.
  for (const char* side : {"host", "client"}) {
    std::map<int, int> exchanges = ExchangesInMatch((dir_ / side / "n.log").string());
    EXPECT_GT(exchanges[1], 100) << side;
    EXPECT_EQ(exchanges.count(0), 0u) << side;
  }
}


// The first frame at or after `from` whose line satisfies the test; -1 for none.
int FirstWhere(const TraceTail& t, int from, const std::function<bool(const json::Value&)>& test) {
  for (const auto& l : t.lines)
    if (l["frame"].num >= from && test(l)) return static_cast<int>(l["frame"].num);
  return -1;
}

// The other player confirms last and its machine is fast: its choice and
// its first record come in one write, or 4 or 40 ms apart. Every time the
// match starts and that first record (the only one sent) moves the car.
TEST_F(NetplayRunnerTest, ChoiceAndFirstRecordTogetherStartTheMatch) {
  for (int gap : {0, 4, 40}) {
    SCOPED_TRACE(gap);
    Peer peer;
    ASSERT_NO_FATAL_FAILURE(ClientCallsPeer(&peer));
    GameRun runner(dir_.string(), "--pace --frames 300 --seed 8 --keys k.keys --trace t.jsonl");
    TraceTail t("t.jsonl");
    ASSERT_NO_FATAL_FAILURE(ClientJoined(&peer, runner));
    const std::string first = Record({300, 0, -1000}, 70);
    if (gap == 0) {
      ASSERT_TRUE(peer.Send(netplay::ChoiceBytes(2) + first));
    } else {
      ASSERT_TRUE(peer.Send(netplay::ChoiceBytes(2)));
      std::this_thread::sleep_for(std::chrono::milliseconds(gap));
      ASSERT_TRUE(peer.Send(first));
    }
    ASSERT_TRUE(Until(t, runner, 299, &peer));  // reads, never answers
    EXPECT_EQ(runner.Wait(30), 0) << runner.Err();
    t.Poll();
    int start = FirstMode(t, kPlay);
    ASSERT_GT(start, 120) << "the match started";
    EXPECT_EQ(UnitOf(t.lines[static_cast<size_t>(start)], "netunit")["row"].num, 2);
    int moved = FirstWhere(t, start, [](const json::Value& l) {
      const json::Value& r = UnitOf(l, "netunit");
      return r.Ok() && std::fabs(r["x"].num - 300) < 1 && std::fabs(r["life"].num - 70) < 0.01;
    });
    EXPECT_GT(moved, 0) << "the first record was applied";
    std::printf("[choice and first record] gap %2d ms: match started at frame %d, first record applied at frame %d\n",
                gap, start, moved);
  }
}

// A hostile or broken peer: records of zeros (life 0 held in every
// record), FLT_MAX in every number, and records split at every byte
// boundary. The wreck falls and the match is decided, the remote vehicle
// stays finite and inside the arena, and every split record is applied
// whole. The effects the trace counts stay bounded.
// Each kind is a test of its own, so the paced runs go side by side.
struct HostilePeerCase {
  enum Kind { Zeros, FltMax, Split };
  const char* name;
  const char* what;
  Kind kind;
};
const HostilePeerCase kHostilePeerCases[] = {{"ZeroRecords", "zero records", HostilePeerCase::Zeros},
                                             {"FltMax", "FLT_MAX in every number", HostilePeerCase::FltMax},
                                             {"SplitRecords", "split records", HostilePeerCase::Split}};
void PrintTo(const HostilePeerCase& c, std::ostream* os) { *os << c.what; }
class HostilePeer : public NetplayRunnerTest, public ::testing::WithParamInterface<HostilePeerCase> {};

TEST_P(HostilePeer, CannotHoldOrBreakTheMatch) {
  using enum HostilePeerCase::Kind;
  const HostilePeerCase& c = GetParam();
  const float big = std::numeric_limits<float>::max();
  SendInfo flt;
  flt.Location = {big, big, big};
  flt.Rotation = {big, big, big};
  flt.Velocity = {big, big, big};
  flt.Life = big;
  Peer peer;
  ASSERT_NO_FATAL_FAILURE(ClientCallsPeer(&peer));
  const int frames = 700;
  GameRun runner(dir_.string(), "--pace --frames " + std::to_string(frames) + " --seed 9 --keys k.keys --trace t.jsonl");
  TraceTail t("t.jsonl");
  ASSERT_NO_FATAL_FAILURE(ClientJoined(&peer, runner));
  ASSERT_TRUE(peer.Send(netplay::ChoiceBytes(1)));
  std::set<int> markers, seen;
  if (c.kind == Split) {
    ASSERT_TRUE(Until(t, runner, 200, &peer, Record({0, 0, -1000}, 100)));
    for (int cut = 1; cut < 44; cut++) {
      std::string r = Record({static_cast<float>(100 + 5 * cut), 0, -1000}, 100);
      markers.insert(100 + 5 * cut);
      ASSERT_TRUE(peer.Send(r.substr(0, static_cast<size_t>(cut))));
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
      ASSERT_TRUE(peer.Send(r.substr(static_cast<size_t>(cut))));
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
      peer.Read();
    }
    ASSERT_TRUE(Until(t, runner, frames - 1, &peer, Record({-100, 0, -1000}, 100)));
  } else {
    std::string reply = c.kind == Zeros ? std::string(44, '\0') : flt.toBytes();
    ASSERT_TRUE(Until(t, runner, frames - 1, &peer, reply));
  }
  EXPECT_EQ(runner.Wait(60), 0) << runner.Err();
  t.Poll();
  int start = FirstMode(t, kPlay);
  ASSERT_GT(start, 0);
  int gone = FirstWhere(t, start, [](const json::Value& l) { return !UnitOf(l, "netunit").Ok(); });
  int decided = FirstWhere(t, start, [](const json::Value& l) { return l["outcome"].num != 0; });
  int mostEffects = 0;
  bool finite = true, inside = true, garbage = false;
  for (const auto& l : t.lines) {
    if (l["frame"].num < start) continue;
    mostEffects = std::max(mostEffects, static_cast<int>(l["count"]["effects"].num));
    const json::Value& r = UnitOf(l, "netunit");
    if (!r.Ok()) continue;
    for (const char* f : {"x", "y", "z", "vx", "vz", "yaw", "life"}) finite = finite && r[f].kind == json::Value::Number;
    if (!finite) continue;
    // Inside the arena and its height band.
    bool in = std::fabs(r["x"].num) < 20000 && std::fabs(r["z"].num) < 20000 && r["y"].num <= 4000 &&
              r["y"].num >= -2000 && r["life"].num >= 0 && r["life"].num <= 2000;
    if (!in && inside)
      ADD_FAILURE() << "frame " << l["frame"].num << ": x " << r["x"].num << " y " << r["y"].num << " z "
                    << r["z"].num << " life " << r["life"].num;
    inside = inside && in;
    if (c.kind == Split && std::fabs(r["z"].num + 1000) < 1 && std::fabs(r["vx"].num) < 1e-3) {
      int x = static_cast<int>(std::lround(r["x"].num));
      if (markers.count(x)) seen.insert(x);
    }
    if (c.kind == Split && l["frame"].num > 210 && r["x"].num != 0 && !markers.count(static_cast<int>(std::lround(r["x"].num))) &&
        std::fabs(r["x"].num + 100) > 1 && std::fabs(r["z"].num + 1000) < 1 && std::fabs(r["vx"].num) < 1e-3)
      garbage = true;
  }
  EXPECT_TRUE(finite);
  EXPECT_LT(mostEffects, 1500) << "no endless explosion";
  switch (c.kind) {
    case Zeros:
      EXPECT_GT(gone, start) << "the wreck is removed";
      EXPECT_GT(decided, start) << "the match is decided";
      EXPECT_EQ(t.lines.back()["count"]["effects"].num < 200, true) << "the explosion is over";
      break;
    case FltMax:
      EXPECT_EQ(decided, -1) << "FLT_MAX life is cut to an honest life, not a loss";
      break;
    case Split:
      EXPECT_FALSE(garbage) << "no misaligned record is ever applied";
      // Pieces that a busy runner reads in one frame leave only the newest.
      EXPECT_GE(seen.size(), 20u) << "split records are applied whole";
      break;
  }
  std::printf("[hostile peer] %-24s match from frame %d, remote removed at %d, decided at %d, most effects %d, "
              "last frame's effects %d, split markers seen %zu/43\n",
              c.what, start, gone, decided, mostEffects, static_cast<int>(t.lines.back()["count"]["effects"].num),
              seen.size());
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostilePeer, ::testing::ValuesIn(kHostilePeerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A lost peer on every network screen: a reset on the selection screen or
// on the end-of-match screen, or a peer that stays connected but silent in
// a match. "Connection lost" shows, and the title follows by itself
// about three seconds later.
// Each screen is a test of its own: the runs are paced, so they run side
// by side.
struct LostPeerCase {
  enum Where { Selection, EndOfMatch, SilentMatch };
  const char* name;
  const char* what;
  Where where;
  int shownWithin;  // frames from the loss to "Connection Failed"
};
const LostPeerCase kLostPeerCases[] = {
    {"Selection", "reset on the selection screen", LostPeerCase::Selection, 1000 / 16},
    {"EndOfMatch", "reset on the end-of-match screen", LostPeerCase::EndOfMatch, 1000 / 16},
    {"SilentMatch", "silent for 5 s in a match", LostPeerCase::SilentMatch, 6 * 1000 / 16}};
void PrintTo(const LostPeerCase& c, std::ostream* os) { *os << c.what; }
class LostPeerOnEveryScreen : public NetplayRunnerTest, public ::testing::WithParamInterface<LostPeerCase> {};

TEST_P(LostPeerOnEveryScreen, GoesBackToTheTitle) {
  using enum LostPeerCase::Where;
  const LostPeerCase& c = GetParam();
  Peer peer;
  ASSERT_NO_FATAL_FAILURE(ClientCallsPeer(&peer));
  GameRun runner(dir_.string(), "--pace --frames 1400 --seed 10 --keys k.keys --trace t.jsonl");
  TraceTail t("t.jsonl");
  ASSERT_NO_FATAL_FAILURE(ClientJoined(&peer, runner));
  int lost = 0;
  if (c.where == Selection) {
    ASSERT_TRUE(Until(t, runner, 160, &peer));
    lost = t.Frame();
    peer.Reset();
  } else {
    ASSERT_TRUE(peer.Send(netplay::ChoiceBytes(1)));
    if (c.where == EndOfMatch) {
      const std::string dead = Record({500, 0, -1000}, 0, {0, -200, 0});
      ASSERT_TRUE(Until(t, runner, 250, &peer, dead));
      int decided = -1;
      while (decided < 0 && Until(t, runner, t.Frame() + 10, &peer))
        decided = FirstWhere(t, 0, [](const json::Value& l) { return l["outcome"].num != 0; });
      ASSERT_GT(decided, 0) << "the runner won";
      ASSERT_TRUE(Until(t, runner, decided + 260, &peer));  // past 3.5 s: the end-of-match screen
      lost = t.Frame();
      peer.Reset();
    } else {
      ASSERT_TRUE(Until(t, runner, 200, &peer));
      ASSERT_TRUE(peer.Send(Record({300, 0, -1000}, 100)));
      lost = t.Frame();  // the last byte the runner gets; the connection stays open
      ASSERT_TRUE(Until(t, runner, 1399, &peer));
    }
  }
  runner.Wait(60);
  t.Poll();
  int shown = FirstWhere(t, lost, [](const json::Value& l) { return l["netfail"].num == 1; });
  int title = FirstMode(t, kTitle, lost);
  ASSERT_GT(shown, 0) << "Connection Failed shows";
  EXPECT_LE(shown - lost, c.shownWithin);
  if (c.where == SilentMatch) {
    EXPECT_GE(shown - lost, 5 * 1000 / 16) << "a silent peer is given 5 s";
  }
  ASSERT_GT(title, shown) << "back to the title";
  EXPECT_GE(title - shown, 3 * 1000 / 16 - 5) << "Connection Failed stays about 3 s";
  EXPECT_LE(title - shown, 3 * 1000 / 16 + 10);
  std::printf("[lost peer] %-34s lost at frame %d, Connection Failed from %d, title at %d\n", c.what, lost, shown,
              title);
}

INSTANTIATE_TEST_SUITE_P(Screens, LostPeerOnEveryScreen, ::testing::ValuesIn(kLostPeerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two runners in a match; the client gives up with Escape (asked, then
// Escape again). Its connection
// closes, so the host shows "Connection Failed" at once and goes back to
// the title by itself instead of fighting a frozen car.
TEST_F(NetplayRunnerTest, EscapeOnOneSideEndsTheMatchOnTheOther) {
  uint32_t hostPort = nettest::FreePort(), clientPort = nettest::FreePort();
  TwoSides(Ini(hostPort, clientPort), Ini(clientPort, hostPort));
  std::vector<std::string> host = HostJoin();
  Add(host, Tap(360, "z"));
  Keys("host/k.keys", host);
  const int escape = 800;
  std::vector<std::string> client = ClientJoin();
  Add(client, Tap(200, "z"));
  Add(client, Tap(escape - 20, "escape"));  // asks first
  Add(client, Tap(escape, "escape"));
  Keys("client/k.keys", client);

  GameRun hostRun((dir_ / "host").string(),
                  "--pace --size 320x240 --frames 1300 --seed 5 --keys k.keys --trace t.jsonl");
  TraceTail ht("host/t.jsonl");
  ASSERT_TRUE(Until(ht, hostRun, 45)) << hostRun.Err();
  GameRun clientRun((dir_ / "client").string(),
                    "--pace --size 320x240 --frames 900 --seed 6 --keys k.keys --trace t.jsonl");
  EXPECT_EQ(clientRun.Wait(90), 0) << clientRun.Err();
  EXPECT_EQ(hostRun.Wait(60), 0) << hostRun.Err();
  TraceTail ct("client/t.jsonl");
  ht.Poll();
  ct.Poll();
  int hostStart = FirstMode(ht, kPlay), clientStart = FirstMode(ct, kPlay);
  ASSERT_GT(hostStart, 0);
  ASSERT_GT(clientStart, 0);
  ASSERT_LT(clientStart, escape) << "the match was under way";
  EXPECT_EQ(FirstMode(ct, kTitle, clientStart), escape) << "the second Escape gives up at once";
  // The host's frame at the client's Escape: both started the match within a frame or two.
  int hostEscape = hostStart + (escape - clientStart);
  int shown = FirstWhere(ht, hostStart, [](const json::Value& l) { return l["netfail"].num == 1; });
  int title = FirstMode(ht, kTitle, hostStart);
  ASSERT_GT(shown, 0) << "Connection Failed on the host";
  ASSERT_GT(title, shown);
  // Within a second here; the bound leaves room for the two runners'
  // paces drifting apart on a busy machine.
  EXPECT_LE(shown - hostEscape, 2 * 1000 / 16) << "at once";
  EXPECT_LE(title - hostEscape, 5 * 1000 / 16) << "the title within five seconds";
  std::printf("[escape] client escaped at its frame %d (host frame about %d); host: Connection Failed from frame %d "
              "(+%d frames), title at %d (+%d frames)\n",
              escape, hostEscape, shown, shown - hostEscape, title, title - hostEscape);
}

// Two copies on the step exchange; the host's runner is stopped (SIGSTOP)
// on the client's waiting screen, or in the match for three seconds or for
// good. The client names the silence within three seconds; a pause of
// three seconds does not end the match, which goes on once the host runs
// again; a host stopped for good is given up after five seconds.
struct FrozenCopyCase {
  enum Where { Waiting, MatchPause, MatchFrozen };
  const char* name;
  const char* what;
  Where where;
};
const FrozenCopyCase kFrozenCopyCases[] = {
    {"Waiting", "stopped on the client's waiting screen", FrozenCopyCase::Waiting},
    {"MatchPause", "stopped for 3 s in the match", FrozenCopyCase::MatchPause},
    {"MatchFrozen", "stopped for good in the match", FrozenCopyCase::MatchFrozen},
};
void PrintTo(const FrozenCopyCase& c, std::ostream* os) { *os << c.what; }
class FrozenCopy : public NetplayRunnerTest, public ::testing::WithParamInterface<FrozenCopyCase> {};

TEST_P(FrozenCopy, IsNamedSoonAndGivenUpOnlyWhenItStays) {
  using enum FrozenCopyCase::Where;
  const FrozenCopyCase& c = GetParam();
  uint32_t hostPort = nettest::FreePort(), clientPort = nettest::FreePort();
  TwoSides(Ini(hostPort, clientPort), Ini(clientPort, hostPort));
  std::vector<std::string> host = HostJoin();
  Add(host, Tap(c.where == Waiting ? 1200 : 360, "z"));
  Keys("host/k.keys", host);
  std::vector<std::string> client = ClientJoin();
  Add(client, Tap(200, "z"));
  Keys("client/k.keys", client);
  GameRun hostRun((dir_ / "host").string(), "--pace --size 160x120 --frames 1600 --seed 5 --keys k.keys --trace t.jsonl");
  TraceTail ht("host/t.jsonl");
  ASSERT_TRUE(Until(ht, hostRun, 45)) << hostRun.Err();
  GameRun clientRun((dir_ / "client").string(),
                    "--pace --size 160x120 --frames 1200 --seed 6 --keys k.keys --trace t.jsonl");
  TraceTail ct("client/t.jsonl");
  // Stop the host once the client waits (its choice went out at 200) or
  // once the match has run a few seconds.
  int stopAt = 300;
  if (c.where != Waiting) {
    auto until = Clock::now() + std::chrono::seconds(60);
    while (FirstMode(ct, kPlay) < 0 && Clock::now() < until && Until(ct, clientRun, ct.Frame() + 5)) {
    }
    ASSERT_GT(FirstMode(ct, kPlay), 0) << "the match began";
    stopAt = FirstMode(ct, kPlay) + 200;
  }
  ASSERT_TRUE(Until(ct, clientRun, stopAt)) << clientRun.Err();
  ASSERT_EQ(ct.Mode(), c.where == Waiting ? kSelect : kPlay);
  hostRun.Signal(SIGSTOP);
  int stopped = ct.Frame();
  if (c.where == MatchPause) {
    std::this_thread::sleep_for(std::chrono::seconds(3));
    hostRun.Signal(SIGCONT);
  }
  EXPECT_EQ(clientRun.Wait(90), 0) << clientRun.Err();
  hostRun.Signal(SIGCONT);
  ct.Poll();
  int shown = FirstWhere(ct, stopped, [](const json::Value& l) { return l["netfail"].num == 1; });
  ASSERT_GT(shown, 0) << "the silence is named";
  EXPECT_LE(shown - stopped, 3000 / 16) << "within three seconds";
  int title = FirstMode(ct, kTitle, stopped);
  if (c.where == MatchPause) {
    int back = FirstWhere(ct, shown, [](const json::Value& l) { return l["netfail"].num == 0; });
    ASSERT_GT(back, 0) << "the words go once the host runs again";
    EXPECT_LE(back - stopped, 3000 / 16 + 1000 / 16 + 10) << "playing again within a second of the pause's end";
    EXPECT_EQ(title, -1) << "a pause of three seconds does not end the match";
    EXPECT_EQ(ct.lines[static_cast<size_t>(back)]["mode"].num, kPlay);
  } else {
    ASSERT_GT(title, 0) << "given up";
    EXPECT_GE(title - stopped, 5000 / 16 - 5) << "after five seconds of silence";
    EXPECT_LE(title - stopped, 5000 / 16 + 20);
  }
  std::printf("[frozen copy] %-40s stopped at client frame %d, named at %d, title at %d\n", c.what, stopped, shown,
              title);
}

INSTANTIATE_TEST_SUITE_P(Where, FrozenCopy, ::testing::ValuesIn(kFrozenCopyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A client finds a waiting host without typing: the host's runner answers
// discovery on loopback, the client's lists it, Down picks it and Z calls
// it on the port it announced (the client's own SendPort leads nowhere).
// A socket of the test on the same discovery port sees the client's
// queries: each comes from loopback and is exactly the query.
TEST_F(NetplayRunnerTest, ClientFindsAHostWithoutTyping) {
  uint32_t hostPort = nettest::FreePort(), nowhere = nettest::FreePort();
  uint32_t discovery = nettest::FreePort(SOCK_DGRAM);
  const std::string options = "[Options]\nDiscoveryPort=" + std::to_string(discovery) + "\n";
  TwoSides(Ini(hostPort, nowhere) + options, Ini(nettest::FreePort(), nowhere) + options);
  int watcher = net::OpenDatagram();
  ASSERT_GE(watcher, 0);
  net::SetReuseAddress(watcher);
  net::BindPort(watcher, discovery);

  std::vector<std::string> host = HostJoin();
  Add(host, Tap(400, "z"));
  Keys("host/k.keys", host);
  std::vector<std::string> client;
  Add(client, Tap(10, "down"));
  Add(client, Tap(20, "z"));
  Add(client, Tap(30, "right"));
  Add(client, Tap(40, "z"));  // the address entry, with the hosts found beneath it
  Add(client, Tap(150, "down"));
  Add(client, Tap(160, "z"));
  Add(client, Tap(250, "z"));
  Keys("client/k.keys", client);

  GameRun hostRun((dir_ / "host").string(), "--pace --frames 700 --seed 5 --keys k.keys --trace t.jsonl");
  TraceTail ht("host/t.jsonl");
  ASSERT_TRUE(Until(ht, hostRun, 45)) << hostRun.Err();
  GameRun clientRun((dir_ / "client").string(),
                    "--pace --frames 600 --seed 6 --keys k.keys --trace t.jsonl --shot-at 140,520");
  std::vector<net::Address> queriesFrom;
  std::vector<std::string> queries;
  auto until = Clock::now() + std::chrono::seconds(90);
  while (clientRun.Running() && Clock::now() < until) {
    char buffer[256];
    net::Address from;
    long n = net::ReceiveBytes(watcher, buffer, sizeof buffer, &from);
    if (n >= 0) {
      queriesFrom.push_back(from);
      queries.emplace_back(buffer, static_cast<size_t>(n));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  net::CloseSocket(watcher);
  EXPECT_EQ(clientRun.Wait(30), 0) << clientRun.Err();
  EXPECT_EQ(hostRun.Wait(30), 0) << hostRun.Err();
  TraceTail ct("client/t.jsonl");
  ht.Poll();
  ct.Poll();
  int hostStart = FirstMode(ht, kPlay), clientStart = FirstMode(ct, kPlay);
  EXPECT_GT(clientStart, 250) << "the client played the host it found";
  EXPECT_GT(hostStart, 400);
  ASSERT_FALSE(queries.empty()) << "the client's queries reach loopback";
  for (size_t i = 0; i < queries.size(); i++) {
    EXPECT_TRUE(net::IsLoopback(queriesFrom[i].Number)) << net::AddressText(queriesFrom[i].Number);
    EXPECT_EQ(queries[i], net::kDiscoveryQuery);
  }
  EXPECT_LE(queries.size(), 12u) << "about one query a second while the entry shows";
  std::printf("[discovery] client queries seen: %zu, all from loopback; match from client frame %d, host frame %d\n",
              queries.size(), clientStart, hostStart);
}

}  // namespace

// A peer that speaks only the plain exchange calls the runner's host: it
// confirms twice (the second choice lands after the host's match began),
// answers every read with one record, says its vehicle has 5 life while
// the runner's duel autopilot shoots it, then 0; both retry, a second
// match is won the same way, and the peer leaves. The host never wrecks
// the peer's vehicle on its own and never reads a record four bytes late.
TEST_F(NetplayRunnerTest, PlainPeerCallsTheHostAndPlaysTwoMatches) {
  uint32_t port = nettest::FreePort();
  Put("WR.ini", Ini(port, nettest::FreePort()));
  std::vector<std::string> keys = HostJoin();
  Add(keys, Tap(120, "z"));
  Add(keys, {"outcome+230 down z", "outcome+231 up z"});  // retry
  Add(keys, {"outcome+300 down z", "outcome+301 up z"});  // the rematch's choice
  Keys("k.keys", keys);
  GameRun runner(dir_.string(),
                 "--pace --frames 1500 --seed 7 --keys k.keys --trace t.jsonl --autopilot duel --net-log n.log");
  TraceTail t("t.jsonl");
  ASSERT_TRUE(Until(t, runner, 60));
  Peer peer;
  peer.sock = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa = nettest::LoopbackAt(port);
  ASSERT_EQ(connect(peer.sock, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
  fcntl(peer.sock, F_SETFL, O_NONBLOCK);
  ASSERT_TRUE(Expect(peer, netplay::ChoiceBytes(0)));
  auto playAMatch = [&](int number) {
    SCOPED_TRACE(number);
    ASSERT_TRUE(peer.Send(netplay::ChoiceBytes(1)));
    int start = -1;
    ASSERT_TRUE(nettest::Within([&] {
      Until(t, runner, t.Frame() + 1, &peer);
      start = FirstWhere(t, t.Frame(), [](const json::Value& l) { return l["mode"].num == kPlay; });
      return start >= 0;
    }));
    ASSERT_TRUE(peer.Send(netplay::ChoiceBytes(1)));  // Z again, as its own match begins
    const json::Value& first = UnitOf(t.lines.back(), "netunit");
    Vector at{static_cast<float>(first["x"].num), 0, static_cast<float>(first["z"].num)};
    ASSERT_TRUE(Until(t, runner, start + 300, &peer, Record(at, 5)));
    bool fired = false;
    for (const auto& l : t.lines) {
      if (l["frame"].num < start + 20 || l["mode"].num != kPlay) continue;
      fired = fired || l["count"]["shot"].num > 0;
      ASSERT_EQ(l["outcome"].num, 0) << "frame " << l["frame"].num;
      const json::Value& other = UnitOf(l, "netunit");
      ASSERT_TRUE(other.Ok());
      EXPECT_EQ(other["life"].num, 5) << "frame " << l["frame"].num;
    }
    EXPECT_TRUE(fired) << "the host shot at it";
    int decided = -1;
    ASSERT_TRUE(nettest::Within([&] {
      Until(t, runner, t.Frame() + 1, &peer, Record(at, 0));
      decided = FirstWhere(t, start, [](const json::Value& l) { return l["outcome"].num != 0; });
      return decided > 0;
    }));
    EXPECT_EQ(t.lines[static_cast<size_t>(decided)]["outcome"].num, 1) << "the host won";
  };
  playAMatch(1);
  // Both retry: back to the selection screen over the same connection.
  ASSERT_TRUE(Expect(peer, "RETRY", 30));
  ASSERT_TRUE(peer.Send("RETRY"));
  ASSERT_TRUE(Expect(peer, netplay::ChoiceBytes(0), 30));
  playAMatch(2);
  inbox.clear();
  peer.Read();
  close(peer.sock);
  peer.sock = -1;
  EXPECT_EQ(runner.Wait(60), 0) << runner.Err();
  t.Poll();
  EXPECT_EQ(t.Mode(), kTitle) << "the peer left: back to the title";
  EXPECT_EQ(everything.find("WRXH"), std::string::npos) << "no heartbeat to a plain peer";
  std::map<int, int> exchanges = ExchangesInMatch("n.log");
  EXPECT_GT(exchanges[0], 0);
  EXPECT_EQ(exchanges.count(1), 0u) << "both matches on the plain exchange";
}
