// The worst case of native fonts in memory: the largest rendered size with every glyph drawn,
// and every native font slot at that size (kept glyphs shared within their allowance, plus one
// open face each), stay within tens of megabytes of peak memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/platform.h"
#include "support/test_app.h"
#include "tessaril.h"
#include "tessaril_host.h"

namespace {

constexpr long kAllowedGrowthKb = 64 * 1024;
constexpr int kNativeSlots = 99;
constexpr int kFirstCode = 32;
constexpr int kLastCode = 255;
constexpr int kPerText = 90;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // freed memory is held in quarantine: peaks say nothing
#else
constexpr bool kSanitized = false;
#endif

// The process's peak resident memory so far (VmHWM), in kilobytes.
long PeakKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmHWM:") {
      status >> value;
      return value;
    }
  }
  return 0;
}

// Every Latin-1 character from the space on, in texts of at most kPerText characters.
void DrawEveryGlyph(int nativeIndex) {
  std::string text;
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    text.push_back(static_cast<char>(code));
    if (text.size() == kPerText || code == kLastCode) {
      ViewAddTextWin(TextWinAdd(0, 0, text.c_str(), nativeIndex));
      text.clear();
    }
  }
}

class FontMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kSanitized) GTEST_SKIP() << "peak memory is not measured under AddressSanitizer";
    ASSERT_TRUE(testapp::StartHeadless(folder_, [] { LandscapeSet(); }));
    HostRunFrames(1);
    before_ = PeakKb();
  }
  void TearDown() override { HostShutdown(); }

  // The peak's growth since the start of the test, shown for the record.
  long Growth() const {
    const long growth = PeakKb() - before_;
    std::printf("peak memory grew by %ld KB\n", growth);
    return growth;
  }

  std::string folder_ = testapp::MakeTempFolder("font-memory");
  long before_ = 0;
};

TEST_F(FontMemory, LargestSizeWithEveryGlyphDrawn) {
  DrawEveryGlyph(
      FontNativeAdd("Verdana", "Bold", tessaril::platform::kLargestFontPixels, 0xFFFFFF));
  HostRunFrames(2);
  EXPECT_LT(Growth(), kAllowedGrowthKb);
}

TEST_F(FontMemory, EveryNativeSlotAtTheLargestSizeWithEveryGlyphDrawn) {
  for (int i = 0; i < kNativeSlots; ++i) {
    const int index = FontNativeAdd(i % 2 == 0 ? "Times" : "Verdana", "Bold",
                                    tessaril::platform::kLargestFontPixels, 0xFFFFFF);
    ASSERT_NE(index, 0);
    DrawEveryGlyph(index);
  }
  HostRunFrames(1);
  EXPECT_LT(Growth(), kAllowedGrowthKb);
}

// The sizes the font library itself would render are refused before any glyph is made.
TEST_F(FontMemory, OversizedFontsCostNothing) {
  for (int size : {tessaril::platform::kLargestFontPixels + 1, 30000, 65534}) {
    DrawEveryGlyph(FontNativeAdd("Verdana", "Bold", size, 0xFFFFFF));
  }
  HostRunFrames(1);
  EXPECT_LT(Growth(), kAllowedGrowthKb);
}

}  // namespace
