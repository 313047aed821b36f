// GIF's LZW: codes grow from minCodeSize + 1 to 12 bits; a full table starts again with a clear
// code. Strings are found through a small open-addressed hash of (prefix code, next index).
#include "platform/codec/gif_lzw.h"

#include <array>
#include <memory>

namespace tessaril::platform {
namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kTableLimit = (1 << kMaxCodeBits) - 1;  // the last code; a clear code follows it
constexpr int kHashSize = 8192;                       // a power of two above twice 4096
constexpr int kBlockSize = 255;

// LSB-first bit packing into sub-blocks.
class CodeWriter {
 public:
  explicit CodeWriter(std::vector<std::uint8_t>* out) : out_(out) {}

  void Write(int code, int bits) {
    buffer_ |= static_cast<std::uint32_t>(code) << used_;
    used_ += bits;
    while (used_ >= 8) {
      Byte(static_cast<std::uint8_t>(buffer_));
      buffer_ >>= 8;
      used_ -= 8;
    }
  }

  void Finish() {
    if (used_ > 0) Byte(static_cast<std::uint8_t>(buffer_));
    Flush();
    out_->push_back(0);
  }

 private:
  void Byte(std::uint8_t b) {
    block_[blockUsed_++] = b;
    if (blockUsed_ == kBlockSize) Flush();
  }
  void Flush() {
    if (blockUsed_ == 0) return;
    out_->push_back(static_cast<std::uint8_t>(blockUsed_));
    out_->insert(out_->end(), block_.begin(), block_.begin() + blockUsed_);
    blockUsed_ = 0;
  }

  std::vector<std::uint8_t>* out_;
  std::uint32_t buffer_ = 0;
  int used_ = 0;
  std::array<std::uint8_t, kBlockSize> block_{};
  int blockUsed_ = 0;
};

// The string table: key (prefix << 8 | index) + 1 to the code that stands for it; 0 is free.
class StringTable {
 public:
  void Clear() { keys_.fill(0); }
  int Find(int prefix, int index) const {
    const std::uint32_t key = Key(prefix, index);
    for (std::uint32_t slot = Hash(key);; slot = (slot + 1) & (kHashSize - 1)) {
      if (keys_[slot] == 0) return -1;
      if (keys_[slot] == key) return codes_[slot];
    }
  }
  void Add(int prefix, int index, int code) {
    const std::uint32_t key = Key(prefix, index);
    std::uint32_t slot = Hash(key);
    while (keys_[slot] != 0) slot = (slot + 1) & (kHashSize - 1);
    keys_[slot] = key;
    codes_[slot] = static_cast<std::uint16_t>(code);
  }

 private:
  static std::uint32_t Key(int prefix, int index) {
    return (static_cast<std::uint32_t>(prefix) << 8 | static_cast<std::uint32_t>(index)) + 1;
  }
  static std::uint32_t Hash(std::uint32_t key) { return (key * 2654435761u) >> 19; }

  std::array<std::uint32_t, kHashSize> keys_{};
  std::array<std::uint16_t, kHashSize> codes_{};
};

}  // namespace

std::vector<std::uint8_t> GifLzwEncode(const std::uint8_t* indices, std::size_t count,
                                       int minCodeSize) {
  std::vector<std::uint8_t> out;
  out.push_back(static_cast<std::uint8_t>(minCodeSize));
  CodeWriter writer(&out);
  auto table = std::make_unique<StringTable>();
  const int clearCode = 1 << minCodeSize;
  const int endCode = clearCode + 1;
  int codeBits = minCodeSize + 1;
  int lastCode = endCode;  // the highest code in use
  writer.Write(clearCode, codeBits);
  int current = -1;
  // Every code written, but for the clear code, makes the decoder add one string; the code
  // width grows when that string's code no longer fits, on both sides alike.
  const auto added = [&] {
    ++lastCode;
    if (lastCode >= (1 << codeBits) && codeBits < kMaxCodeBits) ++codeBits;
  };
  for (std::size_t i = 0; i < count; ++i) {
    const int index = indices[i];
    if (current < 0) {
      current = index;
      continue;
    }
    const int found = table->Find(current, index);
    if (found >= 0) {
      current = found;
      continue;
    }
    writer.Write(current, codeBits);
    table->Add(current, index, lastCode + 1);
    added();
    if (lastCode == kTableLimit) {
      writer.Write(clearCode, codeBits);
      table->Clear();
      codeBits = minCodeSize + 1;
      lastCode = endCode;
    }
    current = index;
  }
  if (current >= 0) {
    writer.Write(current, codeBits);
    added();
  }
  writer.Write(endCode, codeBits);
  writer.Finish();
  return out;
}

}  // namespace tessaril::platform
