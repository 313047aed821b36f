// The shipped font files by family and style: the same files the desktop's alias table and font
// matching lead to on Linux.
#include "platform/shipped_fonts.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/face_names.h"

namespace tessaril::platform {
namespace {

struct Alias {
  std::string_view family;
  std::string_view installed;
};

// Families the desktop's font matching puts in for a few more names; the result counts as a
// stand-in there, since its family differs from the one asked for.
constexpr std::array<Alias, 2> kMatchedFamilies = {{
    {"Times", "Liberation Serif"},
    {"Courier", "Liberation Mono"},
}};

// The families shipped with the site, by their files' names and their style names: regular,
// bold, italic, bold italic.
struct Family {
  std::string_view name;
  std::array<std::string_view, 4> files;
  std::array<std::string_view, 4> styles;
};

constexpr std::array<std::string_view, 4> kPlainStyles = {"Regular", "Bold", "Italic",
                                                          "Bold Italic"};
constexpr std::array<Family, 5> kFamilies = {{
    {"Liberation Sans",
     {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
      "LiberationSans-BoldItalic.ttf"},
     kPlainStyles},
    {"Liberation Serif",
     {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
      "LiberationSerif-BoldItalic.ttf"},
     kPlainStyles},
    {"Liberation Mono",
     {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
      "LiberationMono-BoldItalic.ttf"},
     kPlainStyles},
    {"DejaVu Sans",
     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
      "DejaVuSans-BoldOblique.ttf"},
     {"Book", "Bold", "Oblique", "Bold Oblique"}},
    {"DejaVu Serif",
     {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf",
      "DejaVuSerif-BoldItalic.ttf"},
     {"Book", "Bold", "Italic", "Bold Italic"}},
}};
// The family taken for a face that is none of the above, as the nearest installed family.
constexpr std::size_t kLastResortFamily = 3;

}  // namespace

FontFile ResolveShippedFont(const char* faceName) {
  const FaceRequest request = ParseFaceName(faceName);
  std::string_view name = request.family;
  const int style = (request.bold ? 1 : 0) + (request.italic ? 2 : 0);
  bool matched = false;
  for (const Alias& alias : kMatchedFamilies) {
    if (EqualNoCase(name, alias.family)) {
      name = alias.installed;
      matched = true;
      break;
    }
  }
  std::size_t family = kLastResortFamily;
  bool found = false;
  for (std::size_t i = 0; i < kFamilies.size() && !found; ++i) {
    if (EqualNoCase(name, kFamilies[i].name)) family = i, found = true;
  }
  const auto which = static_cast<std::size_t>(style);
  FontFile file;
  file.path = std::string(kFamilies[family].files[which]);
  file.family = std::string(kFamilies[family].name);
  file.style = std::string(kFamilies[family].styles[which]);
  file.standIn = !found || matched;
  return file;
}

namespace {

// Which of its family's four styles a resolved file is.
std::size_t StyleIndex(const FontFile& file) {
  for (const Family& family : kFamilies) {
    const auto at = std::find(family.files.begin(), family.files.end(), file.path);
    if (at != family.files.end()) return static_cast<std::size_t>(at - family.files.begin());
  }
  return 0;
}

}  // namespace

std::string LastResortShippedFile(const FontFile& file) {
  return std::string(kFamilies[kLastResortFamily].files[StyleIndex(file)]);
}

}  // namespace tessaril::platform
