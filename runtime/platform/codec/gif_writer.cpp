// Animated GIF writing: changed rectangles with palettes of their own (our colour quantiser's),
// transparency for the pixels that stayed, merged identical frames, and a trailer after every
// frame. Only the C++ standard library: the same code writes GIFs on the desktop, in the browser
// and on Windows.
#include "platform/gif_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/codec/colour_quantiser.h"
#include "platform/codec/gif_lzw.h"

namespace tessaril::platform {

// A changed rectangle's pixels quantised: indices into `palette`, with `transparent` (or -1)
// standing for the pixels that stayed as they were.
struct GifWriter::Quantised {
  std::vector<std::uint8_t> indices;
  std::vector<std::uint8_t> palette;  // RGB triples
  int transparent = -1;
  bool global = false;  // indices into the file's global table; `palette` unused
};

namespace {
using Quantised = GifWriter::Quantised;

constexpr long kFrameMs = 33;
constexpr long kMsPerCentisecond = 10;
// The GIF's own palette entries: one is kept for "unchanged" when a frame has such pixels.
constexpr int kMaxColours = 256;
// The global table: the first frame's palette, its last entry kept for "unchanged".
constexpr int kGlobalBits = 8;
constexpr int kGlobalTransparent = kMaxColours - 1;
// A later frame whose changed pixels all lie this close (in every channel) to the global table's
// colours uses that table and stores no table of its own. On the README's round of the game this
// bound makes the file 17% smaller than reusing the table only for exact colours (762 KB against
// 912 KB) and moves the mean colour difference from 0.96 to 1.00 (of 255); 32 would save 9% more
// for 1.06.
constexpr int kReuseTolerance = 24;
constexpr int kMinCodeSize = 2;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kGraphicControl = 0xF9;
constexpr std::uint8_t kApplication = 0xFF;
constexpr std::uint8_t kImageSeparator = 0x2C;
// Graphic control: disposal "leave in place" (1 << 2), plus the transparency flag.
constexpr std::uint8_t kLeaveInPlace = 1 << 2;
constexpr std::uint8_t kTransparentFlag = 1;
constexpr std::uint8_t kLocalTable = 0x80;
constexpr int kDelayFieldOffset = 4;  // from the graphic control extension's start
constexpr int kMaxDelay = 0xFFFF;     // hundredths, the most a frame's 16-bit delay holds

void Little16(std::vector<std::uint8_t>* out, int value) {
  out->push_back(static_cast<std::uint8_t>(value & 0xFF));
  out->push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Bits of the smallest power-of-two colour table that holds `colours` entries (at least 2).
int TableBits(int colours) {
  int bits = 1;
  while ((1 << bits) < colours) ++bits;
  return bits;
}

const std::uint8_t* Pixel(const std::uint8_t* bgr, int stride, int x, int y) {
  return bgr + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3;
}

// Quantises the pixels of `box` that differ from `previous` (all of them without one).
bool Quantise(const std::uint8_t* bgr, int stride, const std::uint8_t* previous, int width, int x0,
              int y0, int w, int h, bool reserveOne, Quantised* out) {
  const std::size_t count = static_cast<std::size_t>(w) * h;
  std::vector<std::uint32_t> rgb(count);
  std::vector<std::uint8_t> changed(count, 1);
  bool anyUnchanged = false;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = Pixel(bgr, stride, x0 + x, y0 + y);
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      rgb[i] = static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
      if (previous != nullptr &&
          std::memcmp(p, Pixel(previous, width * 3, x0 + x, y0 + y), 3) == 0) {
        changed[i] = 0;
        anyUnchanged = true;
      }
    }
  }
  // Pixels that stay transparent take no palette entries from those that changed.
  QuantisedColours result;
  if (!QuantiseColours(rgb, changed, anyUnchanged || reserveOne ? kMaxColours - 1 : kMaxColours,
                       &result)) {
    return false;
  }
  out->indices = std::move(result.indices);
  out->palette = std::move(result.palette);
  const int colours = static_cast<int>(out->palette.size() / 3);
  out->transparent = -1;
  if (!anyUnchanged) return true;
  out->transparent = colours;
  out->palette.insert(out->palette.end(), {0, 0, 0});
  for (std::size_t i = 0; i < count; ++i) {
    if (changed[i] == 0) out->indices[i] = static_cast<std::uint8_t>(colours);
  }
  return true;
}

}  // namespace

int GifCentiseconds(long frame) {
  return static_cast<int>((frame * kFrameMs + kMsPerCentisecond / 2) / kMsPerCentisecond);
}

GifWriter::~GifWriter() { Close(); }

