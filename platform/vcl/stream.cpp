/*
 * Implements the shared stream helpers and a stream held in a byte vector. TStream builds size and
 * all-or-throw transfers on the virtual Read, Write and Seek, so a descendant supplies just those
 * three. TMemoryStream moves one position shared by reads and writes.
 */
#include "platform/vcl/stream.h"

#include <algorithm>
#include <cstring>

#include "platform/vcl/errors.h"

namespace mev::vcl {

int64_t TStream::Size() {
  // Seeking is the way to learn the size, so the old position is kept and put back.
  const int64_t pos = Position();
  const int64_t size = Seek(0, TSeekOrigin::soEnd);
  Seek(pos, TSeekOrigin::soBeginning);
  return size;
}

void TStream::ReadBuffer(void* Buffer, size_t Count) {
  if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, size_t Count) {
  if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

size_t TMemoryStream::Read(void* Buffer, size_t Count) {
  const size_t n = pos_ < data_.size() ? std::min(Count, data_.size() - pos_) : 0;
  if (n != 0) std::memcpy(Buffer, data_.data() + pos_, n);
  pos_ += n;
  return n;
}

size_t TMemoryStream::Write(const void* Buffer, size_t Count) {
  if (Count == 0) return 0;
  // Writing past the end zero-fills the gap: at position 10 of 4 bytes, writing 2 gives 12, with
  // bytes 4 to 9 zero.
  if (pos_ + Count > data_.size()) data_.resize(pos_ + Count);
  std::memcpy(data_.data() + pos_, Buffer, Count);
  pos_ += Count;
  return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  int64_t base = 0;
  if (Origin == TSeekOrigin::soCurrent) base = static_cast<int64_t>(pos_);
  if (Origin == TSeekOrigin::soEnd) base = static_cast<int64_t>(data_.size());
  const int64_t target = base + Offset;
  // A target before the start becomes 0; one past the end stands, without growing the data.
  pos_ = target < 0 ? 0 : static_cast<size_t>(target);
  return static_cast<int64_t>(pos_);
}

}  // namespace mev::vcl
