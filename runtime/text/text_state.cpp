// Reset of the whole text subsystem for a fresh runtime.
#include "text/text_state.h"

#include "text/text_internal.h"

namespace tessaril {

void ResetText() {
  ResetEdits();
  ResetTextObjects();
  ResetTextRecords();
  ResetFonts();
}

}  // namespace tessaril