bool GifWriter::Open(const std::string& path, int width, int height) {
  Close();
  if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return false;
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) return false;
  ok_ = true;
  width_ = width;
  height_ = height;
  previous_.clear();
  framesAdded_ = framesStored_ = lastStart_ = 0;
  delayOffset_ = -1;
  std::vector<std::uint8_t> head = {'G', 'I', 'F', '8', '9', 'a'};
  Little16(&head, width);
  Little16(&head, height);
  // A global table of 256 entries, filled in from the first frame's palette; background 0,
  // square pixels.
  head.insert(head.end(), {static_cast<std::uint8_t>(kLocalTable | (kGlobalBits - 1)), 0, 0});
  globalOffset_ = static_cast<long>(head.size());
  global_.assign(static_cast<std::size_t>(3) << kGlobalBits, 0);
  globalColours_ = 0;
  nearest_.clear();
  head.insert(head.end(), global_.begin(), global_.end());
  // Loops for ever.
  const char* loop = "NETSCAPE2.0";
  head.insert(head.end(), {kExtension, kApplication, 11});
  head.insert(head.end(), loop, loop + 11);
  head.insert(head.end(), {3, 1, 0, 0, 0});
  trailerOffset_ = static_cast<long>(head.size());
  return Put(head.data(), head.size()) && EndWithTrailer();
}

bool GifWriter::Put(const void* data, std::size_t size) {
  if (ok_ && std::fwrite(data, 1, size, file_) != size) ok_ = false;
  return ok_;
}

// The trailer at trailerOffset_, then everything to the system at once.
bool GifWriter::EndWithTrailer() {
  if (!ok_ || std::fseek(file_, trailerOffset_, SEEK_SET) != 0) return ok_ = false;
  if (!Put(&kTrailer, 1)) return false;
  if (std::fflush(file_) != 0) ok_ = false;
  return ok_;
}

bool GifWriter::AddFrame(const std::uint8_t* bgr, int stride) {
  if (file_ == nullptr || !ok_ || bgr == nullptr) return false;
  Box box;
  const bool changed = ChangedBox(bgr, stride, &box);
  ++framesAdded_;
  if (!changed && Lengthens()) return Lengthen();
  if (!changed) return WriteStill();
  if (!WriteFrame(bgr, stride, box)) return false;
  Keep(bgr, stride);
  return true;
}

// The rectangle around the pixels that differ from the last frame; the whole picture for the
// first frame. False when nothing changed.
bool GifWriter::ChangedBox(const std::uint8_t* bgr, int stride, Box* box) const {
  if (previous_.empty()) {
    *box = {0, 0, width_, height_};
    return true;
  }
  int left = width_, right = -1, top = height_, bottom = -1;
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* row = Pixel(bgr, stride, 0, y);
    const std::uint8_t* old = Pixel(previous_.data(), width_ * 3, 0, y);
    if (std::memcmp(row, old, static_cast<std::size_t>(width_) * 3) == 0) continue;
    int first = 0;
    while (std::memcmp(row + first * 3, old + first * 3, 3) == 0) ++first;
    int last = width_ - 1;
    while (std::memcmp(row + last * 3, old + last * 3, 3) == 0) --last;
    if (first < left) left = first;
    if (last > right) right = last;
    if (top > y) top = y;
    bottom = y;
  }
  if (bottom < 0) return false;
  *box = {left, top, right - left + 1, bottom - top + 1};
  return true;
}

// Whether the last stored frame's delay can grow by one more frame.
bool GifWriter::Lengthens() const {
  return GifCentiseconds(framesAdded_) - GifCentiseconds(lastStart_) <= kMaxDelay;
}

// A frame that changes nothing, for a still picture longer than one delay can say: one
// transparent pixel.
bool GifWriter::WriteStill() {
  Quantised q;
  q.indices = {0};
  q.palette = {0, 0, 0};
  q.transparent = 0;
  return WriteQuantised(q, {0, 0, 1, 1});
}

// The last stored frame stands for one more source frame: its delay bytes are rewritten.
bool GifWriter::Lengthen() {
  const int delay = GifCentiseconds(framesAdded_) - GifCentiseconds(lastStart_);
  std::uint8_t bytes[2] = {static_cast<std::uint8_t>(delay & 0xFF),
                           static_cast<std::uint8_t>((delay >> 8) & 0xFF)};
  if (std::fseek(file_, delayOffset_, SEEK_SET) != 0) return ok_ = false;
  return Put(bytes, sizeof bytes) && EndWithTrailer();
}

bool GifWriter::WriteFrame(const std::uint8_t* bgr, int stride, const Box& box) {
  Quantised q;
  if (previous_.empty()) return WriteFirst(bgr, stride);
  if (MapToGlobal(bgr, stride, box, &q)) return WriteQuantised(q, box);
  if (!Quantise(bgr, stride, previous_.data(), width_, box.x, box.y, box.width, box.height, false,
                &q)) {
    return ok_ = false;
  }
  return WriteQuantised(q, box);
}

// The first frame, whole: its palette becomes the global table.
bool GifWriter::WriteFirst(const std::uint8_t* bgr, int stride) {
  Quantised q;
  if (!Quantise(bgr, stride, nullptr, width_, 0, 0, width_, height_, true, &q)) return ok_ = false;
  globalColours_ = static_cast<int>(q.palette.size() / 3);
  std::copy(q.palette.begin(), q.palette.end(), global_.begin());
  if (std::fseek(file_, globalOffset_, SEEK_SET) != 0) return ok_ = false;
  if (!Put(global_.data(), global_.size())) return false;
  q.global = true;
  q.transparent = -1;
  return WriteQuantised(q, {0, 0, width_, height_});
}

