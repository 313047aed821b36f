// A plain device picture and a rectangular window shape, until the drawn skins are embedded.
#include <cstring>

#include "shell/skin.h"

namespace tessaril {
namespace {
constexpr int kLandscapeWidth = 728;
constexpr int kLandscapeHeight = 383;
constexpr std::uint8_t kCaseGrey = 0x30;
}  // namespace

bool LoadSkin(bool landscape, platform::Picture* picture, std::vector<platform::ShapeRect>* shape) {
  const int w = landscape ? kLandscapeWidth : kLandscapeHeight;
  const int h = landscape ? kLandscapeHeight : kLandscapeWidth;
  picture->Allocate(w, h);
  std::memset(picture->pixels.data(), kCaseGrey, picture->pixels.size());
  shape->assign(1, platform::ShapeRect{0, 0, w, h});
  return true;
}

}  // namespace tessaril
