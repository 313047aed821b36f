// The image table: loading pictures by name from the asset folder, replacing and querying them.
#include "display/images.h"

#include <cstring>
#include <string>

#include "core/runtime.h"
#include "display/turn_cache.h"
#include "tessaril.h"

namespace tessaril {
namespace {

constexpr unsigned char kBuiltinPng[] = {
#include "display/builtin_image.inc"
};

TableInstance<ImageTable> g_images;
PictureReplaced g_pictureReplaced = nullptr;
ImageTable& Table() { return g_images.Get(); }

bool EndsWith(const char* name, const char* ending) {
  const std::size_t n = std::strlen(name);
  const std::size_t e = std::strlen(ending);
  return n > e && std::memcmp(name + n - e, ending, e) == 0;
}

// The format hint comes from the name's ending, tested case-sensitively in this order.
platform::ImageHint HintFromName(const char* name) {
  if (EndsWith(name, ".jpg")) return platform::ImageHint::kJpeg;
  if (EndsWith(name, ".tga")) return platform::ImageHint::kTga;
  if (EndsWith(name, ".png")) return platform::ImageHint::kPng;
  return platform::ImageHint::kNone;
}

int FindByName(const char* name) {
  for (int i = 1; i < Table().Count(); ++i) {
    if (Table()[i].name == name) return i;
  }
  return 0;
}

bool LoadInto(ImageSlot& slot, const std::string& path, const char* name) {
  slot.picture.Clear();
  ++slot.generation;
  return platform::LoadPictureFile(path, HintFromName(name), &slot.picture);
}

}  // namespace

void PrepareBuiltinImage() {
  ImageSlot& slot = Table()[0];
  slot = ImageSlot();
  platform::DecodePngMemory(kBuiltinPng, sizeof kBuiltinPng, &slot.picture);
  slot.width = slot.picture.width;
  slot.height = slot.picture.height;
}

int ImageCount() { return Table().Count(); }
platform::Picture& ImagePicture(int image) { return Table()[image].picture; }
unsigned ImageGeneration(int image) { return Table()[image].generation; }
unsigned ImageHandedOut(int image) { return Table()[image].handedOut; }

void ResetImageTable() { g_images.Reset(); }

void SetPictureReplacedHook(PictureReplaced hook) { g_pictureReplaced = hook; }

}  // namespace tessaril

using tessaril::Table;

int ImageAdd(const char* name) {
  if (Table().Full("ImageAdd")) return 0;
  if (const int existing = tessaril::FindByName(name)) return existing;
  // The slot keeps its generation from an earlier failed load: views compare it.
  const int image = Table().Take();
  tessaril::ImageSlot& slot = Table()[image];
  const std::string path = tessaril::AssetPath(name);
  if (!tessaril::LoadInto(slot, path, name)) {
    Table().GiveBack();  // the slot is free for the next load
    DebugPrint("ImageAdd - File not found: %s\n", path.c_str());
    return 0;
  }
  slot.width = slot.picture.width;
  slot.height = slot.picture.height;
  slot.name = name;
  return image;
}

int ImageSetImage(int image, const char* name) {
  if (!Table().Holds(image)) {
    DebugPrint("ImageSetImage - Invalid image handle: %d\n", image);
    return 0;
  }
  if (tessaril::FindByName(name) != 0) {
    DebugPrint("ImageSetImage - error image already loaded: %s\n", name);
    return 0;
  }
  tessaril::ImageSlot& slot = Table()[image];
  const std::string path = tessaril::AssetPath(name);
  if (!tessaril::LoadInto(slot, path, name)) {
    DebugPrint("ImageSetImage - File not found: %s\n", path.c_str());
    return 0;
  }
  slot.width = slot.picture.width;
  slot.height = slot.picture.height;
  if (tessaril::g_pictureReplaced != nullptr) tessaril::g_pictureReplaced(image);
  slot.name = name;
  return image;
}

int ImageGetWidth(int image) {
  if (!Table().Exists(image, "ImageGetWidth")) return 0;
  return Table()[image].picture.width;
}

int ImageGetHeight(int image) {
  if (!Table().Exists(image, "ImageGetHeight")) return 0;
  return Table()[image].picture.height;
}

unsigned char* ImageGetBits(int image) {
  if (!Table().Exists(image, "ImageGetBits")) return nullptr;
  tessaril::ImageSlot& slot = Table()[image];
  ++slot.handedOut;
  return slot.picture.pixels.empty() ? nullptr : slot.picture.pixels.data();
}

unsigned char* ImageGetAlpha(int image) {
  if (!Table().Exists(image, "ImageGetAlpha")) return nullptr;
  tessaril::ImageSlot& slot = Table()[image];
  ++slot.handedOut;
  return slot.picture.alpha.empty() ? nullptr : slot.picture.alpha.data();
}
