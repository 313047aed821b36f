// The document file store: 29 numbered file streams over Documents/ and Assets/.
#include "files/documents.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "shell/runtime.h"
#include "tessaril.h"

namespace tessaril {
namespace {

// Entry 0 is never handed out, so handles run from 1 to kDocumentEntries - 1.
constexpr int kDocumentEntries = 30;

// What was last done on a stream: C streams need a seek between a read and a write.
enum class LastAccess { kNone, kRead, kWrite };

struct DocumentEntry {
  std::FILE* stream = nullptr;
  LastAccess last = LastAccess::kNone;
};

DocumentEntry g_documents[kDocumentEntries];

int LowestFreeEntry() {
  for (int handle = 1; handle < kDocumentEntries; ++handle) {
    if (g_documents[handle].stream == nullptr) return handle;
  }
  return 0;
}

// The one handle check of the store. It writes nothing: the store reports no failures.
DocumentEntry* OpenEntry(int handle) {
  if (handle < 1 || handle >= kDocumentEntries) return nullptr;
  DocumentEntry& entry = g_documents[handle];
  return entry.stream != nullptr ? &entry : nullptr;
}

bool IsFolder(std::FILE* stream) {
  struct stat info;
  return fstat(fileno(stream), &info) == 0 && S_ISDIR(info.st_mode);
}

int OpenInEntry(const std::string& path, const char* mode) {
  const int handle = LowestFreeEntry();
  if (handle == 0) return 0;
  std::FILE* stream = std::fopen(path.c_str(), mode);
  if (stream == nullptr) return 0;
  if (IsFolder(stream)) {  // opening a folder for reading succeeds here, but it is no file
    std::fclose(stream);
    return 0;
  }
  g_documents[handle] = DocumentEntry{stream, LastAccess::kNone};
  return handle;
}

// Switching between reading and writing on one stream needs a positioning call in between;
// doing it here lets callers mix the two freely.
void PrepareAccess(DocumentEntry& entry, LastAccess next) {
  if (entry.last != LastAccess::kNone && entry.last != next) {
    std::fseek(entry.stream, 0, SEEK_CUR);
  }
  entry.last = next;
}

void CloseEveryEntry() {
  for (DocumentEntry& entry : g_documents) {
    if (entry.stream != nullptr) std::fclose(entry.stream);
    entry = DocumentEntry();
  }
}

}  // namespace

void ResetDocuments() { CloseEveryEntry(); }
void CloseAllDocuments() { CloseEveryEntry(); }

}  // namespace tessaril

using namespace tessaril;

int AssetOpen(const char* name) {
  if (name == nullptr) return 0;
  return OpenInEntry(AssetPath(name), "rb");
}

int DocOpen(const char* name) {
  if (name == nullptr) return 0;
  return OpenInEntry(DocumentPath(name), "r+b");
}

int DocCreate(const char* name) {
  if (name == nullptr) return 0;
  return OpenInEntry(DocumentPath(name), "w+b");
}

int DocRead(int file, void* buffer, int count) {
  DocumentEntry* entry = OpenEntry(file);
  if (entry == nullptr || buffer == nullptr || count <= 0) return 0;
  PrepareAccess(*entry, LastAccess::kRead);
  return static_cast<int>(std::fread(buffer, 1, static_cast<std::size_t>(count), entry->stream));
}

int DocWrite(int file, const void* buffer, int count) {
  DocumentEntry* entry = OpenEntry(file);
  if (entry == nullptr || buffer == nullptr || count <= 0) return 0;
  PrepareAccess(*entry, LastAccess::kWrite);
  return static_cast<int>(std::fwrite(buffer, 1, static_cast<std::size_t>(count), entry->stream));
}

int DocSeek(int file, int offset) {
  DocumentEntry* entry = OpenEntry(file);
  if (entry == nullptr || offset < 0) return 0;
  entry->last = LastAccess::kNone;
  return std::fseek(entry->stream, offset, SEEK_SET) == 0 ? 1 : 0;
}

int DocClose(int file) {
  DocumentEntry* entry = OpenEntry(file);
  if (entry == nullptr) return 0;
  const bool closed = std::fclose(entry->stream) == 0;
  *entry = DocumentEntry();  // the entry is free whatever the close reported
  return closed ? 1 : 0;
}
