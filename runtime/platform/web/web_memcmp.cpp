// Byte comparison for the browser build, sixteen bytes at a time with wasm SIMD: emscripten's C
// library compares byte by byte, and every frame compares the screen's redrawn rows against the
// window's to find what changed. The compiler turns `memcmp(...) == 0` into `bcmp`, so both are
// given here; they replace the C library's when the app is linked.
#include <wasm_simd128.h>

#include <cstddef>
#include <cstring>

namespace {

constexpr std::size_t kVector = 16;

constexpr unsigned kAllEqual = 0xFFFF;  // one bit per byte of a vector

}  // namespace

extern "C" int memcmp(const void* left, const void* right, std::size_t n) {
  const auto* a = static_cast<const unsigned char*>(left);
  const auto* b = static_cast<const unsigned char*>(right);
  std::size_t i = 0;
  for (; i + kVector <= n; i += kVector) {
    const unsigned equal =
        wasm_i8x16_bitmask(wasm_i8x16_eq(wasm_v128_load(a + i), wasm_v128_load(b + i)));
    if (equal != kAllEqual) {
      const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(~equal));
      return a[at] - b[at];
    }
  }
  for (; i < n; ++i) {
    if (a[i] != b[i]) return a[i] - b[i];
  }
  return 0;
}

extern "C" int bcmp(const void* left, const void* right, std::size_t n) {
  return memcmp(left, right, n);
}
