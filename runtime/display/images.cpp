// The image table: loading pictures by name from the asset folder, replacing and querying them.
#include "display/images.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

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

// Reads the file into the slot: decoded at once, or kept to decode when first needed where the
// platform can vouch for it without decoding (the slot's size is then the file's).
bool LoadInto(ImageSlot& slot, const std::string& path, const char* name) {
  slot.picture.Clear();
  slot.waiting.clear();
  ++slot.generation;
  slot.hint = HintFromName(name);
  std::vector<std::uint8_t> bytes;
  if (!platform::ReadPictureFile(path, &bytes)) return false;
  int width = 0, height = 0;
  if (platform::PictureDecodesLater(bytes, slot.hint, &width, &height)) {
    slot.waiting = std::move(bytes);
    slot.width = width;
    slot.height = height;
    return true;
  }
  if (!platform::DecodePictureBytes(bytes, slot.hint, &slot.picture)) return false;
  slot.width = slot.picture.width;
  slot.height = slot.picture.height;
  return true;
}

// The promise of PictureDecodesLater makes this decoding succeed; were it ever to fail, the
// picture would stay empty, as after a failed replacement.
void DecodeWaiting(ImageSlot& slot) {
  if (slot.waiting.empty()) return;
  platform::DecodePictureBytes(slot.waiting, slot.hint, &slot.picture);
  std::vector<std::uint8_t>().swap(slot.waiting);
}

// Where the search for a waiting picture goes on from: pictures wait in the order they came.
int g_nextWaiting = 1;

}  // namespace

void PrepareBuiltinImage() {
  ImageSlot& slot = Table()[0];
  slot = ImageSlot();
  platform::DecodePngMemory(kBuiltinPng, sizeof kBuiltinPng, &slot.picture);
  slot.width = slot.picture.width;
  slot.height = slot.picture.height;
}

int ImageCount() { return Table().Count(); }

platform::Picture& ImagePicture(int image) {
  ImageSlot& slot = Table()[image];
  DecodeWaiting(slot);
  return slot.picture;
}

int ImagePictureWidth(int image) {
  const ImageSlot& slot = Table()[image];
  return slot.waiting.empty() ? slot.picture.width : slot.width;
}

int ImagePictureHeight(int image) {
  const ImageSlot& slot = Table()[image];
  return slot.waiting.empty() ? slot.picture.height : slot.height;
}

bool DecodeOneWaitingPicture() {
  for (; g_nextWaiting < Table().Count(); ++g_nextWaiting) {
    ImageSlot& slot = Table()[g_nextWaiting];
    if (slot.waiting.empty()) continue;
    DecodeWaiting(slot);
    return true;
  }
  return false;
}
unsigned ImageGeneration(int image) { return Table()[image].generation; }
unsigned ImageHandedOut(int image) { return Table()[image].handedOut; }

void ResetImageTable() {
  g_images.Reset();
  g_nextWaiting = 1;
}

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
  slot.name = name;
  if (image < tessaril::g_nextWaiting) tessaril::g_nextWaiting = image;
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
  if (image < tessaril::g_nextWaiting) tessaril::g_nextWaiting = image;
  if (tessaril::g_pictureReplaced != nullptr) tessaril::g_pictureReplaced(image);
  slot.name = name;
  return image;
}

int ImageGetWidth(int image) {
  if (!Table().Exists(image, "ImageGetWidth")) return 0;
  return tessaril::ImagePictureWidth(image);
}

int ImageGetHeight(int image) {
  if (!Table().Exists(image, "ImageGetHeight")) return 0;
  return tessaril::ImagePictureHeight(image);
}

unsigned char* ImageGetBits(int image) {
  if (!Table().Exists(image, "ImageGetBits")) return nullptr;
  tessaril::platform::Picture& picture = tessaril::ImagePicture(image);
  ++Table()[image].handedOut;
  return picture.pixels.empty() ? nullptr : picture.pixels.data();
}

unsigned char* ImageGetAlpha(int image) {
  if (!Table().Exists(image, "ImageGetAlpha")) return nullptr;
  tessaril::platform::Picture& picture = tessaril::ImagePicture(image);
  ++Table()[image].handedOut;
  return picture.alpha.empty() ? nullptr : picture.alpha.data();
}
