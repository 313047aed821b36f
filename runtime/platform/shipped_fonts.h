// The font files a program ships with (Liberation and DejaVu), by face name: where a platform
// has no font matching of its own that leads to them (the browser, Windows), a face name resolves
// through this table, after the alias table of face_names.h.
#pragma once

#include <string>

#include "platform/platform.h"

namespace tessaril::platform {

// The shipped file (its bare name, "LiberationSans-Bold.ttf") a face name leads to, with its
// family and style; `standIn` when the family asked for is not one of the shipped ones.
FontFile ResolveShippedFont(const char* faceName);
// The last-resort family's file of the same style as `file`: taken when `file` cannot be loaded.
std::string LastResortShippedFile(const FontFile& file);

}  // namespace tessaril::platform
