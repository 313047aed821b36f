// The common kind of PNG decoded in one pass: stb inflates the pixel data, then each row is
// unfiltered with the pixel size fixed at compile time and written straight into the picture's
// BGR rows and alpha plane. stb's general path unfilters byte by byte for any pixel size, widens
// to RGBA and leaves a copy to convert: for the game's pictures, most of a start in the browser.
#include "platform/codec/common_png.h"

#include <stb_image.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace tessaril::platform {
namespace {

constexpr std::size_t kSignatureBytes = 8;
constexpr unsigned char kSignature[kSignatureBytes] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChunkHeaderBytes = 8;  // length, type
constexpr std::size_t kChunkCrcBytes = 4;
constexpr std::uint32_t kHeaderBytes = 13;
constexpr int kBitDepth = 8;
constexpr int kColourRgb = 2;
constexpr int kColourRgba = 6;
constexpr int kRgbBytes = 3;
constexpr int kRgbaBytes = 4;
constexpr unsigned char kAncillaryBit = 0x20;        // a lower-case first letter of a chunk's type
constexpr std::uint32_t kMostPixelBytes = 1u << 30;  // stb's own bound on a picture's size

enum Filter { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

struct Header {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int channels = 0;
};

std::size_t RowBytes(const Header& h) { return static_cast<std::size_t>(h.width) * h.channels; }

std::uint32_t BigEndian32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

bool IsType(const unsigned char* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// 8-bit RGB or RGBA, not interlaced, of a size every decoder here takes.
bool ReadHeader(const unsigned char* body, Header* h) {
  h->width = BigEndian32(body);
  h->height = BigEndian32(body + 4);
  const int depth = body[8], colour = body[9];
  const int compression = body[10], filtering = body[11], interlace = body[12];
  const auto side = static_cast<std::uint32_t>(kMaxPictureSide);
  if (h->width == 0 || h->height == 0 || h->width > side || h->height > side) return false;
  if (depth != kBitDepth || compression != 0 || filtering != 0 || interlace != 0) return false;
  if (colour != kColourRgb && colour != kColourRgba) return false;
  h->channels = colour == kColourRgb ? kRgbBytes : kRgbaBytes;
  return kMostPixelBytes / h->width / static_cast<std::uint32_t>(h->channels) >= h->height;
}

// The header and the pixel data of a whole file made of the header, pixel data, the end and
// ancillary chunks that change nothing (a transparency chunk does, and a palette, so those
// files are stb's).
bool ReadChunks(const unsigned char* data, std::size_t size, Header* h,
                std::vector<unsigned char>* pixelData) {
  if (size < kSignatureBytes || std::memcmp(data, kSignature, kSignatureBytes) != 0) return false;
  std::size_t at = kSignatureBytes;
  bool first = true;
  for (;;) {
    if (size - at < kChunkHeaderBytes + kChunkCrcBytes) return false;
    const std::uint32_t length = BigEndian32(data + at);
    const unsigned char* type = data + at + 4;
    const unsigned char* body = data + at + kChunkHeaderBytes;
    if (length > size - at - kChunkHeaderBytes - kChunkCrcBytes) return false;
    if (first) {
      if (!IsType(type, "IHDR") || length != kHeaderBytes || !ReadHeader(body, h)) return false;
      first = false;
    } else if (IsType(type, "IDAT")) {
      pixelData->insert(pixelData->end(), body, body + length);
    } else if (IsType(type, "IEND")) {
      return !pixelData->empty();
    } else if ((type[0] & kAncillaryBit) == 0 || IsType(type, "tRNS")) {
      return false;
    }
    at += kChunkHeaderBytes + length + kChunkCrcBytes;
  }
}

std::uint8_t Paeth(int a, int b, int c) {
  const int pa = std::abs(b - c);
  const int pb = std::abs(a - c);
  const int pc = std::abs(a + b - 2 * c);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// One row of `n` bytes of N-byte pixels; `prior` is the row above (zeros above the first).
template <int N>
void Unfilter(int filter, const std::uint8_t* raw, const std::uint8_t* prior, std::uint8_t* cur,
              std::size_t n) {
  switch (filter) {
    case kNone:
      std::memcpy(cur, raw, n);
      return;
    case kSub:
      for (std::size_t i = 0; i < N; ++i) cur[i] = raw[i];
      for (std::size_t i = N; i < n; ++i) cur[i] = static_cast<std::uint8_t>(raw[i] + cur[i - N]);
      return;
    case kUp:
      for (std::size_t i = 0; i < n; ++i) cur[i] = static_cast<std::uint8_t>(raw[i] + prior[i]);
      return;
    case kAverage:
      for (std::size_t i = 0; i < N; ++i)
        cur[i] = static_cast<std::uint8_t>(raw[i] + (prior[i] >> 1));
      for (std::size_t i = N; i < n; ++i) {
        cur[i] = static_cast<std::uint8_t>(raw[i] + ((prior[i] + cur[i - N]) >> 1));
      }
      return;
    default:  // Paeth: the left and upper-left neighbours of the first pixel are zeros
      for (std::size_t i = 0; i < N; ++i) cur[i] = static_cast<std::uint8_t>(raw[i] + prior[i]);
      for (std::size_t i = N; i < n; ++i) {
        cur[i] = static_cast<std::uint8_t>(raw[i] + Paeth(cur[i - N], prior[i], prior[i - N]));
      }
      return;
  }
}

// An unfiltered row of N-byte pixels into the picture's BGR row and, with four, its alpha row.
template <int N>
void StoreRow(const std::uint8_t* rgb, std::uint32_t width, std::uint8_t* bgr,
              std::uint8_t* alpha) {
  for (std::uint32_t x = 0; x < width; ++x, rgb += N, bgr += kRgbBytes) {
    bgr[0] = rgb[2];
    bgr[1] = rgb[1];
    bgr[2] = rgb[0];
    if constexpr (N == kRgbaBytes) alpha[x] = rgb[3];
  }
}

template <int N>
bool UnfilterRows(const std::uint8_t* raw, const Header& h, Picture* out) {
  const std::size_t rowBytes = RowBytes(h);
  std::vector<std::uint8_t> rows(2 * rowBytes, 0);
  std::uint8_t* prior = rows.data();
  std::uint8_t* cur = prior + rowBytes;
  for (std::uint32_t y = 0; y < h.height; ++y, raw += rowBytes + 1) {
    const int filter = raw[0];
    if (filter > kPaeth) return false;
    Unfilter<N>(filter, raw + 1, prior, cur, rowBytes);
    std::uint8_t* alpha =
        N == kRgbaBytes ? out->alpha.data() + static_cast<std::size_t>(y) * h.width : nullptr;
    StoreRow<N>(cur, h.width, out->pixels.data() + static_cast<std::size_t>(y) * out->stride,
                alpha);
    std::swap(prior, cur);
  }
  return true;
}

struct FreeWithStb {
  void operator()(char* p) const { std::free(p); }
};
using Inflated = std::unique_ptr<char, FreeWithStb>;

// The file's header and its pixel data inflated, at least as long as its rows need; null for
// anything DecodeCommonPng leaves to stb before unfiltering.
Inflated Inflate(const unsigned char* data, std::size_t size, Header* h) {
  std::vector<unsigned char> pixelData;
  if (data == nullptr || size > static_cast<std::size_t>(INT32_MAX)) return nullptr;
  if (!ReadChunks(data, size, h, &pixelData)) return nullptr;
  const std::size_t imageBytes = (RowBytes(*h) + 1) * h->height;
  // The same inflation, with the same first guess at its size, as stb's own PNG path.
  int inflatedBytes = 0;
  Inflated inflated(stbi_zlib_decode_malloc_guesssize_headerflag(
      reinterpret_cast<const char*>(pixelData.data()), static_cast<int>(pixelData.size()),
      static_cast<int>(imageBytes), &inflatedBytes, 1));
  if (!inflated || static_cast<std::size_t>(inflatedBytes) < imageBytes) return nullptr;
  return inflated;
}

}  // namespace

bool CommonPngDecodes(const unsigned char* data, std::size_t size, int* width, int* height) {
  Header h;
  const Inflated inflated = Inflate(data, size, &h);
  if (!inflated) return false;
  const auto* raw = reinterpret_cast<const std::uint8_t*>(inflated.get());
  for (std::uint32_t y = 0; y < h.height; ++y, raw += RowBytes(h) + 1) {
    if (raw[0] > kPaeth) return false;
  }
  *width = static_cast<int>(h.width);
  *height = static_cast<int>(h.height);
  return true;
}

bool DecodeCommonPng(const unsigned char* data, std::size_t size, Picture* out) {
  out->Clear();
  Header h;
  const Inflated inflated = Inflate(data, size, &h);
  if (!inflated) return false;
  out->Allocate(static_cast<int>(h.width), static_cast<int>(h.height));
  const auto* raw = reinterpret_cast<const std::uint8_t*>(inflated.get());
  bool ok = false;
  if (h.channels == kRgbaBytes) {
    out->alpha.resize(static_cast<std::size_t>(h.width) * h.height);
    ok = UnfilterRows<kRgbaBytes>(raw, h, out);
  } else {
    ok = UnfilterRows<kRgbBytes>(raw, h, out);
  }
  if (!ok) out->Clear();
  return ok;
}

}  // namespace tessaril::platform
