// The image table: loading by name, the format hint, failures, replacement and queries.
#include <gtest/gtest.h>

#include <vector>

#include "support/headless_fixture.h"
#include "tessaril.h"

namespace {

using testapp::HeadlessFixture;
using testapp::Rgba;

// Loads small pictures from a temporary asset folder through the public image calls and checks the
// handles, sizes, pixels and exact diagnostic texts that come back. Handle 0 is the built-in
// picture and also the result of a failed load, so loaded pictures begin at 1. The tests write
// their main files before starting the runtime, then often clear the recorded diagnostics, so that
// the next comparison sees just the messages of the calls under test.
const Rgba kBlue{0, 0, 255, 255};
// A JPEG whose one Huffman table claims 16 x 255 codes, far more than the 256 a table can hold.
std::vector<std::uint8_t> OverfullHuffmanTable(std::vector<std::uint8_t> start) {
  const std::uint8_t kSegment[] = {0xFF, 0xC4, 0x00, 0x13, 0x00};
  start.insert(start.end(), std::begin(kSegment), std::end(kSegment));
  // The file ends after these counts. A decoder that believed them would go on to look for 4080
  // values that are not there, so it has to refuse the table from the counts alone.
  start.insert(start.end(), 16, 0xFF);
  return start;
}

class ImagesTest : public HeadlessFixture {};

TEST_F(ImagesTest, SameNameGivesSameHandleAndCaseMatters) {
  testapp::WriteSolidPng(Asset("Pics/a.png"), 4, 3, kBlue);
  // The two names differ only in case and the sizes differ, so the test needs a file system that
  // keeps both files apart. Otherwise this write would replace the 4 x 3 picture.
  testapp::WriteSolidPng(Asset("Pics/A.png"), 2, 2, kBlue);
  Start();
  const int a = ImageAdd("Pics/a.png");
  EXPECT_EQ(a, 1);
  EXPECT_EQ(ImageAdd("Pics/a.png"), a);
  EXPECT_EQ(ImageAdd("Pics/A.png"), 2);
  EXPECT_EQ(ImageGetWidth(a), 4);
  EXPECT_EQ(ImageGetHeight(a), 3);
  EXPECT_EQ(ImageGetWidth(0), 10) << "the built-in red square";
  EXPECT_EQ(ImageGetHeight(0), 10);
  EXPECT_TRUE(testapp::Diagnostics().empty());
}

TEST_F(ImagesTest, MissingFileReportsFullPathAndFreesTheSlot) {
  testapp::WriteSolidPng(Asset("b.png"), 2, 2, kBlue);
  Start();
  EXPECT_EQ(ImageAdd("missing.png"), 0);
  EXPECT_EQ(testapp::AllDiagnostics(),
            "ImageAdd - File not found: " + folder_ + "Assets/missing.png\n");
  // A leaked slot would make this 2.
  EXPECT_EQ(ImageAdd("b.png"), 1) << "the failed load's slot goes to the next load";
}

TEST_F(ImagesTest, FolderWithoutTrailingSlashIsShownWithOne) {
  std::string bare = folder_;
  // The fixture's folder ends in a slash. The test removes it and starts the runtime itself with
  // the bare path, then expects the message to contain the slash again.
  bare.pop_back();
  ASSERT_TRUE(testapp::StartHeadless(bare));
  ImageAdd("nothing.png");
  EXPECT_EQ(testapp::AllDiagnostics(),
            "ImageAdd - File not found: " + folder_ + "Assets/nothing.png\n");
}

TEST_F(ImagesTest, DamagedFilesAreRefusedWithTheMessage) {
  testapp::WriteSolidPng(Asset("good.png"), 8, 8, kBlue);
  std::vector<std::uint8_t> png = testapp::ReadBytes(Asset("good.png"));
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  // Every entry exists on disk but cannot be decoded, and the expected message is still "File not
  // found". The cases cover an empty file, cuts at half the length and after the first 8 bytes,
  // content that fits no format, and damage that only shows once decoding has begun.
  const Case cases[] = {
      {"empty.png", {}},
      {"truncated.png", std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2)},
      {"header-only.png", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
      {"garbage.png", std::vector<std::uint8_t>(300, 0xAB)},
      {"garbage.jpg", {0xFF, 0xD8, 0xFF, 0x00, 0x01, 0x02}},
      {"garbage.tga", {1, 2, 3}},
      {"overfull-huffman.jpg", OverfullHuffmanTable({0xFF, 0xD8})},
      // Fill bytes before the start marker: still a JPEG to the decoder, whatever the name.
      {"overfull-huffman.tga", OverfullHuffmanTable({0xFF, 0xFF, 0xD8})},
      {"noext", std::vector<std::uint8_t>(64, 0x11)},
  };
  for (const Case& c : cases) testapp::WriteBytes(Asset(c.name), c.bytes);
  Start();
  for (const Case& c : cases) {
    testapp::ClearRecords();
    EXPECT_EQ(ImageAdd(c.name), 0) << c.name;
    EXPECT_EQ(testapp::AllDiagnostics(),
              "ImageAdd - File not found: " + folder_ + "Assets/" + c.name + "\n")
        << c.name;
  }
  // After nine refused files the first good one still gets handle 1, so none of the failures kept
  // a slot.
  EXPECT_EQ(ImageAdd("good.png"), 1);
}

TEST_F(ImagesTest, ContentDecidesWhenTheHintIsWrongOrMissing) {
  testapp::WriteSolidPng(Asset("really-png.jpg"), 5, 6, kBlue);
  testapp::WriteSolidPng(Asset("CAPITAL.PNG"), 7, 2, kBlue);
  Start();
  const int a = ImageAdd("really-png.jpg");
  // The width also proves that the load worked: a failure would return handle 0, whose width is
  // 10.
  EXPECT_EQ(ImageGetWidth(a), 5);
  const int b = ImageAdd("CAPITAL.PNG");
  EXPECT_EQ(ImageGetWidth(b), 7);
  EXPECT_TRUE(testapp::Diagnostics().empty()) << testapp::AllDiagnostics();
}

TEST_F(ImagesTest, AlphaPlaneIsKeptWhenTheFileHasOne) {
  testapp::WriteSolidPng(Asset("alpha.png"), 3, 3, {10, 20, 30, 77}, true);
  testapp::WriteSolidPng(Asset("opaque.png"), 3, 3, {10, 20, 30, 255}, false);
  Start();
  const int a = ImageAdd("alpha.png");
  ASSERT_NE(ImageGetAlpha(a), nullptr);
  // The picture is one solid colour, so the choice of pixel does not matter.
  EXPECT_EQ(ImageGetAlpha(a)[4], 77);
  const unsigned char* bits = ImageGetBits(a);
  ASSERT_NE(bits, nullptr);
  // The colour was written as red 10, green 20, blue 30 with alpha 77. Blue reads back as 30, so
  // the stored colours are not multiplied by alpha, which would leave about 9.
  EXPECT_EQ(bits[0], 30) << "pixels are stored blue, green, red";
  EXPECT_EQ(bits[2], 10);
  // Without alpha in the file there is no plane at all, so callers must test for null rather than
  // expect a plane filled with 255.
  EXPECT_EQ(ImageGetAlpha(ImageAdd("opaque.png")), nullptr);
}

TEST_F(ImagesTest, QueriesCheckTheHandleAgainstTheCount) {
  testapp::WriteSolidPng(Asset("one.png"), 2, 2, kBlue);
  Start();
  const int one = ImageAdd("one.png");
  // Handles 0 and 1 are in use here, so the count is 2 and is itself the first invalid handle. The
  // list adds a negative value, the highest handle a full table gives out (999) and the one beyond
  // it.
  const int count = one + 1;
  for (int handle : {-1, count, 999, 1000}) {
    testapp::ClearRecords();
    EXPECT_EQ(ImageGetWidth(handle), 0);
    EXPECT_EQ(ImageGetHeight(handle), 0);
    EXPECT_EQ(ImageGetBits(handle), nullptr);
    EXPECT_EQ(ImageGetAlpha(handle), nullptr);
    EXPECT_EQ(testapp::AllDiagnostics(),
              "ImageGetWidth - image does not exist\nImageGetHeight - image does not exist\n"
              "ImageGetBits - image does not exist\nImageGetAlpha - image does not exist\n")
        << handle;
  }
  EXPECT_EQ(ImageGetWidth(count - 1), 2);
}

TEST_F(ImagesTest, FullTableRefusesEvenKnownNames) {
  testapp::WriteSolidPng(Asset("p.png"), 1, 1, kBlue);
  Start();
  const int first = ImageAdd("p.png");
  ASSERT_EQ(first, 1);
  // Names differ, the file is the same: the table holds one slot per name.
  for (int i = 2; i <= 999; ++i) {
    const std::string link = "l" + std::to_string(i) + ".png";
    // A hard link gives the same file a new name without writing the picture another 998 times.
    // The temporary folder must be on a file system that supports such links.
    std::filesystem::create_hard_link(Asset("p.png"), Asset(link));
    ASSERT_EQ(ImageAdd(link.c_str()), i);
  }
  testapp::ClearRecords();
  // The check for a full table comes before the search by name, so even a loaded picture is
  // refused. It also comes before the file is opened: new.png does not exist, yet the message is
  // about the limit.
  EXPECT_EQ(ImageAdd("p.png"), 0);
  EXPECT_EQ(ImageAdd("new.png"), 0);
  EXPECT_EQ(testapp::AllDiagnostics(),
            "ImageAdd - Maximum number of images exceeded\n"
            "ImageAdd - Maximum number of images exceeded\n");
}

TEST_F(ImagesTest, ReplacementUpdatesViewsOrReportsWhyNot) {
  testapp::WriteSolidPng(Asset("small.png"), 4, 4, kBlue);
  testapp::WriteSolidPng(Asset("big.png"), 12, 8, kBlue);
  testapp::WriteSolidPng(Asset("other.png"), 3, 3, kBlue);
  Start();
  const int image = ImageAdd("small.png");
  const int other = ImageAdd("other.png");
  const int view = ViewAdd(image, 5, 5);
  // The view gets a size unlike either picture, so that 12 x 8 further down can only come from the
  // replacement.
  ViewSetSize(view, 40, 40);
  testapp::ClearRecords();

  // The handles in use are 1 and 2, so other + 1 is the 3 named in the message.
  EXPECT_EQ(ImageSetImage(other + 1, "big.png"), 0);
  EXPECT_EQ(ImageSetImage(image, "other.png"), 0);
  EXPECT_EQ(ImageSetImage(image, "small.png"), 0) << "even the slot's own name is refused";
  EXPECT_EQ(testapp::AllDiagnostics(),
            "ImageSetImage - Invalid image handle: 3\n"
            "ImageSetImage - error image already loaded: other.png\n"
            "ImageSetImage - error image already loaded: small.png\n");

  EXPECT_EQ(ImageSetImage(image, "big.png"), image);
  EXPECT_EQ(ImageGetWidth(image), 12);
  EXPECT_EQ(ViewGetWidth(view), 12) << "views of the image take the new size";
  EXPECT_EQ(ViewGetHeight(view), 8);
  // Returning the same handle shows that the name was changed along with the picture; otherwise
  // this call would load the file into a new slot.
  EXPECT_EQ(ImageAdd("big.png"), image) << "the slot now answers to its new name";

  testapp::ClearRecords();
  EXPECT_EQ(ImageSetImage(image, "gone.png"), 0);
  EXPECT_EQ(testapp::AllDiagnostics(),
            "ImageSetImage - File not found: " + folder_ + "Assets/gone.png\n");
  // A failed replacement is not undone. The handle stays valid but has no pixels, so callers must
  // be ready for null after ImageSetImage returns 0.
  EXPECT_EQ(ImageGetBits(image), nullptr) << "the former picture was discarded";
  HostRunFrames(1);  // a view of a slot without picture draws nothing, and nothing breaks
}

}  // namespace
