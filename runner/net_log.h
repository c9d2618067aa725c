// The headless runner's network log: one line a frame with the wall clock,
// the local vehicle, the other player's vehicle as simulated and as drawn,
// the records taken and the shots that struck each side, so that two
// runners' logs can be laid side by side in time (scripts/netlag.sh), and
// which exchange the match plays (0 the plain one, 1 the step exchange).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace net_log {

// The line's fields, space-separated, in this order.
inline constexpr const char* kHeader =
    "wall_ms frame mode started outcome me_x me_z me_life other_x other_z other_life drawn_x drawn_z records "
    "hits_on_me hits_on_other rtt_ms exchange me_wall other_wall";

class Writer {
 public:
  ~Writer();
  bool Open(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }
  // The world as it stands now, after frame `frame`.
  void Write(int64_t frame);

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace net_log
