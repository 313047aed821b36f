// MP3 decoding on Windows with the system's own MPEG Layer-3 codec (the Audio Compression
// Manager), then resampled to the music output's 44100 Hz stereo at the stream's true pitch.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win32/win32_internal.h"

// After windows.h: the codec interfaces.
#include <mmreg.h>
#include <mmsystem.h>
#include <msacm.h>

namespace tessaril::platform {
namespace {

constexpr int kSampleBytes = 2;
constexpr std::size_t kInputPiece = 16 * 1024;  // compressed bytes handed over per conversion
constexpr std::size_t kId3HeaderBytes = 10;
constexpr std::size_t kId3FooterBytes = 10;
constexpr unsigned kId3FooterFlag = 0x10;
constexpr std::size_t kFrameHeaderBytes = 4;
constexpr WORD kCodecDelayFrames = 1393;  // the usual decoder delay of Layer-3 streams
constexpr int kMusicRate = AudioOutput::kMusicFormat.rate;
constexpr int kMusicChannels = AudioOutput::kMusicFormat.channels;

// What the first frame header says about the stream.
struct StreamFormat {
  int rate = 0;
  int channels = 0;
  int bitrate = 0;     // bits per second
  int frameBytes = 0;  // without the padding byte
};

// The size of an ID3v2 tag at the start, or 0.
std::size_t Id3Size(const std::uint8_t* data, std::size_t size) {
  if (size < kId3HeaderBytes || std::memcmp(data, "ID3", 3) != 0) return 0;
  std::size_t tag = 0;
  for (int i = 6; i < 10; ++i) tag = (tag << 7) | (data[i] & 0x7F);  // "synchsafe" digits
  tag += kId3HeaderBytes;
  if ((data[5] & kId3FooterFlag) != 0) tag += kId3FooterBytes;
  return std::min(tag, size);
}

// Reads a Layer-3 frame header; false for anything else.
bool ReadHeader(const std::uint8_t* p, StreamFormat* out) {
  static constexpr int kRates[3] = {44100, 48000, 32000};
  static constexpr int kKbitMpeg1[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                         112, 128, 160, 192, 224, 256, 320, 0};
  static constexpr int kKbitMpeg2[16] = {0,  8,  16, 24,  32,  40,  48,  56,
                                         64, 80, 96, 112, 128, 144, 160, 0};
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
  const int version = (p[1] >> 3) & 3;  // 0: MPEG 2.5, 2: MPEG 2, 3: MPEG 1
  const int layer = (p[1] >> 1) & 3;    // 1: Layer 3
  const int bitrateIndex = p[2] >> 4;
  const int rateIndex = (p[2] >> 2) & 3;
  if (version == 1 || layer != 1 || rateIndex == 3) return false;
  const bool mpeg1 = version == 3;
  const int kbit = mpeg1 ? kKbitMpeg1[bitrateIndex] : kKbitMpeg2[bitrateIndex];
  if (kbit == 0) return false;  // free-format and invalid rates are not read
  const int divider = version == 3 ? 1 : (version == 2 ? 2 : 4);
  out->rate = kRates[rateIndex] / divider;
  out->channels = ((p[3] >> 6) & 3) == 3 ? 1 : 2;
  out->bitrate = kbit * 1000;
  out->frameBytes = (mpeg1 ? 144 : 72) * out->bitrate / out->rate;
  return true;
}

// Finds the first frame header after any ID3 tag; the stream's offset, or size when none.
std::size_t FindFirstFrame(const std::uint8_t* data, std::size_t size, StreamFormat* format) {
  for (std::size_t at = Id3Size(data, size); at + kFrameHeaderBytes <= size; ++at) {
    if (ReadHeader(data + at, format)) return at;
  }
  return size;
}

struct StreamCloser {
  void operator()(HACMSTREAM stream) const { acmStreamClose(stream, 0); }
};

// Decodes the stream to 16-bit PCM in its own rate and channels, up to maxBytes of it.
bool DecodeToPcm(const std::uint8_t* data, std::size_t size, const StreamFormat& format,
                 std::size_t maxBytes, std::vector<std::int16_t>* out) {
  MPEGLAYER3WAVEFORMAT source{};
  source.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
  source.wfx.nChannels = static_cast<WORD>(format.channels);
  source.wfx.nSamplesPerSec = static_cast<DWORD>(format.rate);
  source.wfx.nAvgBytesPerSec = static_cast<DWORD>(format.bitrate / 8);
  source.wfx.nBlockAlign = 1;
  source.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
  source.wID = MPEGLAYER3_ID_MPEG;
  source.fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
  source.nBlockSize = static_cast<WORD>(format.frameBytes);
  source.nFramesPerBlock = 1;
  source.nCodecDelay = kCodecDelayFrames;
  WAVEFORMATEX pcm{};
  pcm.wFormatTag = WAVE_FORMAT_PCM;
  pcm.nChannels = static_cast<WORD>(format.channels);
  pcm.nSamplesPerSec = static_cast<DWORD>(format.rate);
  pcm.wBitsPerSample = kSampleBytes * 8;
  pcm.nBlockAlign = static_cast<WORD>(format.channels * kSampleBytes);
  pcm.nAvgBytesPerSec = pcm.nSamplesPerSec * pcm.nBlockAlign;
  HACMSTREAM opened = nullptr;
  if (acmStreamOpen(&opened, nullptr, reinterpret_cast<WAVEFORMATEX*>(&source), &pcm, nullptr, 0, 0,
                    ACM_STREAMOPENF_NONREALTIME) != MMSYSERR_NOERROR) {
    return false;
  }
  std::unique_ptr<HACMSTREAM__, StreamCloser> stream(opened);
  DWORD roomBytes = 0;
  if (acmStreamSize(opened, static_cast<DWORD>(kInputPiece), &roomBytes, ACM_STREAMSIZEF_SOURCE) !=
      MMSYSERR_NOERROR) {
    return false;
  }
  std::vector<BYTE> input(kInputPiece);
  std::vector<BYTE> output(roomBytes);
  std::size_t fed = 0;
  std::size_t carried = 0;  // input the codec left over from the previous piece
  for (bool last = false; !last;) {
    const std::size_t piece = std::min(kInputPiece - carried, size - fed);
    std::memcpy(input.data() + carried, data + fed, piece);
    fed += piece;
    last = fed >= size;
    ACMSTREAMHEADER header{};
    header.cbStruct = sizeof header;
    header.pbSrc = input.data();
    header.cbSrcLength = static_cast<DWORD>(carried + piece);
    header.pbDst = output.data();
    header.cbDstLength = roomBytes;
    if (acmStreamPrepareHeader(opened, &header, 0) != MMSYSERR_NOERROR) return true;
    const DWORD flags = ACM_STREAMCONVERTF_BLOCKALIGN | (last ? ACM_STREAMCONVERTF_END : 0);
    const MMRESULT converted = acmStreamConvert(opened, &header, flags);
    const std::size_t used = header.cbSrcLengthUsed;
    const std::size_t made = header.cbDstLengthUsed;
    acmStreamUnprepareHeader(opened, &header, 0);
    if (converted != MMSYSERR_NOERROR) return true;  // keep what came before the damage
    const std::size_t samples =
        std::min(made, maxBytes - std::min(maxBytes, out->size() * kSampleBytes)) / kSampleBytes;
    const auto* from = reinterpret_cast<const std::int16_t*>(output.data());
    out->insert(out->end(), from, from + samples);
    if (out->size() * kSampleBytes >= maxBytes) return true;
    carried = carried + piece - std::min(used, carried + piece);
    std::memmove(input.data(), input.data() + used, carried);
    if (used == 0 && made == 0 && carried == kInputPiece) return true;  // stuck: undecodable
  }
  return true;
}

// The stream's PCM at 44100 Hz stereo: a mono stream goes to both sides, another rate is
// resampled by linear interpolation, so that the music keeps its pitch and length.
void ToMusicFormat(const std::vector<std::int16_t>& in, const StreamFormat& format,
                   std::size_t maxBytes, std::vector<std::uint8_t>* pcm) {
  const std::size_t frames = in.size() / static_cast<std::size_t>(format.channels);
  const auto sample = [&](std::size_t frame, int side) {
    const int channel = format.channels == 1 ? 0 : side;
    return in[frame * static_cast<std::size_t>(format.channels) +
              static_cast<std::size_t>(channel)];
  };
  const std::size_t outFrames =
      frames == 0
          ? 0
          : static_cast<std::size_t>(static_cast<double>(frames) * kMusicRate / format.rate);
  const std::size_t frameBytes = static_cast<std::size_t>(kMusicChannels) * kSampleBytes;
  const std::size_t kept = std::min(outFrames, maxBytes / frameBytes);
  pcm->resize(kept * frameBytes);
  auto* out = reinterpret_cast<std::int16_t*>(pcm->data());
  const double step = static_cast<double>(format.rate) / kMusicRate;
  for (std::size_t i = 0; i < kept; ++i) {
    const double at = static_cast<double>(i) * step;
    const auto first = std::min(static_cast<std::size_t>(at), frames - 1);
    const std::size_t second = std::min(first + 1, frames - 1);
    const double weight = at - static_cast<double>(first);
    for (int side = 0; side < kMusicChannels; ++side) {
      const double value = sample(first, side) * (1.0 - weight) + sample(second, side) * weight;
      out[i * kMusicChannels + static_cast<std::size_t>(side)] = static_cast<std::int16_t>(value);
    }
  }
}

}  // namespace

bool DecodeMp3(const std::uint8_t* data, std::size_t size, std::size_t maxBytes, std::size_t,
               std::vector<std::uint8_t>* pcm) {
  pcm->clear();
  if (data == nullptr || size == 0) return true;
  StreamFormat format;
  const std::size_t start = FindFirstFrame(data, size, &format);
  if (start >= size) return true;  // no MPEG audio in it: nothing decodes
  std::vector<std::int16_t> decoded;
  // The stream's own rate may need more room than its 44100 Hz stereo form, or less.
  const double growth =
      static_cast<double>(kMusicRate) * kMusicChannels / (format.rate * format.channels);
  const auto decodedLimit =
      static_cast<std::size_t>(static_cast<double>(maxBytes) / growth) + kSampleBytes * 4;
  if (!DecodeToPcm(data + start, size - start, format, decodedLimit, &decoded)) return false;
  if (format.rate == kMusicRate && format.channels == kMusicChannels) {
    const std::size_t bytes = std::min(decoded.size() * kSampleBytes, maxBytes);
    pcm->assign(reinterpret_cast<const std::uint8_t*>(decoded.data()),
                reinterpret_cast<const std::uint8_t*>(decoded.data()) + bytes);
    return true;
  }
  ToMusicFormat(decoded, format, maxBytes, pcm);
  return true;
}

}  // namespace tessaril::platform