// The global table's entry for a colour, or -1 when none lies within kReuseTolerance.
int GifWriter::NearestGlobal(const std::uint8_t* bgr) {
  const std::uint32_t key = bgr[0] | bgr[1] << 8 | bgr[2] << 16;
  if (const auto found = nearest_.find(key); found != nearest_.end()) return found->second;
  int best = -1, bestDistance = 0;
  for (int c = 0; c < globalColours_; ++c) {
    const int dr = global_[c * 3] - bgr[2], dg = global_[c * 3 + 1] - bgr[1];
    const int db = global_[c * 3 + 2] - bgr[0];
    if (std::abs(dr) > kReuseTolerance || std::abs(dg) > kReuseTolerance ||
        std::abs(db) > kReuseTolerance) {
      continue;
    }
    const int distance = dr * dr + dg * dg + db * db;
    if (best < 0 || distance < bestDistance) best = c, bestDistance = distance;
  }
  nearest_.emplace(key, best);
  return best;
}

// The changed pixels of `box` in the global table's colours, when they all lie close to them.
bool GifWriter::MapToGlobal(const std::uint8_t* bgr, int stride, const Box& box, Quantised* q) {
  q->indices.resize(static_cast<std::size_t>(box.width) * box.height);
  std::size_t i = 0;
  for (int y = box.y; y < box.y + box.height; ++y) {
    for (int x = box.x; x < box.x + box.width; ++x, ++i) {
      const std::uint8_t* p = Pixel(bgr, stride, x, y);
      if (std::memcmp(p, Pixel(previous_.data(), width_ * 3, x, y), 3) == 0) {
        q->indices[i] = kGlobalTransparent;
        continue;
      }
      const int index = NearestGlobal(p);
      if (index < 0) return false;
      q->indices[i] = static_cast<std::uint8_t>(index);
    }
  }
  q->global = true;
  q->transparent = kGlobalTransparent;
  return true;
}

bool GifWriter::WriteQuantised(Quantised& q, const Box& box) {
  const long start = framesAdded_ - 1;
  const int delay = GifCentiseconds(start + 1) - GifCentiseconds(start);
  const int colours = static_cast<int>(q.palette.size() / 3);
  const int bits = q.global ? kGlobalBits : TableBits(colours);
  std::vector<std::uint8_t> out = {kExtension, kGraphicControl, 4};
  out.push_back(kLeaveInPlace | (q.transparent >= 0 ? kTransparentFlag : 0));
  Little16(&out, delay);
  out.push_back(static_cast<std::uint8_t>(q.transparent >= 0 ? q.transparent : 0));
  out.push_back(0);
  out.push_back(kImageSeparator);
  Little16(&out, box.x);
  Little16(&out, box.y);
  Little16(&out, box.width);
  Little16(&out, box.height);
  if (q.global) {
    out.push_back(0);  // no table of its own
  } else {
    out.push_back(static_cast<std::uint8_t>(kLocalTable | (bits - 1)));
    q.palette.resize(static_cast<std::size_t>(3) << bits, 0);
    out.insert(out.end(), q.palette.begin(), q.palette.end());
  }
  const std::vector<std::uint8_t> data =
      GifLzwEncode(q.indices.data(), q.indices.size(), bits < kMinCodeSize ? kMinCodeSize : bits);
  out.insert(out.end(), data.begin(), data.end());
  return Append(out);
}

// Puts a frame where the trailer is. Everything but the frame's first byte goes behind the old
// trailer first, with the new trailer after it; then that one byte replaces the old trailer.
// Until then the file ends at the old trailer, so a stop at any moment leaves it whole.
bool GifWriter::Append(const std::vector<std::uint8_t>& frame) {
  const long start = trailerOffset_;
  if (std::fseek(file_, start + 1, SEEK_SET) != 0) return ok_ = false;
  if (!Put(frame.data() + 1, frame.size() - 1)) return false;
  trailerOffset_ = start + static_cast<long>(frame.size());
  if (!EndWithTrailer()) return false;
  if (std::fseek(file_, start, SEEK_SET) != 0) return ok_ = false;
  if (!Put(frame.data(), 1) || std::fflush(file_) != 0) return ok_ = false;
  delayOffset_ = start + kDelayFieldOffset;
  lastStart_ = framesAdded_ - 1;
  ++framesStored_;
  return true;
}

void GifWriter::Keep(const std::uint8_t* bgr, int stride) {
  const std::size_t row = static_cast<std::size_t>(width_) * 3;
  previous_.resize(row * height_);
  for (int y = 0; y < height_; ++y) {
    std::memcpy(previous_.data() + row * y, Pixel(bgr, stride, 0, y), row);
  }
}

bool GifWriter::Close() {
  if (file_ == nullptr) return ok_;
  if (std::fclose(file_) != 0) ok_ = false;
  file_ = nullptr;
  return ok_;
}

}  // namespace tessaril::platform
