// Edge and hostile arguments for the call fuzzer: handles, coordinates, sizes, strings, names.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "call_input.h"

namespace callfuzz {

// Every string buffer the interface fills holds this many bytes, terminator included.
inline constexpr int kStringBuffer = 100;

class Arguments {
 public:
  explicit Arguments(CallInput& input) : input_(input) {}

  CallInput& Input() { return input_; }

  // A handle near some table's limits, a negative one, a small one or one handed out lately.
  int Handle();
  // Remembers a handle an operation gave back, for later calls to use.
  void Remember(int handle);
  // Coordinates and sizes from -100000 to 100000, edges more often.
  int Coordinate();
  // Any integer at all (angles, alpha, colours, volumes, flags).
  int Any();
  // A font size: the interesting small ones, the bounds, or anything in the coordinate range.
  int FontSize();
  // A file name: missing, damaged or good pictures, effects, music and documents, folders,
  // or random bytes.
  const char* Name();
  // Text: short or long, up to and past the 100-byte buffers, with bytes above 127.
  const char* Text();
  // A fresh 100-byte buffer for an operation to fill; heap-allocated so that writing past its
  // end is caught.
  char* Buffer();

 private:
  const char* RandomText(int maxLength);

  CallInput& input_;
  std::array<int, 16> recent_{};
  std::size_t nextRecent_ = 0;
  std::array<std::string, 4> texts_;
  std::size_t nextText_ = 0;
  std::unique_ptr<char[]> buffer_;
};

}  // namespace callfuzz
