// The runtime record's one instance and its reset.
#include "shell/tables.h"

#include <new>

#include "display/turn_cache.h"

namespace tessaril {
namespace {

// Made on first use and never destroyed at exit: the native fonts in it belong to a font
// library that may be shut down by then.
RuntimeTables* g_tables = nullptr;

}  // namespace

RuntimeTables& Tables() {
  if (g_tables == nullptr) g_tables = new RuntimeTables();
  return *g_tables;
}

void ResetTables() {
  ClearTurnCache();  // its copies name slots that are about to hold other pictures
  RuntimeTables& tables = Tables();
  // Rebuilt in place: the record is several megabytes, too large for a temporary on the stack.
  tables.~RuntimeTables();
  new (&tables) RuntimeTables();
}

}  // namespace tessaril
