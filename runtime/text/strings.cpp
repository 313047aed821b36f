// Bounded string helpers: every runtime string lives in a 100-byte buffer; longer ones are cut.
#include <cctype>

#include "tessaril.h"

namespace {

// Copies at most kStringBufferBytes bytes from `source` to `destination + start`, stopping after
// the terminator, and optionally lower-cases each byte. Returns true if the limit was reached.
bool CopyBounded(char* destination, int start, const char* source, bool lower) {
  for (int i = 0; start + i < kStringBufferBytes; ++i) {
    char c = source[i];
    if (lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    destination[start + i] = c;
    if (c == '\0') return false;
  }
  destination[kStringBufferBytes - 1] = '\0';
  return true;
}

int BoundedLength(const char* text) {
  int n = 0;
  while (n < kStringBufferBytes && text[n] != '\0') ++n;
  return n;
}

}  // namespace

void StrCopy(char* destination, const char* source) {
  if (CopyBounded(destination, 0, source, false)) {
    DebugPrint("StrCopy - string len greater than 100, chopped: %s\n", destination);
  }
}

void StrCopyLower(char* destination, const char* source) {
  if (CopyBounded(destination, 0, source, true)) {
    DebugPrint("StrCopyLower - string len greater than 100, chopped: %s\n", destination);
  }
}

int StrLength(const char* text) {
  const int n = BoundedLength(text);
  if (n >= kStringBufferBytes) DebugPrint("StrLength - string len greater than 100\n");
  return n;
}

void StrAppend(char* destination, const char* source) {
  const int end = BoundedLength(destination);
  if (end >= kStringBufferBytes || CopyBounded(destination, end, source, false)) {
    destination[kStringBufferBytes - 1] = '\0';
    DebugPrint("StrAppend - string len greater than 100, chopped: %s\n", destination);
  }
}

void StrAppend(char* destination, const char* first, const char* second) {
  const bool cut = CopyBounded(destination, 0, first, false) ||
                   CopyBounded(destination, BoundedLength(destination), second, false);
  if (cut) DebugPrint("StrAppend - string len greater than 100, chopped: %s\n", destination);
}
