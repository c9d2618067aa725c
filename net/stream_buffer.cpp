// The bytes a stream connection has brought in.
#include "net/stream_buffer.h"

#include "math/bytes.h"

namespace net {

// Queues stream bytes for taking from the front and remembers where reads began, so a caller can
// skip to a later read.
void StreamBuffer::Add(const char* bytes, size_t count, bool newRead) {
  if (count == 0) return;
  if (newRead || starts_.empty()) starts_.push_back(bytes_.size());
  bytes_.append(bytes, count);
}

void StreamBuffer::Clear() {
  bytes_.clear();
  starts_.clear();
}

void StreamBuffer::Drop(size_t count) {
  if (count > bytes_.size()) count = bytes_.size();
  bytes_.erase(0, count);
  // Compacts the starts in place: 0, 10 and 25 become 0 and 15 after Drop(10). A read cut partway
  // loses its start.
  size_t kept = 0;
  for (size_t start : starts_)
    if (start >= count) starts_[kept++] = start - count;
  starts_.resize(kept);
}

size_t StreamBuffer::NextReadStart(size_t at) const {
  for (size_t start : starts_)
    if (start >= at) return start;
  return bytes_.size();
}

bool StreamBuffer::TakeU32(uint32_t* value) {
  if (bytes_.size() < 4) return false;
  *value = bytes::U32(bytes_, 0);
  Drop(4);
  return true;
}

}  // namespace net
