#pragma once
// A glyph's pixels, one bit each, row after row as one run of bits: a font of
// 60000 glyphs fits in a few megabytes, and rows move as whole words.
// Indexed like a vector of bools; Bits/SetBits read and write up to 64
// pixels at once, the first pixel in the highest bit.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace convert {

class PixelBits {
 public:
  class Reference {
   public:
    Reference(PixelBits& bits, size_t i) : bits_(bits), i_(i) {}
    Reference& operator=(bool ink) {
      bits_.Set(i_, ink);
      return *this;
    }
    operator bool() const { return bits_.Get(i_); }

   private:
    PixelBits& bits_;
    size_t i_;
  };

  PixelBits() = default;
  explicit PixelBits(size_t count, bool ink = false) { assign(count, ink); }

  void assign(size_t count, bool ink) {
    size_ = count;
    words_.assign((count + 63) / 64, ink ? ~uint64_t(0) : 0);
    if (ink && count % 64 != 0) words_.back() &= ~uint64_t(0) << (64 - count % 64);
  }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  bool Get(size_t i) const { return (words_[i / 64] >> (63 - i % 64)) & 1; }
  void Set(size_t i, bool ink) {
    const uint64_t mask = uint64_t(1) << (63 - i % 64);
    words_[i / 64] = ink ? words_[i / 64] | mask : words_[i / 64] & ~mask;
  }
  bool operator[](size_t i) const { return Get(i); }
  Reference operator[](size_t i) { return Reference(*this, i); }

  // `count` (1..64) pixels from pixel `start`, the first in bit count - 1.
  uint64_t Bits(size_t start, int count) const {
    const size_t word = start / 64, shift = start % 64;
    uint64_t high = words_[word] << shift;
    if (shift != 0 && shift + size_t(count) > 64) high |= words_[word + 1] >> (64 - shift);
    return high >> (64 - count);
  }
  // Ors `count` (1..64) pixels into pixel `start` on, the first from bit count - 1.
  void OrBits(size_t start, uint64_t bits, int count) {
    const size_t word = start / 64, shift = start % 64;
    if (word >= words_.size()) return;  // past the last pixel: nothing to set
    const uint64_t aligned = bits << (64 - count);  // the first pixel in bit 63
    words_[word] |= aligned >> shift;
    if (shift != 0 && shift + size_t(count) > 64 && word + 1 < words_.size()) words_[word + 1] |= aligned << (64 - shift);
  }

  // Ors `count` pixels of `from` from `fromStart` on into pixel `toStart` on.
  void OrRun(const PixelBits& from, size_t fromStart, size_t toStart, size_t count) {
    for (size_t done = 0; done < count; done += 64) {
      const int n = int(std::min<size_t>(64, count - done));
      OrBits(toStart + done, from.Bits(fromStart + done, n), n);
    }
  }
  // The place after the last pixel with ink of `count` from `start` on,
  // counted from `start`; 0 when they are blank.
  size_t InkEnd(size_t start, size_t count) const {
    for (size_t end = count; end > 0;) {
      const int n = int(std::min<size_t>(64, end));
      const uint64_t bits = Bits(start + end - size_t(n), n);
      if (bits != 0) return end - size_t(std::countr_zero(bits));
      end -= size_t(n);
    }
    return 0;
  }

  bool Any() const {
    for (uint64_t word : words_) {
      if (word != 0) return true;
    }
    return false;
  }
  size_t Count() const {
    size_t n = 0;
    for (uint64_t word : words_) n += size_t(std::popcount(word));
    return n;
  }

  bool operator==(const PixelBits& other) const { return size_ == other.size_ && words_ == other.words_; }

 private:
  std::vector<uint64_t> words_;  // bits past size_ stay 0
  size_t size_ = 0;
};

}  // namespace convert
