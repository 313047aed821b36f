// Where the call fuzzer's choices come from: libFuzzer's input bytes or a seeded generator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

namespace callfuzz {

class CallInput {
 public:
  virtual ~CallInput() = default;
  // True once the choices have run out; every later choice is 0.
  virtual bool Done() const = 0;

  // A choice from 0 to n - 1 (0 when n is 0), taking as few bytes as n needs.
  std::uint32_t Below(std::uint32_t n) {
    if (n <= 1) return 0;
    std::uint32_t value = 0;
    for (std::uint32_t span = n - 1; span != 0; span >>= 8) value = value << 8 | Byte();
    return value % n;
  }
  // A choice from low to high, both included (the whole int range when asked).
  int Between(int low, int high) {
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(high) - low + 1);
    const std::uint32_t offset = span == 0 ? Word() : Below(span);
    return static_cast<int>(static_cast<std::int64_t>(low) + offset);
  }
  bool OneIn(std::uint32_t n) { return Below(n) == 0; }
  std::uint32_t Word() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | Byte();
    return value;
  }

 protected:
  virtual std::uint8_t Byte() = 0;
};

// libFuzzer's input, byte by byte.
class BytesInput final : public CallInput {
 public:
  BytesInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Done() const override { return at_ >= size_; }

 private:
  std::uint8_t Byte() override { return at_ < size_ ? data_[at_++] : 0; }
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// An endless stream from a seed, for long runs of the plain program.
class SeededInput final : public CallInput {
 public:
  explicit SeededInput(std::uint64_t seed) : generator_(seed) {}
  bool Done() const override { return false; }

 private:
  std::uint8_t Byte() override {
    if (left_ == 0) {
      bits_ = generator_();
      left_ = 8;
    }
    const auto byte = static_cast<std::uint8_t>(bits_);
    bits_ >>= 8;
    --left_;
    return byte;
  }
  std::mt19937_64 generator_;
  std::uint64_t bits_ = 0;
  int left_ = 0;
};

}  // namespace callfuzz
