// The document file store: 29 numbered file streams over Documents/ and Assets/.
#include "files/documents.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/runtime.h"
#include "platform/platform.h"
#include "tessaril.h"

namespace tessaril {
namespace {

// Entry 0 is never handed out, so handles run from 1 to kDocumentEntries - 1.
constexpr int kDocumentEntries = 30;

// What was last done on a stream: C streams need a seek between a read and a write.
enum class LastAccess { kNone, kRead, kWrite };

// An existing document opened for reading and writing is not written in place: its first write
// moves the handle to a copy beside it, and the close renames the copy over the original. A
// program stopped while saving thus leaves the old file or the new one, never a mix of both.
struct DocumentEntry {
  std::FILE* stream = nullptr;
  LastAccess last = LastAccess::kNone;
  std::string path;        // the opened document's own path; empty for other kinds of open
  std::string savingPath;  // the copy being written, once the first write came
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

// How an open treats later writes: only an existing document opened for both is replaced whole.
enum class WriteMode { kInPlace, kReplace };

int OpenInEntry(const std::string& path, const char* mode, WriteMode writes) {
  const int handle = LowestFreeEntry();
  if (handle == 0) return 0;
  std::FILE* stream = std::fopen(path.c_str(), mode);
  if (stream == nullptr) return 0;
  if (IsFolder(stream)) {  // opening a folder for reading succeeds here, but it is no file
    std::fclose(stream);
    return 0;
  }
  DocumentEntry entry;
  entry.stream = stream;
  if (writes == WriteMode::kReplace) entry.path = path;
  g_documents[handle] = entry;
  return handle;
}

bool CopyWhole(std::FILE* from, std::FILE* to) {
  if (std::fseek(from, 0, SEEK_SET) != 0) return false;
  std::vector<char> chunk(4096);
  for (;;) {
    const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), from);
    if (got > 0 && std::fwrite(chunk.data(), 1, got, to) != got) return false;
    if (got < chunk.size()) return std::ferror(from) == 0;
  }
}

// Moves the handle from the document to a full copy beside it, at the same position. When no
// copy can be made (a folder that takes no new files, say) the handle keeps writing in place.
void BeginReplacement(DocumentEntry& entry, int handle) {
  const long position = std::ftell(entry.stream);
  if (position < 0) return;
  const std::string saving = entry.path + ".saving" + std::to_string(handle);
  std::FILE* copy = std::fopen(saving.c_str(), "w+b");
  if (copy == nullptr) return;
  platform::CopyPermissions(entry.stream, copy);
  const bool copied = CopyWhole(entry.stream, copy) && std::fseek(copy, position, SEEK_SET) == 0;
  entry.last = LastAccess::kNone;
  if (!copied) {
    std::fclose(copy);
    std::remove(saving.c_str());
    std::fseek(entry.stream, position, SEEK_SET);
    return;
  }
  std::fclose(entry.stream);
  entry.stream = copy;
  entry.savingPath = saving;
}

// Closes the stream; a copy being written is made durable and renamed over its original.
bool CloseEntry(DocumentEntry& entry) {
  if (entry.savingPath.empty()) return std::fclose(entry.stream) == 0;
  bool saved = platform::FlushToDisk(entry.stream);
  saved = std::fclose(entry.stream) == 0 && saved;
  if (saved) saved = platform::ReplaceFileWith(entry.savingPath, entry.path);
  if (!saved) std::remove(entry.savingPath.c_str());
  return saved;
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
    if (entry.stream != nullptr) CloseEntry(entry);
    entry = DocumentEntry();
  }
}

}  // namespace

void ResetDocuments() { CloseEveryEntry(); }
void CloseAllDocuments() { CloseEveryEntry(); }

int OpenDocumentCount() {
  int open = 0;
  for (const DocumentEntry& entry : g_documents) open += entry.stream != nullptr ? 1 : 0;
  return open;
}

}  // namespace tessaril

using namespace tessaril;

int AssetOpen(const char* name) {
  if (name == nullptr) return 0;
  return OpenInEntry(AssetPath(name), "rb", WriteMode::kInPlace);
}

int DocOpen(const char* name) {
  if (name == nullptr) return 0;
  return OpenInEntry(DocumentPath(name), "r+b", WriteMode::kReplace);
}

int DocCreate(const char* name) {
  if (name == nullptr) return 0;
  return OpenInEntry(DocumentPath(name), "w+b", WriteMode::kInPlace);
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
  if (!entry->path.empty() && entry->savingPath.empty()) BeginReplacement(*entry, file);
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
  const bool closed = CloseEntry(*entry);
  *entry = DocumentEntry();  // the entry is free whatever the close reported
  if (HaveBackend()) CurrentBackend().DocumentClosed();
  return closed ? 1 : 0;
}
