// The headless runner's trace: one line of JSON per frame with the mode, the
// match state, the music, every vehicle and the number of actors by kind.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/actor.h"

namespace trace {

// The line of the world as it stands after frame `frame` (or world step:
// counter names the first field), without the line feed. Actors destroyed
// during the frame (removed at the start of the next step) are left out.
std::string Line(int64_t frame, const char* counter = "frame");
// The runner's other record: the texts the overlay wrote in a frame, in
// order, zero bytes cut: {"frame":F,"texts":["...",...]}.
std::string TextsLine(int64_t frame, const std::vector<std::string>& texts);
// A text's place on the virtual screen: its top-left corner and size.
struct Box {
  float X = 0, Y = 0, W = 0, H = 0;
  int View = 0;  // the view that drew it: 0 the whole screen or the top half, 1 the lower half
};
// The same with each text's box and view, and each view's 2D layer (its
// top-left corner and size, by view number):
// ..."boxes":[[x,y,w,h],...],"views":[V,...],"layers":[[x,y,w,h],...]}.
std::string TextsLine(int64_t frame, const std::vector<std::string>& texts, const std::vector<Box>& boxes,
                      const std::vector<Box>& layers);

// The runner's draw log: where a frame drew each vehicle, in drawing order
// (a shared screen draws each one once a view):
// {"frame":F,"drawn":[{"class":"myunit","x":X,"y":Y,"z":Z,"yaw":YAW},...]}.
std::string DrawsLine(int64_t frame, const std::vector<Actor::Drawn>& drawn);

// Writes one line per frame (or per world step) to a file; each line is
// flushed at once, so a run that is killed keeps every frame it traced.
class Writer {
 public:
  Writer() = default;
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // False when the file cannot be opened for writing.
  bool Open(const std::string& path, const char* counter = "frame");
  bool IsOpen() const { return file_ != nullptr; }
  void Write(int64_t frame);

 private:
  std::FILE* file_ = nullptr;
  const char* counter_ = "frame";
};

}  // namespace trace
