// Picture decoding into BGR: PNG by our own libpng reader, everything else through SDL2_image
// (libjpeg-turbo, its own TGA reader).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace tessaril::platform {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The first bytes of a file decide whether a format hint can be honoured; decoders are handed
// only files that look like their format, so that no decoder sees foreign data.
bool LooksLikePng(const unsigned char* head, std::size_t n) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return n >= 8 && std::memcmp(head, kSignature, 8) == 0;
}

bool LooksLikeJpeg(const unsigned char* head, std::size_t n) {
  return n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

SDL_Surface* DecodeHinted(SDL_RWops* rw, ImageHint hint, const unsigned char* head, std::size_t n) {
  switch (hint) {
    case ImageHint::kJpeg:
      return LooksLikeJpeg(head, n) ? IMG_LoadJPG_RW(rw) : nullptr;
    case ImageHint::kPng:
      return LooksLikePng(head, n) ? IMG_LoadPNG_RW(rw) : nullptr;
    case ImageHint::kTga:
      return IMG_LoadTGA_RW(rw);
    case ImageHint::kNone:
      return nullptr;
  }
  return nullptr;
}

// Converts any SDL surface into our picture: BGR rows, plus alpha when the surface has an
// alpha channel, or the transparent colour when it has a colour key.
bool FromSurface(SDL_Surface* surface, Picture* out) {
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0) return false;
  if (surface->w > kMaxPictureSide || surface->h > kMaxPictureSide) return false;
  Uint32 keyValue = 0;
  const bool keyed = SDL_GetColorKey(surface, &keyValue) == 0;
  SDL_Color keyColour{0, 0, 0, 0};
  if (keyed) SDL_GetRGB(keyValue, surface->format, &keyColour.r, &keyColour.g, &keyColour.b);
  const bool hasAlpha = SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && !keyed;
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
  if (!rgba) return false;
  out->Allocate(surface->w, surface->h);
  if (hasAlpha) out->alpha.resize(static_cast<std::size_t>(surface->w) * surface->h);
  if (keyed) {
    out->hasKey = true;
    out->key = (static_cast<std::uint32_t>(keyColour.r) << 16) |
               (static_cast<std::uint32_t>(keyColour.g) << 8) | keyColour.b;
  }
  for (int y = 0; y < surface->h; ++y) {
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    std::uint8_t* dst = out->pixels.data() + static_cast<std::size_t>(y) * out->stride;
    for (int x = 0; x < surface->w; ++x, src += 4, dst += 3) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
      if (hasAlpha) out->alpha[static_cast<std::size_t>(y) * surface->w + x] = src[3];
    }
  }
  // A colour key converted to RGBA32 comes back as alpha 0 in the key's pixels: restore the
  // key colour so that drawing can match it.
  if (keyed) {
    for (int y = 0; y < surface->h; ++y) {
      const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
      std::uint8_t* dst = out->pixels.data() + static_cast<std::size_t>(y) * out->stride;
      for (int x = 0; x < surface->w; ++x, src += 4, dst += 3) {
        if (src[3] != 0) continue;
        dst[0] = keyColour.b;
        dst[1] = keyColour.g;
        dst[2] = keyColour.r;
      }
    }
  }
  return true;
}

}  // namespace

bool DecodePictureBytes(const std::vector<unsigned char>& bytes, ImageHint hint, Picture* out) {
  if (bytes.empty()) return false;
  // PNG content goes to the PNG reader, unless the name asks for TGA, which has no signature
  // to rule it out and so is tried first.
  const bool png = LooksLikePng(bytes.data(), bytes.size());
  if (png && hint != ImageHint::kTga) return DecodePngDirect(bytes.data(), bytes.size(), out);
  SDL_Surface* surface = nullptr;
  if (hint != ImageHint::kNone) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    surface = DecodeHinted(rw, hint, bytes.data(), bytes.size());
    SDL_RWclose(rw);
  }
  if (surface == nullptr) {
    // Recognition by content: only formats whose signature matches are tried.
    if (png) return DecodePngDirect(bytes.data(), bytes.size(), out);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    surface = LooksLikeJpeg(bytes.data(), bytes.size()) ? IMG_LoadJPG_RW(rw) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
  }
  SurfacePtr owned(surface, SDL_FreeSurface);
  const bool ok = FromSurface(surface, out);
  if (!ok) out->Clear();
  return ok;
}

bool DecodeWithGeneralDecoder(const unsigned char* data, std::size_t size, Picture* out) {
  out->Clear();
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  SurfacePtr surface(IMG_Load_RW(rw, 1), SDL_FreeSurface);
  const bool ok = FromSurface(surface.get(), out);
  if (!ok) out->Clear();
  return ok;
}

}  // namespace tessaril::platform
