// The image table: loading pictures by name from the asset folder, replacing and querying them.
#include "display/images.h"

#include <array>
#include <cstring>
#include <string>

#include "display/turn_cache.h"
#include "display/views.h"
#include "shell/runtime.h"
#include "tessaril.h"

namespace tessaril {
namespace {

constexpr unsigned char kBuiltinPng[] = {
#include "display/builtin_image.inc"
};

struct ImageSlot {
  platform::Picture picture;
  std::string name;
  int width = 0;
  int height = 0;
  unsigned generation = 0;
  // Times the app was handed the pixels or alpha plane to write: turned copies kept from before
  // may differ from the picture since.
  unsigned handedOut = 0;
};

struct ImageTable {
  std::array<ImageSlot, kMaxImages> slots;
  int count = 0;
};

ImageTable& Table() {
  static auto* table = new ImageTable();
  return *table;
}

// The one handle check of the image table's queries.
bool ImageExists(int image, const char* operation) {
  if (image >= 0 && image < Table().count) return true;
  DebugPrint("%s - image does not exist\n", operation);
  return false;
}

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
  for (int i = 1; i < Table().count; ++i) {
    if (Table().slots[i].name == name) return i;
  }
  return 0;
}

bool LoadInto(ImageSlot& slot, const std::string& path, const char* name) {
  slot.picture.Clear();
  ++slot.generation;
  return platform::LoadPictureFile(path, HintFromName(name), &slot.picture);
}

}  // namespace

void ResetImages() {
  ClearTurnCache();  // its copies name slots that are about to hold other pictures
  for (ImageSlot& slot : Table().slots) slot = ImageSlot();
  Table().count = 0;
}

void PrepareBuiltinImage() {
  ImageSlot& slot = Table().slots[0];
  slot = ImageSlot();
  platform::DecodePngMemory(kBuiltinPng, sizeof kBuiltinPng, &slot.picture);
  slot.width = slot.picture.width;
  slot.height = slot.picture.height;
  Table().count = 1;
}

int ImageCount() { return Table().count; }
platform::Picture& ImagePicture(int image) { return Table().slots[image].picture; }
unsigned ImageGeneration(int image) { return Table().slots[image].generation; }
unsigned ImageHandedOut(int image) { return Table().slots[image].handedOut; }

}  // namespace tessaril

using tessaril::Table;

int ImageAdd(const char* name) {
  if (Table().count >= tessaril::kMaxImages) {
    DebugPrint("ImageAdd - Maximum number of images exceeded\n");
    return 0;
  }
  if (const int existing = tessaril::FindByName(name)) return existing;
  const int image = Table().count++;
  tessaril::ImageSlot& slot = Table().slots[image];
  const std::string path = tessaril::AssetPath(name);
  if (!tessaril::LoadInto(slot, path, name)) {
    --Table().count;  // the slot is free for the next load
    DebugPrint("ImageAdd - File not found: %s\n", path.c_str());
    return 0;
  }
  slot.width = slot.picture.width;
  slot.height = slot.picture.height;
  slot.name = name;
  return image;
}

int ImageSetImage(int image, const char* name) {
  if (image < 0 || image >= Table().count) {
    DebugPrint("ImageSetImage - Invalid image handle: %d\n", image);
    return 0;
  }
  if (tessaril::FindByName(name) != 0) {
    DebugPrint("ImageSetImage - error image already loaded: %s\n", name);
    return 0;
  }
  tessaril::ImageSlot& slot = Table().slots[image];
  const std::string path = tessaril::AssetPath(name);
  if (!tessaril::LoadInto(slot, path, name)) {
    DebugPrint("ImageSetImage - File not found: %s\n", path.c_str());
    return 0;
  }
  slot.width = slot.picture.width;
  slot.height = slot.picture.height;
  for (int view = 1; view < tessaril::ViewCount(); ++view) {
    if (tessaril::ViewAt(view).image == image) ViewSetImage(view, image);
  }
  slot.name = name;
  return image;
}

int ImageGetWidth(int image) {
  if (!tessaril::ImageExists(image, "ImageGetWidth")) return 0;
  return Table().slots[image].picture.width;
}

int ImageGetHeight(int image) {
  if (!tessaril::ImageExists(image, "ImageGetHeight")) return 0;
  return Table().slots[image].picture.height;
}

unsigned char* ImageGetBits(int image) {
  if (!tessaril::ImageExists(image, "ImageGetBits")) return nullptr;
  tessaril::ImageSlot& slot = Table().slots[image];
  ++slot.handedOut;
  return slot.picture.pixels.empty() ? nullptr : slot.picture.pixels.data();
}

unsigned char* ImageGetAlpha(int image) {
  if (!tessaril::ImageExists(image, "ImageGetAlpha")) return nullptr;
  tessaril::ImageSlot& slot = Table().slots[image];
  ++slot.handedOut;
  return slot.picture.alpha.empty() ? nullptr : slot.picture.alpha.data();
}
