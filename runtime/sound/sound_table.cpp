// The sound table: one handle space for effects and music, filled at load time, never freed.
#include "sound/sound_table.h"

#include <cstring>
#include <new>

#include "core/handle_table.h"
#include "core/runtime.h"

namespace tessaril {
namespace {

constexpr const char* kLoadErrorCaption = "SoundAdd Error";
constexpr const char* kLoadErrorText = "File not found: ";

// The sound table writes no diagnostics of its own: its messages are the loaders' boxes.
struct SoundTable : HandleTable<SoundEntry, kMaxSounds> {
  SoundTable() : HandleTable({"sound", "sounds", 1}) {}
};

SoundTable& Table() {
  static SoundTable table;
  return table;
}

int FindByName(const char* name) {
  SoundTable& table = Table();
  for (int handle = 1; handle < table.Count(); ++handle) {
    if (table[handle].name == name) return handle;
  }
  return 0;
}

}  // namespace

void ResetSoundTable() {
  // In place: a fresh table on the stack would be as large as the table.
  SoundTable& table = Table();
  table.~SoundTable();
  new (&table) SoundTable();
}

bool SoundHandleValid(int handle) { return Table().Holds(handle); }
int SoundCount() { return Table().Count(); }

SoundEntry& SoundAt(int handle) { return Table()[handle]; }

int AddSound(const char* name, const std::string& messagePath, const SoundLoader& load) {
  SoundTable& table = Table();
  if (table.Filled()) return 0;  // the capacity test comes before the name check
  if (name == nullptr) name = "";
  if (const int loaded = FindByName(name)) return loaded;
  const int handle = table.Take();
  std::vector<std::uint8_t> pcm;
  if (!load(&pcm)) {
    ShowMessageBox(kLoadErrorCaption, (kLoadErrorText + messagePath).c_str());
    table.GiveBack();  // a failed load leaves no trace: the next one gets this handle
    return 0;
  }
  SoundEntry& entry = table[handle];
  entry.name = name;
  entry.pcm = std::move(pcm);
  entry.hasData = true;
  entry.channel = 0;
  return handle;
}

}  // namespace tessaril
