// wobble-fuzz-seeds DIR: writes the fuzz seeds that no baked file gives,
// made by the game's own writers: DIR/markers/ (both marker files in the
// markers target's layout).
#include <cstdio>
#include <filesystem>
#include <string>

#include "battle/markers.h"
#include "battle/unit.h"
#include "platform/files.h"
#include "net/discovery.h"
#include "shell/netgame/netplay.h"
#include "core/world.h"

namespace {

std::string Written(const std::string& dir, const float values[8]) {
  std::string path = dir + "/marker.tmp", bytes;
  if (!markers::Write(path, values) || !files::ReadWhole(path, &bytes)) {
    std::fprintf(stderr, "wobble-fuzz-seeds: cannot write %s\n", path.c_str());
    std::exit(1);
  }
  std::filesystem::remove(path);
  return bytes;
}

void Seed(const std::string& dir, const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories(dir);
  if (!files::WriteWhole(dir + "/" + name, bytes)) {
    std::fprintf(stderr, "wobble-fuzz-seeds: cannot write %s/%s\n", dir.c_str(), name.c_str());
    std::exit(1);
  }
}

// One message in the peer target's layout: its length, then its bytes.
std::string Message(const std::string& bytes) {
  return std::string{static_cast<char>(bytes.size() & 0xff), static_cast<char>(bytes.size() >> 8)} + bytes;
}

std::string State(uint32_t keys, float x, float z, float yaw, float life) {
  netplay::SendInfo info;
  info.Keys = keys;
  info.Location = {x, 0, z};
  info.Rotation = {0, yaw, 0};
  info.Velocity = {0, 0, 120};
  info.Life = life;
  return Message(info.toBytes());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wobble-fuzz-seeds DIR\n");
    return 2;
  }
  std::string out = argv[1];
  std::string markers = out + "/markers";
  std::filesystem::create_directories(markers);
  std::string wr = Written(markers, world::cData), wr2 = Written(markers, world::cData2);
  Seed(markers, "both", std::string(1, static_cast<char>(wr.size())) + wr + wr2);
  Seed(markers, "first", std::string(1, static_cast<char>(wr.size())) + wr);
  Seed(markers, "swapped", std::string(1, static_cast<char>(wr2.size())) + wr2 + wr);

  // A match from either side: the choice (once, or confirmed again in the
  // same read), state records with every control, probes, the answers.
  std::string peer = out + "/peer";
  std::string match = State(2, 0, 2500, 0, 100) + Message("") + State(1 | 2 | 16, 10, 2480, 300, 100) +
                      State(4 | 8 | 32 | 64, 20, 2460, 65000, 40) + Message("") + State(0, 20, 2460, 0, 0);
  Seed(peer, "host", std::string(1, 0) + Message(netplay::ChoiceBytes(1)) + match + Message(netplay::kRetry));
  Seed(peer, "client", std::string(1, 1 | 4 << 1) + Message(netplay::ChoiceBytes(4)) + match +
                           Message(netplay::kFinish));
  Seed(peer, "confirmed", std::string(1, 2 << 1) + Message("junk") +
                              Message(netplay::ChoiceBytes(0) + netplay::ChoiceBytes(2)) + match);

  // The stream target: pieces of one stream, cut where a connection may
  // cut them (a choice with the first record, a record split in two, an
  // answer glued to a record, a close).
  std::string stream = out + "/stream";
  auto piece = [](const std::string& bytes) { return std::string(1, static_cast<char>(bytes.size())) + bytes; };
  std::string record = State(2, 0, 2500, 0, 100).substr(2), dead = State(0, 20, 2460, 0, 0).substr(2);
  Seed(stream, "together", std::string(1, 1 | 6 << 1) + piece(netplay::ChoiceBytes(3) + record) + piece(record) +
                               piece(record.substr(0, 17)) + piece(record.substr(17) + record) + piece(dead) +
                               piece("") + piece(record + "RET") + piece("RY"));
  Seed(stream, "confirmed", std::string(1, 2 << 1) + piece(netplay::ChoiceBytes(0)) + piece(netplay::ChoiceBytes(4)) +
                                piece(record + record) + piece(netplay::kFinish) + std::string(1, '\xff'));

  // The discovery target: a query, an answer, and an answer cut short.
  std::string discovery = out + "/discovery";
  net::HostAnswer answer;
  answer.Port = 8228;
  answer.Address = 0x7F000001;
  answer.Name = "wobble";
  std::string a = answer.toBytes();
  Seed(discovery, "query-answer", piece(net::kDiscoveryQuery) + piece(a) + piece(a.substr(0, 9)));
  return 0;
}
