// Face names as apps give them ("Verdana Bold"): the style ending and the family that stands in
// for a desktop family, the same on every backend.
#pragma once

#include <string>
#include <string_view>

namespace tessaril::platform {

// What a face name asks for: a family, already mapped through the alias table of free families
// that stand in for desktop ones (Arial is Liberation Sans), and a style.
struct FaceRequest {
  std::string family;
  bool bold = false;
  bool italic = false;
};

// Splits an optional " Bold", " Italic" or " Bold Italic" ending (any case) off the name and keeps
// the family as given.
FaceRequest SplitFaceName(const char* faceName);

// Splits an optional " Bold", " Italic" or " Bold Italic" ending (any case) off the name and maps
// the family through the alias table.
FaceRequest ParseFaceName(const char* faceName);

// ASCII comparison without regard to case.
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace tessaril::platform
