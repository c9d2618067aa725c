// The runner's network log.
#include "runner/net_log.h"

#include <chrono>

#include "battle/combat.h"
#include "battle/enemyunit.h"
#include "battle/myunit.h"
#include "core/mother.h"
#include "core/registry.h"
#include "shell/netgame/netlink.h"

namespace net_log {

Writer::~Writer() {
  if (file_) std::fclose(file_);
}

// Starts the file afresh with the column names on its first line, so a log whose runner never
// wrote a frame still has its header.
bool Writer::Open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "w");
  if (file_) std::fprintf(file_, "%s\n", kHeader);
  return file_ != nullptr;
}

void Writer::Write(int64_t frame) {
  if (!file_) return;
  Mother* m = Actor::M;
  // The system clock counts from an epoch that other processes share, which lets two logs be
  // matched by this column.
  auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch()).count();
  Vector me, other, drawn;
  // A life of -1 stays in the line when there is no such vehicle.
  float myLife = -1, otherLife = -1;
  int myWall = 0, otherWall = 0;  // against a wall or an obstacle now
  if (auto u = Iterate<myunit>()) me = u->Location, myLife = u->Life, myWall = u->bWallHit ? 1 : 0;
  if (auto u = Iterate<netunit>()) {
    other = u->Location;
    otherWall = u->bWallHit ? 1 : 0;
    drawn = u->DrawnLocation();
    otherLife = u->Life;
  }
  const combat::ShotHits& hits = combat::ShotHitsSoFar();
  // The twenty values must keep the order of kHeader's names. The casts make the 64-bit arguments
  // fit %lld and %llu on every platform.
  std::fprintf(file_, "%lld %lld %d %d %d %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f %llu %u %u %d %d %d %d\n",
               static_cast<long long>(wall), static_cast<long long>(frame), m->Mode, m->bStarted, m->Outcome, me.X,
               me.Z, myLife, other.X, other.Z, otherLife, drawn.X, drawn.Z,
               static_cast<unsigned long long>(netlink::RecordsIn()), hits.OnMine, hits.OnOthers,
               netlink::RoundTripMs(), netlink::Extended() ? 1 : 0, myWall, otherWall);
  std::fflush(file_);
}

}  // namespace net_log
