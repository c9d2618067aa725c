// What a stream connection has brought in and nobody has taken yet. A read
// of a stream returns whatever has arrived, so one read can hold several
// messages or part of one; the bytes wait here until whole messages can be
// cut from the front.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace net {

class StreamBuffer {
 public:
  // The most bytes kept; a connection stops being read while it is full.
  static constexpr size_t Limit = 64 * 1024;

  // Appends what a read brought; with newRead the bytes begin a read of
  // their own (false: they go on the read before, as the later parts of
  // one drain of the socket do).
  void Add(const char* bytes, size_t count, bool newRead = true);
  void Clear();
  size_t Size() const { return bytes_.size(); }
  bool Full() const { return bytes_.size() >= Limit; }
  std::string_view View() const { return bytes_; }
  // Removes the first count bytes (all of them when there are fewer).
  void Drop(size_t count);
  // The first four bytes as a little-endian number, removed; false while
  // fewer have arrived.
  bool TakeU32(uint32_t* value);
  // Where the first read that began at or after `at` begins (a position in
  // the buffer), or Size() when none did: the place to look for the next
  // message once the bytes before it make no sense.
  size_t NextReadStart(size_t at) const;

 private:
  std::string bytes_;
  std::vector<size_t> starts_;  // where each read's bytes begin, ascending
};

}  // namespace net
