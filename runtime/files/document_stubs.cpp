// Placeholders for the document file store until it is built.
#include "files/documents.h"
#include "tessaril.h"

namespace tessaril {
void ResetDocuments() {}
void CloseAllDocuments() {}
}  // namespace tessaril

int AssetOpen(const char*) { return 0; }
int DocOpen(const char*) { return 0; }
int DocCreate(const char*) { return 0; }
int DocRead(int, void*, int) { return 0; }
int DocWrite(int, const void*, int) { return 0; }
int DocSeek(int, int) { return 0; }
int DocClose(int) { return 0; }
