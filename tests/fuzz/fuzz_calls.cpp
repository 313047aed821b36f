// libFuzzer target: the input becomes a sequence of calls of every application interface
// operation, with frames and injected input in between, on a fresh headless runtime.
#include <cstddef>
#include <cstdint>

#include "call_driver.h"
#include "call_input.h"

namespace {
// One input makes at most this many calls, so that every input stays quick.
constexpr long kCallsPerInput = 2000;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  callfuzz::BytesInput input(data, size);
  callfuzz::Run(input, kCallsPerInput, true);
  return 0;
}
