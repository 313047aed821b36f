// Edge and hostile arguments for the call fuzzer, drawn from its input.
#include "call_arguments.h"

#include <climits>
#include <cstring>

namespace callfuzz {
namespace {

// Around the limits of every table (images, views, touches, buttons, texts, records, edits,
// fonts, native fonts, sounds, document files), plus the extremes.
constexpr std::array<int, 30> kEdgeHandles = {
    INT_MIN, -100000, -2, -1,  0,   1,   2,    3,    8,    9,    10,   11,   28,   29,   30,
    31,      98,      99, 100, 101, 999, 1000, 1001, 1999, 2000, 2001, 2499, 2500, 2501, INT_MAX};
// Pairs such as 319 and 320 or 479 and 480 straddle a boundary, and the two ends equal the limit
// used for the wide draw in Coordinate.
constexpr std::array<int, 13> kEdgeCoordinates = {-100000, -65536, -481, -1,  0,     1,     319,
                                                  320,     479,    480,  728, 65535, 100000};
constexpr std::array<int, 10> kEdgeValues = {INT_MIN, -361, -1, 0, 1, 50, 100, 101, 360, INT_MAX};
constexpr int kCoordinateLimit = 100000;
constexpr int kSmallHandles = 16;
// Longer than kStringBuffer, so a text of this length cannot fit a 100-byte buffer without being
// cut.
constexpr int kLongText = 130;
constexpr int kShortText = 12;

// Names of the fuzzing folder's assets and documents (see the driver), and folders.
constexpr std::array<const char*, 30> kNames = {"good.png",
                                                "good",
                                                "png-named.jpg",
                                                "truncated.png",
                                                "garbage.png",
                                                "empty.png",
                                                "missing.png",
                                                "Btn",
                                                "Font",
                                                "Font/",
                                                "good.snd",
                                                "truncated.snd",
                                                "garbage.snd",
                                                "empty.snd",
                                                "missing.snd",
                                                "short.mp3",
                                                "garbage.mp3",
                                                "truncated.mp3",
                                                "missing.mp3",
                                                "Saved.dat",
                                                "New.dat",
                                                "",
                                                ".",
                                                "..",
                                                "Images",
                                                "Images/",
                                                "/",
                                                "Documents",
                                                "Font/F065.png",
                                                "Font/F066"};

// Below(N) stays under N, so the index is always valid. Once byte input has run out it gives 0,
// which selects the first element.
template <typename T, std::size_t N>
T PickFrom(CallInput& input, const std::array<T, N>& values) {
  return values[input.Below(N)];
}

}  // namespace

// About a quarter of the draws are edge handles, a quarter are 0 to 15, and half come from the
// recent ones, so that many calls reach objects that exist. Slots not yet filled hold 0.
int Arguments::Handle() {
  switch (input_.Below(4)) {
    case 0:
      return PickFrom(input_, kEdgeHandles);
    case 1:
      return static_cast<int>(input_.Below(kSmallHandles));
    default:
      return recent_[input_.Below(recent_.size())];
  }
}

// Keeps the last 16 nonzero results in a ring, the newest overwriting the oldest. A 0 is dropped
// so that it does not push out a handle worth using.
void Arguments::Remember(int handle) {
  if (handle == 0) return;
  recent_[nextRecent_] = handle;
  nextRecent_ = (nextRecent_ + 1) % recent_.size();
}

// Each of the three ranges gets about a third of the draws: one in three takes an edge, and the
// remaining two thirds are split evenly.
int Arguments::Coordinate() {
  if (input_.OneIn(3)) return PickFrom(input_, kEdgeCoordinates);
  if (input_.OneIn(2)) return input_.Between(-20, 500);
  return input_.Between(-kCoordinateLimit, kCoordinateLimit);
}

// Half edges, a quarter moderate values and a quarter full 32-bit words, of which those above
// INT_MAX come out negative.
int Arguments::Any() {
  if (input_.OneIn(2)) return PickFrom(input_, kEdgeValues);
  if (input_.OneIn(2)) return input_.Between(-400, 400);
  return static_cast<int>(input_.Word());
}

int Arguments::FontSize() {
  constexpr std::array<int, 12> kSizes = {INT_MIN, -18, -1, 0, 1, 12, 18, 48, 200, 320, 480, 512};
  if (input_.OneIn(2)) return PickFrom(input_, kSizes);
  return Coordinate();
}

// The result points into one of four strings used in turn, so it stays valid for three further
// calls and is overwritten by the fourth. Operations that take two or three texts at once depend
// on this.
const char* Arguments::RandomText(int maxLength) {
  std::string& text = texts_[nextText_];
  nextText_ = (nextText_ + 1) % texts_.size();
  text.clear();
  // The added 1 lets maxLength itself be drawn; 0 gives an empty string.
  const int length = static_cast<int>(input_.Below(static_cast<std::uint32_t>(maxLength) + 1));
  for (int i = 0; i < length; ++i) {
    // Starting at 1 keeps zero bytes out, so the C string is as long as the drawn length.
    auto c = static_cast<char>(input_.Between(1, 255));
    // No folder separators: a random name must not reach outside the fuzzing folder.
    if (c == '/') c = '_';
    text.push_back(c);
  }
  return text.c_str();
}

const char* Arguments::Name() {
  if (input_.OneIn(4)) return RandomText(input_.OneIn(2) ? kShortText : kLongText);
  return PickFrom(input_, kNames);
}

// One draw in eight reuses a file name. The rest are random, half of them up to 12 characters and
// half up to 130.
const char* Arguments::Text() {
  if (input_.OneIn(8)) return PickFrom(input_, kNames);
  return RandomText(input_.OneIn(2) ? kShortText : kLongText);
}

char* Arguments::Buffer() {
  // Replacing the pointer frees the previous buffer, so a result is good only until the next call.
  buffer_ = std::make_unique<char[]>(kStringBuffer);
  // make_unique zeroes the array. Without this fill, a terminator check would pass even if the
  // operation had written nothing.
  std::memset(buffer_.get(), 'x', kStringBuffer);
  return buffer_.get();
}

}  // namespace callfuzz
