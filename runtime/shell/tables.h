// The runtime record: every table of objects that the application makes, owned in one place.
#pragma once

#include "display/images.h"
#include "display/views.h"
#include "input/buttons.h"
#include "input/touch.h"
#include "text/text_tables.h"

namespace tessaril {

struct RuntimeTables {
  ImageTable images;
  ViewTable views;
  TouchTable touches;
  ButtonTable buttons;
  FontTable fonts;
  NativeFontTable nativeFonts;
  TextTable texts;
  TextRecordTable records;
  EditTable edits;
};

// The tables of the running runtime (empty ones before the first start).
RuntimeTables& Tables();
// Every table empty and every count at 1, for a fresh runtime; turned copies of the old
// pictures are forgotten with them.
void ResetTables();

}  // namespace tessaril
