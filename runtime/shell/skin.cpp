// The stored device pictures and window shapes: decoding and checking them.
#include "shell/skin.h"

#include "core/device_geometry.h"
#include "shell/skin_data.h"

namespace tessaril {
namespace {

// Turns the picture and window outline stored for one orientation into a decoded picture and a
// list of rectangles. LoadSkin picks the stored entry, has its PNG decoded and measures the result
// against the device geometry. DecodeRegionData reads the outline and lets HeaderValid accept the
// header before it touches any rectangle. Nothing is kept between calls, since results go straight
// into the caller's objects.
constexpr std::size_t kRegionHeaderSize = 32;
constexpr std::size_t kRegionRectSize = 16;
constexpr std::int32_t kRegionKindRectangles = 1;
// Offsets of the header fields.
constexpr std::size_t kFieldHeaderSize = 0;
constexpr std::size_t kFieldKind = 4;
constexpr std::size_t kFieldCount = 8;
constexpr std::size_t kFieldDataSize = 12;

std::int32_t ReadInt(const std::uint8_t* p) {
  // Joining single bytes works at any alignment and on any host byte order; widening to unsigned
  // first keeps the top byte's shift out of the sign bit.
  const std::uint32_t v = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                          static_cast<std::uint32_t>(p[2]) << 16 |
                          static_cast<std::uint32_t>(p[3]) << 24;
  return static_cast<std::int32_t>(v);
}

bool HeaderValid(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size < kRegionHeaderSize) return false;
  if (ReadInt(data + kFieldHeaderSize) != static_cast<std::int32_t>(kRegionHeaderSize)) {
    return false;
  }
  if (ReadInt(data + kFieldKind) != kRegionKindRectangles) return false;
  const std::int32_t count = ReadInt(data + kFieldCount);
  if (count < 0) return false;
  const std::size_t bytes = static_cast<std::size_t>(count) * kRegionRectSize;
  if (ReadInt(data + kFieldDataSize) != static_cast<std::int32_t>(bytes)) return false;
  // The subtraction cannot wrap because sizes below 32 were refused above. Two rectangles take 32
  // bytes, so the block needs at least 64; extra bytes at the end are accepted.
  return bytes <= size - kRegionHeaderSize;
}

}  // namespace

bool DecodeRegionData(const std::uint8_t* data, std::size_t size,
                      std::vector<platform::ShapeRect>* rects) {
  rects->clear();
  if (!HeaderValid(data, size)) return false;
  const std::int32_t count = ReadInt(data + kFieldCount);
  rects->reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint8_t* r =
        data + kRegionHeaderSize + static_cast<std::size_t>(i) * kRegionRectSize;
    const platform::ShapeRect rect{ReadInt(r), ReadInt(r + 4), ReadInt(r + 8), ReadInt(r + 12)};
    // One empty or inverted rectangle, such as left 5 and right 5, rejects the whole shape.
    if (rect.left >= rect.right || rect.top >= rect.bottom) {
      rects->clear();
      return false;
    }
    rects->push_back(rect);
  }
  return true;
}

bool LoadSkin(bool landscape, platform::Picture* picture, std::vector<platform::ShapeRect>* shape) {
  const StoredSkin& stored = kStoredSkins[landscape ? kStoredSkinLandscape : kStoredSkinPortrait];
  const DeviceGeometry& g = landscape ? kLandscapeGeometry : kPortraitGeometry;
  picture->Clear();
  // The size is compared only after decoding succeeds; a picture of the wrong size counts as a
  // failure and is cleared below.
  const bool pictureOk = platform::DecodePngMemory(stored.png, stored.pngSize, picture) &&
                         picture->width == g.skinWidth && picture->height == g.skinHeight;
  if (!pictureOk) picture->Clear();
  const bool shapeOk = DecodeRegionData(stored.shape, stored.shapeSize, shape);
  return pictureOk && shapeOk;
}

}  // namespace tessaril
