// PNG decoding straight into our picture layout with libpng: BGR rows, an alpha plane when the
// file has partial transparency, a transparent colour when it names exactly one (a truecolour
// transparency chunk, or a palette with one fully transparent entry).
//
// Nearly every picture is a PNG, and start-up loads hundreds of them: going through a general
// surface and a format conversion costs as much again as the decoding itself. The outcome is the
// same as the general decoder's for every kind of PNG (tests hold the two against each other).
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/platform.h"

namespace tessaril::platform {
namespace {

constexpr int kBgrBytes = 3;
constexpr int kBgraBytes = 4;
constexpr png_byte kOpaque = 255;

struct MemoryInput {
  const unsigned char* data;
  std::size_t size;
  std::size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
  if (length > input->size - input->at) png_error(png, "truncated");
  std::memcpy(out, input->data + input->at, length);
  input->at += length;
}

void OnError(png_structp png, png_const_charp /*message*/) { std::longjmp(png_jmpbuf(png), 1); }
void OnWarning(png_structp, png_const_charp) {}

// How the file's transparency is kept: none, one transparent colour, or an alpha plane.
enum class Transparency { kNone, kKey, kAlpha };

struct Layout {
  Transparency transparency = Transparency::kNone;
  std::uint32_t key = 0;  // 0xRRGGBB
};

// A palette whose transparency table marks exactly one entry fully transparent and leaves the
// rest opaque becomes a transparent colour; any other table needs an alpha plane.
Layout PaletteLayout(png_structp png, png_infop info) {
  png_bytep trans = nullptr;
  int transCount = 0;
  png_get_tRNS(png, info, &trans, &transCount, nullptr);
  int transparent = -1;
  for (int i = 0; i < transCount; ++i) {
    if (trans[i] == kOpaque) continue;
    if (trans[i] != 0 || transparent >= 0) return {Transparency::kAlpha, 0};
    transparent = i;
  }
  if (transparent < 0) return {};
  png_colorp palette = nullptr;
  int paletteCount = 0;
  png_get_PLTE(png, info, &palette, &paletteCount);
  if (transparent >= paletteCount) return {};
  const png_color& c = palette[transparent];
  return {Transparency::kKey, static_cast<std::uint32_t>(c.red << 16 | c.green << 8 | c.blue)};
}

// A grey or truecolour file with a transparency chunk names one transparent colour.
Layout ColourKeyLayout(png_structp png, png_infop info, int colourType, int bitDepth) {
  png_color_16p colour = nullptr;
  png_get_tRNS(png, info, nullptr, nullptr, &colour);
  if (colour == nullptr) return {};
  auto eight = [bitDepth](png_uint_16 v) -> std::uint32_t {
    if (bitDepth == 16) return v >> 8;
    if (bitDepth < 8) return (v * 255u) / ((1u << bitDepth) - 1u);
    return v;
  };
  if (colourType == PNG_COLOR_TYPE_GRAY) {
    const std::uint32_t g = eight(colour->gray);
    return {Transparency::kKey, g << 16 | g << 8 | g};
  }
  return {Transparency::kKey,
          eight(colour->red) << 16 | eight(colour->green) << 8 | eight(colour->blue)};
}

Layout ChooseLayout(png_structp png, png_infop info) {
  const int colourType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  if (colourType & PNG_COLOR_MASK_ALPHA) return {Transparency::kAlpha, 0};
  if (!png_get_valid(png, info, PNG_INFO_tRNS)) return {};
  if (colourType == PNG_COLOR_TYPE_PALETTE) return PaletteLayout(png, info);
  return ColourKeyLayout(png, info, colourType, bitDepth);
}

// Asks libpng for 8-bit BGR or BGRA rows whatever the file holds.
void SetTransforms(png_structp png, png_infop info, const Layout& layout) {
  const int colourType = png_get_color_type(png, info);
  if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_expand_gray_1_2_4_to_8(png);
    png_set_gray_to_rgb(png);
  }
  if (layout.transparency == Transparency::kAlpha) {
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  } else {
    // An expanded palette with a transparency table comes with alpha; a transparent colour
    // needs none.
    png_set_strip_alpha(png);
  }
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
}

// Rows go straight into the picture when there is no alpha; with alpha, into `scratch` first.
bool ReadRows(png_structp png, png_infop info, Picture* out, std::vector<png_byte>* scratch,
              std::vector<png_bytep>* rows) {
  const bool alpha = out->HasAlpha();
  const std::size_t width = static_cast<std::size_t>(out->width);
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  if (rowBytes != width * (alpha ? kBgraBytes : kBgrBytes)) return false;
  if (alpha) scratch->resize(rowBytes * static_cast<std::size_t>(out->height));
  for (int y = 0; y < out->height; ++y) {
    (*rows)[static_cast<std::size_t>(y)] =
        alpha ? scratch->data() + rowBytes * static_cast<std::size_t>(y)
              : out->pixels.data() + static_cast<std::size_t>(out->stride) * y;
  }
  png_read_image(png, rows->data());
  png_read_end(png, nullptr);
  return true;
}

void SplitAlpha(const std::vector<png_byte>& bgra, Picture* out) {
  const png_byte* src = bgra.data();
  std::uint8_t* alpha = out->alpha.data();
  for (int y = 0; y < out->height; ++y) {
    std::uint8_t* dst = out->pixels.data() + static_cast<std::size_t>(out->stride) * y;
    for (int x = 0; x < out->width; ++x, src += kBgraBytes, dst += kBgrBytes) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      *alpha++ = src[3];
    }
  }
}

// The part that libpng may leave by a long jump: it holds no object with a destructor, and
// everything it sizes belongs to the caller.
bool DecodeWithJump(png_structp png, png_infop info, MemoryInput* input, Picture* out,
                    std::vector<png_byte>* scratch, std::vector<png_bytep>* rows) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_read_fn(png, input, ReadFromMemory);
#ifdef PNG_IGNORE_ADLER32
  // The stream's checksum guards against damage that the length checks and the chunk CRCs
  // already catch; skipping it saves a pass over every decompressed byte.
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
    return false;
  }
  const Layout layout = ChooseLayout(png, info);
  SetTransforms(png, info, layout);
  out->Allocate(static_cast<int>(width), static_cast<int>(height));
  if (layout.transparency == Transparency::kAlpha) {
    out->alpha.resize(static_cast<std::size_t>(width) * height);
  }
  out->hasKey = layout.transparency == Transparency::kKey;
  out->key = layout.key;
  rows->resize(height);
  if (!ReadRows(png, info, out, scratch, rows)) return false;
  if (out->HasAlpha()) SplitAlpha(*scratch, out);
  return true;
}

}  // namespace

// libpng checks what a look short of decoding cannot (every checksum): decode to know.
bool PngDecodesLater(const unsigned char*, std::size_t, int*, int*) { return false; }

bool DecodePngDirect(const unsigned char* data, std::size_t size, Picture* out) {
  out->Clear();
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  MemoryInput input{data, size, 0};
  std::vector<png_byte> scratch;
  std::vector<png_bytep> rows;
  const bool ok = info != nullptr && DecodeWithJump(png, info, &input, out, &scratch, &rows);
  png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  if (!ok) out->Clear();
  return ok;
}

}  // namespace tessaril::platform
