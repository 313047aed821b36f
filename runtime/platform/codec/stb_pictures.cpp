// The picture decoder every platform shares: JPEG and TGA (and PNG where the platform has no PNG
// reader of its own) decoded by the stb decoders into BGR, never through a platform's own
// decoders, so that every platform shows the same pixels. A PNG keeps the choice between no
// transparency, one transparent colour and an alpha plane that its own chunks make.
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/codec/stb_pictures.h"
#include "platform/platform.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// The per-thread flip settings are never used, and thread-local storage keeps the browser
// build from using bulk memory instructions.
#define STBI_NO_THREAD_LOCALS
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace tessaril::platform {
namespace {

constexpr int kRgba = 4;
constexpr std::size_t kSignatureBytes = 8;
constexpr std::size_t kChunkHeaderBytes = 8;  // length, type
constexpr std::size_t kChunkCrcBytes = 4;
constexpr std::size_t kIhdrColourType = 9;  // offsets inside the IHDR data
constexpr std::size_t kIhdrBitDepth = 8;
constexpr int kColourGrey = 0;
constexpr int kColourPalette = 3;
constexpr int kColourAlphaBit = 4;
constexpr std::uint8_t kOpaque = 255;

enum class Transparency { kNone, kKey, kAlpha };

struct Layout {
  Transparency transparency = Transparency::kNone;
  std::uint32_t key = 0;  // 0xRRGGBB
};

bool LooksLikePng(const unsigned char* head, std::size_t n) {
  static const unsigned char kSignature[kSignatureBytes] = {0x89, 'P',  'N',  'G',
                                                            '\r', '\n', 0x1A, '\n'};
  return n >= kSignatureBytes && std::memcmp(head, kSignature, kSignatureBytes) == 0;
}

bool LooksLikeJpeg(const unsigned char* head, std::size_t n) {
  return n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

std::uint32_t BigEndian32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

std::uint32_t Eight(unsigned value, int bitDepth) {
  if (bitDepth == 16) return value >> 8;
  if (bitDepth < 8) return value * 255u / ((1u << bitDepth) - 1u);
  return value;
}

// The PNG's chunks before its pixels: colour type, bit depth, palette and transparency table.
struct PngHeader {
  int colourType = -1;
  int bitDepth = 8;
  const unsigned char* palette = nullptr;
  std::size_t paletteBytes = 0;
  const unsigned char* trns = nullptr;
  std::size_t trnsBytes = 0;
};

PngHeader ReadPngHeader(const unsigned char* data, std::size_t size) {
  PngHeader h;
  std::size_t at = kSignatureBytes;
  while (at + kChunkHeaderBytes <= size) {
    const std::uint32_t length = BigEndian32(data + at);
    const unsigned char* type = data + at + 4;
    const unsigned char* body = data + at + kChunkHeaderBytes;
    if (length > size - at - kChunkHeaderBytes) break;
    if (std::memcmp(type, "IHDR", 4) == 0 && length > kIhdrColourType) {
      h.colourType = body[kIhdrColourType];
      h.bitDepth = body[kIhdrBitDepth];
    } else if (std::memcmp(type, "PLTE", 4) == 0) {
      h.palette = body;
      h.paletteBytes = length;
    } else if (std::memcmp(type, "tRNS", 4) == 0) {
      h.trns = body;
      h.trnsBytes = length;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      break;
    }
    at += kChunkHeaderBytes + length + kChunkCrcBytes;
  }
  return h;
}

// The same choice as the desktop's PNG reader: a palette whose table makes exactly one entry
// fully transparent and leaves the rest opaque, or a grey or truecolour file with a
// transparency chunk, names one transparent colour; an alpha channel or any other table needs
// an alpha plane.
Layout ChooseLayout(const PngHeader& h) {
  if (h.colourType >= 0 && (h.colourType & kColourAlphaBit) != 0) return {Transparency::kAlpha, 0};
  if (h.trns == nullptr) return {};
  if (h.colourType == kColourPalette) {
    int transparent = -1;
    for (std::size_t i = 0; i < h.trnsBytes; ++i) {
      if (h.trns[i] == kOpaque) continue;
      if (h.trns[i] != 0 || transparent >= 0) return {Transparency::kAlpha, 0};
      transparent = static_cast<int>(i);
    }
    if (transparent < 0 || static_cast<std::size_t>(transparent) * 3 + 3 > h.paletteBytes) {
      return {};
    }
    const unsigned char* c = h.palette + transparent * 3;
    return {Transparency::kKey, static_cast<std::uint32_t>(c[0] << 16 | c[1] << 8 | c[2])};
  }
  const auto sample = [&h](std::size_t i) {
    return Eight(h.trns[i] << 8 | h.trns[i + 1], h.bitDepth);
  };
  if (h.colourType == kColourGrey && h.trnsBytes >= 2) {
    const std::uint32_t g = sample(0);
    return {Transparency::kKey, g << 16 | g << 8 | g};
  }
  if (h.trnsBytes >= 6) return {Transparency::kKey, sample(0) << 16 | sample(2) << 8 | sample(4)};
  return {};
}

constexpr unsigned char kMarkerPrefix = 0xFF;
constexpr unsigned char kDefineHuffmanTables = 0xC4;
constexpr unsigned char kEndOfImage = 0xD9;
constexpr int kHuffmanLengths = 16;    // code counts for lengths 1 to 16 bits
constexpr int kMaxHuffmanCodes = 256;  // a table's codes are byte values

// JPEG markers that stand alone, without a length: stuffed zero, TEM, SOI, RST0 to RST7.
bool StandsAlone(unsigned char marker) {
  return marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7);
}

// Whether the Huffman tables of one DHT segment (its length field at `at`) hold at most 256 codes
// each, reading the bytes as stb does: table after table while the length lasts, zeros past the
// end of the file.
bool HuffmanTablesFit(const unsigned char* data, std::size_t size, std::size_t at) {
  const auto byte = [&](std::size_t i) -> unsigned { return i < size ? data[i] : 0u; };
  long left = static_cast<long>(byte(at) << 8 | byte(at + 1)) - 2;
  std::size_t p = at + 2;
  while (left > 0) {
    ++p;  // table class and number
    int codes = 0;
    for (int i = 0; i < kHuffmanLengths; ++i) codes += static_cast<int>(byte(p++));
    if (codes > kMaxHuffmanCodes) return false;
    p += static_cast<std::size_t>(codes);
    left -= 1 + kHuffmanLengths + codes;
  }
  return true;
}

// The stb decoder that Debian ships trusts a Huffman table's code counts and writes past its
// table when they add up to more than 256, so a damaged JPEG is refused before stb sees it. The
// walk visits every marker stb could act on: segments are skipped by their length and anything
// else (entropy-coded data, stray bytes) byte by byte, as stb itself looks for markers.
bool JpegTablesFit(const unsigned char* data, std::size_t size) {
  if (size == 0 || data[0] != kMarkerPrefix) return true;  // not a JPEG to stb
  std::size_t at = 0;
  while (at + 1 < size) {
    const unsigned char marker = data[at + 1];
    if (data[at] != kMarkerPrefix || marker == kMarkerPrefix) {
      ++at;
      continue;
    }
    if (StandsAlone(marker)) {
      at += 2;
      continue;
    }
    if (marker == kEndOfImage) return true;
    if (marker == kDefineHuffmanTables && !HuffmanTablesFit(data, size, at + 2)) return false;
    if (at + 3 >= size) return true;
    at += 2 + (static_cast<std::size_t>(data[at + 2]) << 8 | data[at + 3]);
  }
  return true;
}

// stb's look at a picture's size and channels, for files stb may safely be given at all: every
// call into stb goes through here first.
bool Inspect(const unsigned char* data, std::size_t size, int* width, int* height, int* channels) {
  if (size == 0 || size > static_cast<std::size_t>(INT32_MAX)) return false;
  if (!JpegTablesFit(data, size)) return false;
  return stbi_info_from_memory(data, static_cast<int>(size), width, height, channels) != 0;
}

// Decodes with stb into RGBA, then lays the picture out as BGR plus what the layout keeps.
bool Decode(const unsigned char* data, std::size_t size, const Layout& layout, Picture* out) {
  out->Clear();
  int width = 0, height = 0, channels = 0;
  if (!Inspect(data, size, &width, &height, &channels)) return false;
  const int length = static_cast<int>(size);
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
    return false;
  }
  stbi_uc* rgba = stbi_load_from_memory(data, length, &width, &height, &channels, kRgba);
  if (rgba == nullptr) return false;
  out->Allocate(width, height);
  const bool alpha = layout.transparency == Transparency::kAlpha;
  if (alpha) out->alpha.resize(static_cast<std::size_t>(width) * height);
  out->hasKey = layout.transparency == Transparency::kKey;
  out->key = layout.key;
  const stbi_uc* src = rgba;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* dst = out->pixels.data() + static_cast<std::size_t>(y) * out->stride;
    for (int x = 0; x < width; ++x, src += kRgba, dst += 3) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
      if (alpha) out->alpha[static_cast<std::size_t>(y) * width + x] = src[3];
    }
  }
  stbi_image_free(rgba);
  return true;
}

