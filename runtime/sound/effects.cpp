// Sound effects: SoundAdd with its .snd loader, and the mixer's ten channels over the output.
#include <algorithm>
#include <cstdio>

#include "core/runtime.h"
#include "sound/snd_file.h"
#include "sound/sound.h"
#include "sound/sound_table.h"
#include "tessaril.h"

namespace tessaril {
namespace {

constexpr int kChannels = platform::AudioOutput::kEffectChannels;
// SoundPlay and SoundLoop hand out channels 1 to 9; channel 0 is never assigned.
constexpr int kFirstPlayChannel = 1;
// When every channel is busy, this one is taken over.
constexpr int kTakeoverChannel = 1;
constexpr int kFullVolume = 100;

struct Channel {
  int sound = 0;           // handle assigned to the channel, 0 when free
  bool hasBuffer = false;  // the output holds a started copy for this channel
};

struct Mixer {
  Channel channels[kChannels];
  bool deviceReady = false;
  int volume = kFullVolume;
};

Mixer g_mixer;

// The loader's diagnostic for each way a .snd file fails to decode; the file name follows it.
struct SndFailure {
  sound::SndStatus status;
  const char* message;
};
constexpr SndFailure kSndFailures[] = {
    {sound::SndStatus::kTooShort, "AdpcmLoad - File not found - too short"},
    {sound::SndStatus::kBadFormat, "Adpcm - invalid SND file format"},
    {sound::SndStatus::kNoMemory, "Adpcm - memory alloc failed"},
    {sound::SndStatus::kReadError, "SndAddSnd - read error"},
};

platform::AudioOutput* Output() { return HaveBackend() ? &CurrentBackend().Audio() : nullptr; }

// Reads the .snd file through the document store, writing the loader's diagnostic on failure.
bool AdpcmLoad(const char* name, std::vector<std::uint8_t>* pcm) {
  const int file = AssetOpen(name);
  if (file == 0) {
    DebugPrint("AdpcmLoad - File not found: %s\n", name);
    return false;
  }
  const sound::SndReader read = [file](std::uint8_t* buffer, std::size_t count) {
    return static_cast<std::size_t>(DocRead(file, buffer, static_cast<int>(count)));
  };
  const sound::SndStatus status = sound::DecodeSnd(read, pcm);
  DocClose(file);
  if (status == sound::SndStatus::kOk) return true;
  for (const SndFailure& failure : kSndFailures) {
    if (failure.status == status) DebugPrint("%s: %s\n", failure.message, name);
  }
  return false;
}

// Frees the channel's started copy. A failure leaves the channel silent with a diagnostic
// line rather than ending the process.
bool ReleaseBuffer(int channel, const char* operation) {
  Channel& ch = g_mixer.channels[channel];
  if (!ch.hasBuffer) return true;
  ch.hasBuffer = false;
  platform::AudioOutput* out = Output();
  if (out == nullptr || out->ReleaseEffect(channel)) return true;
  DebugPrint("%s - cannot release the effect buffer of channel %d\n", operation, channel);
  return false;
}

// Replaces whatever the channel held with a fresh copy of the sound, played from its start.
bool StartOnChannel(int channel, int handle, bool loop, const char* operation) {
  if (!ReleaseBuffer(channel, operation)) return false;
  const SoundEntry& entry = SoundAt(handle);
  if (!entry.hasData || entry.pcm.empty()) return false;  // a silent sound gets no buffer
  platform::AudioOutput* out = Output();
  if (out == nullptr) return false;
  // The block's storage is suitably aligned for 16-bit samples.
  const auto* samples = reinterpret_cast<const std::int16_t*>(entry.pcm.data());
  if (!out->StartEffect(channel, samples, entry.pcm.size(), loop)) {
    DebugPrint("%s - cannot start the effect on channel %d\n", operation, channel);
    return false;
  }
  g_mixer.channels[channel].hasBuffer = true;
  return true;
}

int FreeChannel() {
  for (int c = kFirstPlayChannel; c < kChannels; ++c) {
    if (g_mixer.channels[c].sound == 0) return c;
  }
  return 0;
}

void Assign(int channel, int handle) {
  Channel& ch = g_mixer.channels[channel];
  if (ch.sound != 0) SoundAt(ch.sound).channel = 0;
  ch.sound = handle;
  SoundAt(handle).channel = channel;
}

int PlayEffect(int handle, bool loop, const char* operation) {
  if (!SoundHandleValid(handle)) return 0;
  int channel = SoundAt(handle).channel;
  if (channel == 0) {
    channel = FreeChannel();
    if (channel == 0) channel = kTakeoverChannel;
    Assign(channel, handle);
  }
  // The channel is reported even when nothing could start (a sound of length 0): the next
  // frame's release frees it.
  StartOnChannel(channel, handle, loop, operation);
  return channel;
}

bool ChannelPlaying(int channel) {
  if (!g_mixer.channels[channel].hasBuffer) return false;
  platform::AudioOutput* out = Output();
  return out != nullptr && out->EffectPlaying(channel);
}

}  // namespace

bool SoundInit() {
  ResetSoundTable();
  g_mixer = Mixer();
  platform::AudioOutput* out = Output();
  g_mixer.deviceReady = out != nullptr && out->Open();
  if (out != nullptr) out->SetVolume(g_mixer.volume);
  return g_mixer.deviceReady;
}

void SoundReleaseFinished() {
  for (int c = 0; c < kChannels; ++c) {
    Channel& ch = g_mixer.channels[c];
    if (ch.sound == 0 || ChannelPlaying(c)) continue;
    SoundAt(ch.sound).channel = 0;
    ch.sound = 0;  // the buffer stays until the channel is used again or the mixer closes
  }
}

void SoundExit() {
  for (int c = 0; c < kChannels; ++c) ReleaseBuffer(c, "SoundExit");
  if (platform::AudioOutput* out = Output()) out->Close();
  g_mixer = Mixer();
  ResetSoundTable();  // the blocks go with the output that played them
}

}  // namespace tessaril

using namespace tessaril;

int SoundAdd(const char* name) {
  const char* safeName = name != nullptr ? name : "";
  return AddSound(safeName, AssetPath(safeName),
                  [safeName](std::vector<std::uint8_t>* pcm) { return AdpcmLoad(safeName, pcm); });
}

int SoundPlay(int sound) { return PlayEffect(sound, false, "SoundPlay"); }
int SoundLoop(int sound) { return PlayEffect(sound, true, "SoundLoop"); }

void SoundSetVolume(int percent) {
  g_mixer.volume = std::clamp(percent, 0, kFullVolume);
  if (platform::AudioOutput* out = Output()) out->SetVolume(g_mixer.volume);
}
