// The sound table: one handle space for effects and music, filled at load time, never freed.
#include "sound/sound_table.h"

#include <cstring>
#include <new>

#include "shell/runtime.h"

namespace tessaril {
namespace {

constexpr const char* kLoadErrorCaption = "SoundAdd Error";
constexpr const char* kLoadErrorText = "File not found: ";

struct SoundTable {
  SoundEntry entries[kMaxSounds];
  int count = 1;
};

SoundTable& Table() {
  static SoundTable table;
  return table;
}

int FindByName(const char* name) {
  SoundTable& table = Table();
  for (int handle = 1; handle < table.count; ++handle) {
    if (table.entries[handle].name == name) return handle;
  }
  return 0;
}

}  // namespace

void ResetSoundTable() {
  SoundTable& table = Table();
  for (SoundEntry& entry : table.entries) entry = SoundEntry();
  table.count = 1;
}

bool SoundHandleValid(int handle) { return handle > 0 && handle < Table().count; }
int SoundCount() { return Table().count; }

SoundEntry& SoundAt(int handle) { return Table().entries[handle]; }

int AddSound(const char* name, const std::string& messagePath, const SoundLoader& load) {
  SoundTable& table = Table();
  if (table.count >= kMaxSounds) return 0;  // the capacity test comes before the name check
  if (name == nullptr) name = "";
  if (const int loaded = FindByName(name)) return loaded;
  const int handle = table.count++;
  std::vector<std::uint8_t> pcm;
  if (!load(&pcm)) {
    ShowMessageBox(kLoadErrorCaption, (kLoadErrorText + messagePath).c_str());
    --table.count;  // a failed load leaves no trace: the next one gets this handle
    return 0;
  }
  SoundEntry& entry = table.entries[handle];
  entry.name = name;
  entry.pcm = std::move(pcm);
  entry.hasData = true;
  entry.channel = 0;
  return handle;
}

}  // namespace tessaril
