// libFuzzer target: a picture file of any content, under any of the names ImageAdd tells formats
// by (PNG, JPEG, TGA, and anything named .png), loaded, read and drawn on a fresh runtime.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_folder.h"
#include "support/png_fixture.h"
#include "support/test_app.h"
#include "tessaril.h"
#include "tessaril_host.h"

namespace {

// The first input byte picks the name; the rest is the file.
constexpr const char* kNames[] = {"pic.png", "pic.jpg", "pic.jpeg", "pic.tga", "pic.PNG", "pic"};
constexpr std::size_t kNameCount = sizeof kNames / sizeof kNames[0];

const std::string& Folder() { return fuzzfolder::WorkFolder(); }

void LoadAndDraw(const char* name) {
  LandscapeSet();
  const int image = ImageAdd(name);
  const int width = ImageGetWidth(image);
  const int height = ImageGetHeight(image);
  if (width <= 0 || height <= 0) std::abort();  // image 0 included: the built-in picture
  // Every byte the picture hands out belongs to it.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  if (unsigned char* bits = ImageGetBits(image)) bits[stride * height - 1] ^= 1;
  if (unsigned char* alpha = ImageGetAlpha(image)) {
    alpha[static_cast<std::size_t>(width) * height - 1] ^= 1;
  }
  ViewAdd(image, 0, 0);
  ViewSetRotate(ViewAdd(image, 100, 100), 30);
  ViewSetSize(ViewAdd(image, 10, 200), 50, 20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char* name = kNames[data[0] % kNameCount];
  testapp::WriteBytes(Folder() + "Assets/" + name,
                      std::vector<std::uint8_t>(data + 1, data + size));
  testapp::StartHeadless(Folder(), [name] { LoadAndDraw(name); });
  HostRunFrames(1);
  HostShutdown();
  return 0;
}
