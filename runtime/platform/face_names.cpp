// Face names: style endings and the fixed alias table of stand-in families.
#include "platform/face_names.h"

#include <array>

namespace tessaril::platform {
namespace {

struct StyleEnding {
  std::string_view suffix;
  bool bold;
  bool italic;
};

// Longest ending first so that "Bold Italic" is not read as "Italic".
constexpr std::array<StyleEnding, 3> kEndings = {{
    {" Bold Italic", true, true},
    {" Bold", true, false},
    {" Italic", false, true},
}};

struct Alias {
  std::string_view family;
  std::string_view installed;
};

// Desktop families and the free families that stand in for them, so that the choice does not
// depend on what else is installed.
constexpr std::array<Alias, 7> kAliases = {{
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Verdana", "DejaVu Sans"},
    {"Trebuchet MS", "DejaVu Sans"},
    {"Georgia", "DejaVu Serif"},
}};

}  // namespace

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

FaceRequest SplitFaceName(const char* faceName) {
  FaceRequest request;
  std::string_view name = faceName != nullptr ? faceName : "";
  for (const StyleEnding& ending : kEndings) {
    if (name.size() > ending.suffix.size() &&
        EqualNoCase(name.substr(name.size() - ending.suffix.size()), ending.suffix)) {
      name.remove_suffix(ending.suffix.size());
      request.bold = ending.bold;
      request.italic = ending.italic;
      break;
    }
  }
  request.family = std::string(name);
  return request;
}

FaceRequest ParseFaceName(const char* faceName) {
  FaceRequest request = SplitFaceName(faceName);
  for (const Alias& alias : kAliases) {
    if (EqualNoCase(request.family, alias.family)) {
      request.family = std::string(alias.installed);
      break;
    }
  }
  return request;
}

}  // namespace tessaril::platform