// Anything other than PNG keeps an alpha plane exactly when it has an alpha channel.
Layout LayoutOf(const unsigned char* data, std::size_t size) {
  if (LooksLikePng(data, size)) return ChooseLayout(ReadPngHeader(data, size));
  int width = 0, height = 0, channels = 0;
  const bool known = Inspect(data, size, &width, &height, &channels);
  if (known && (channels == 2 || channels == 4)) return {Transparency::kAlpha, 0};
  return {};
}

bool DecodeHinted(const std::vector<unsigned char>& bytes, ImageHint hint, Picture* out) {
  const unsigned char* data = bytes.data();
  const std::size_t n = bytes.size();
  switch (hint) {
    case ImageHint::kJpeg:
      return LooksLikeJpeg(data, n) && Decode(data, n, {}, out);
    case ImageHint::kTga:
      // TGA has no signature: only a file named so is tried as one, and never PNG or JPEG data.
      return !LooksLikePng(data, n) && !LooksLikeJpeg(data, n) &&
             Decode(data, n, LayoutOf(data, n), out);
    case ImageHint::kPng:
    case ImageHint::kNone:
      return false;
  }
  return false;
}

}  // namespace

// PNG content goes to the platform's PNG reader whatever the name says; JPEG and TGA to stb,
// first as the name's format, then JPEG by its signature.
bool DecodePictureBytes(const std::vector<unsigned char>& bytes, ImageHint hint, Picture* out) {
  out->Clear();
  if (bytes.empty()) return false;
  if (LooksLikePng(bytes.data(), bytes.size())) {
    return DecodePngDirect(bytes.data(), bytes.size(), out);
  }
  if (DecodeHinted(bytes, hint, out)) return true;
  out->Clear();
  if (!LooksLikeJpeg(bytes.data(), bytes.size())) return false;
  const bool ok = Decode(bytes.data(), bytes.size(), {}, out);
  if (!ok) out->Clear();
  return ok;
}

bool PictureDecodesLater(const std::vector<unsigned char>& bytes, ImageHint, int* width,
                         int* height) {
  return LooksLikePng(bytes.data(), bytes.size()) &&
         PngDecodesLater(bytes.data(), bytes.size(), width, height);
}

bool DecodePngWithStb(const unsigned char* data, std::size_t size, Picture* out) {
  out->Clear();
  return LooksLikePng(data, size) && Decode(data, size, LayoutOf(data, size), out);
}

bool DecodeWithGeneralDecoder(const unsigned char* data, std::size_t size, Picture* out) {
  out->Clear();
  return data != nullptr && Decode(data, size, LayoutOf(data, size), out);
}

}  // namespace tessaril::platform
