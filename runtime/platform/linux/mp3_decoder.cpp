// MP3 decoding with libmpg123: a whole file held in memory, decoded frame by frame into 16-bit PCM.
#include <mpg123.h>
#include <sys/mman.h>

#include <algorithm>
#include <memory>
#include <new>

#include "platform/platform.h"

namespace tessaril::platform {
namespace {

// The input is handed to the decoder in pieces of this size, as it asks for more, so that the
// decoder never keeps a second copy of the whole file.
constexpr std::size_t kFeedPiece = 64 * 1024;
// Output room is grown by at least this much at a time.
constexpr std::size_t kMinGrowth = 1024 * 1024;
// Unused room above this is given back when decoding ends.
constexpr std::size_t kMaxSlack = 1024 * 1024;
constexpr int kBytesPerSample = 2;
// No MPEG audio stream decodes to more than this many output bytes per input byte (the lowest
// bit rate, 8 kbit/s, spread to two channels at 44100 Hz gives about 176).
constexpr std::size_t kMaxPcmPerInputByte = 192;
// Room reserved above the estimated length, for a frame or two of rounding.
constexpr std::size_t kEstimateMargin = 64 * 1024;

constexpr std::uintptr_t kLargePage = 2 * 1024 * 1024;

// Asks for large pages under the output: filling ten megabytes of fresh small pages costs more
// than the decoding itself on some machines. Only a hint; nothing changes where it is refused.
void AdviseLargePages(std::vector<std::uint8_t>* pcm) {
#ifdef MADV_HUGEPAGE
  std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(pcm->data());
  const std::uintptr_t end = (begin + pcm->capacity()) & ~(kLargePage - 1);
  begin = (begin + kLargePage - 1) & ~(kLargePage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)pcm;
#endif
}

struct DecoderCloser {
  void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};
using Decoder = std::unique_ptr<mpg123_handle, DecoderCloser>;

// Signed 16-bit two-channel output at 44100 Hz, whatever the stream holds: the music output
// plays exactly that, so a mono file is spread to both sides and another rate is resampled by
// the decoder. A two-channel 44100 Hz stream decodes untouched.
Decoder NewDecoder(std::size_t inputSize) {
  static const bool initialised = mpg123_init() == MPG123_OK;
  if (!initialised) return nullptr;
  Decoder decoder(mpg123_new(nullptr, nullptr));
  if (!decoder) return nullptr;
  mpg123_handle* mh = decoder.get();
  if (mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0) != MPG123_OK) return nullptr;
  if (mpg123_param(mh, MPG123_FORCE_RATE, AudioOutput::kMusicFormat.rate, 0.0) != MPG123_OK) {
    return nullptr;
  }
  if (mpg123_format_none(mh) != MPG123_OK) return nullptr;
  if (mpg123_format(mh, AudioOutput::kMusicFormat.rate, MPG123_STEREO, MPG123_ENC_SIGNED_16) !=
      MPG123_OK) {
    return nullptr;
  }
  if (mpg123_open_feed(mh) != MPG123_OK) return nullptr;
  // Knowing the input's size lets the decoder estimate the length before it has seen it all.
  mpg123_set_filesize(mh, static_cast<off_t>(inputSize));
  return decoder;
}

// One decoding run over the whole input, writing into a vector that grows as output arrives.
class Mp3Run {
 public:
  Mp3Run(mpg123_handle* mh, const std::uint8_t* data, std::size_t size, std::size_t maxBytes,
         std::vector<std::uint8_t>* pcm)
      : mh_(mh), data_(data), size_(size), maxBytes_(maxBytes), pcm_(pcm) {}

  // One step: decodes into `room` bytes after the output so far. Input is fed as the decoder
  // asks for it, so the outcome is the one a decoder holding the whole file would give:
  // MPG123_NEED_MORE only once the file is used up.
  int Step(std::size_t room) {
    Reserve(room);
    std::size_t filled = 0;
    for (;;) {
      std::size_t done = 0;
      const std::size_t at = pcm_->size();
      pcm_->resize(at + room - filled);
      const int result = mpg123_decode(mh_, nullptr, 0, pcm_->data() + at, room - filled, &done);
      pcm_->resize(at + done);
      filled += done;
      if (result != MPG123_NEED_MORE || fed_ >= size_) return result;
      FeedPiece();
      if (filled == room) return MPG123_OK;
    }
  }

  // Sizes the output from the decoder's length estimate once the first frame header is known.
  void ReserveEstimate() {
    const off_t samples = mpg123_length(mh_);
    long rate = 0;
    int channels = 0, encoding = 0;
    if (samples <= 0 || mpg123_getformat(mh_, &rate, &channels, &encoding) != MPG123_OK) return;
    const std::size_t estimate =
        static_cast<std::size_t>(samples) * static_cast<std::size_t>(channels) * kBytesPerSample;
    // A damaged header can claim any length: beyond what the input could possibly hold, the
    // output simply grows as it comes.
    const std::size_t plausible = std::min(estimate, size_ * kMaxPcmPerInputByte);
    pcm_->reserve(std::min(plausible + kEstimateMargin, maxBytes_));
    AdviseLargePages(pcm_);
  }

  void GiveBackSlack() {
    if (pcm_->capacity() - pcm_->size() > kMaxSlack) pcm_->shrink_to_fit();
  }

 private:
  void FeedPiece() {
    const std::size_t piece = std::min(kFeedPiece, size_ - fed_);
    mpg123_feed(mh_, data_ + fed_, piece);
    fed_ += piece;
  }

  void Reserve(std::size_t room) {
    const std::size_t needed = pcm_->size() + room;
    if (needed <= pcm_->capacity()) return;
    const std::size_t grown = pcm_->capacity() + std::max(pcm_->capacity() / 4, kMinGrowth);
    pcm_->reserve(std::min(std::max(needed, grown), std::max(needed, maxBytes_)));
    AdviseLargePages(pcm_);
  }

  mpg123_handle* mh_;
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t fed_ = 0;
  std::size_t maxBytes_;
  std::vector<std::uint8_t>* pcm_;
};

bool Continues(int result) { return result == MPG123_OK || result == MPG123_NEW_FORMAT; }

// The first step may fill all of the room up to `maxBytes`: it is run as a series of
// `stepBytes` pieces that goes on for as long as the decoder keeps filling them.
void FirstStep(Mp3Run& run, std::size_t maxBytes, std::size_t stepBytes,
               std::vector<std::uint8_t>* pcm) {
  for (;;) {
    const std::size_t room = std::min(stepBytes, maxBytes - pcm->size());
    if (room == 0) return;
    const std::size_t before = pcm->size();
    const int result = run.Step(room);
    if (result != MPG123_OK || pcm->size() - before < room) return;
  }
}

}  // namespace

bool DecodeMp3(const std::uint8_t* data, std::size_t size, std::size_t maxBytes,
               std::size_t stepBytes, std::vector<std::uint8_t>* pcm) {
  pcm->clear();
  Decoder decoder = NewDecoder(size);
  if (!decoder || stepBytes == 0) return false;
  try {
    Mp3Run run(decoder.get(), data, size, maxBytes, pcm);
    FirstStep(run, maxBytes, stepBytes, pcm);
    run.ReserveEstimate();
    while (pcm->size() + stepBytes <= maxBytes) {
      if (!Continues(run.Step(stepBytes))) break;
    }
    run.GiveBackSlack();
  } catch (const std::bad_alloc&) {
    pcm->clear();
    pcm->shrink_to_fit();
    return false;
  }
  return true;
}

}  // namespace tessaril::platform
