// Built-in LeakSanitizer settings of a sanitized program: the system libraries whose lifelong
// allocations (font caches, the X connection's tables, driver lists) are not its leaks, so that
// it runs clean without LSAN_OPTIONS, also by hand. LSAN_OPTIONS still overrides them.
// Include in exactly one file of each program; it defines the functions LeakSanitizer asks for.
#pragma once

#ifdef TESSARIL_LEAK_SUPPRESSIONS
extern "C" const char* __lsan_default_suppressions() {
  return
#include "leak_suppressions.inc"
      ;
}
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
