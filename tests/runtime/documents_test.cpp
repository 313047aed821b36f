// The document file store: handles, modes, limits, persistence and unwritable folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/test_app.h"
#include "tessaril.h"
#include "tessaril_host.h"

namespace {

// "f1", "f2", ... (built by appending: GCC 12 misreports "literal" + std::string).
std::string FileName(int i) {
  std::string name = "f";
  name += std::to_string(i);
  return name;
}

// Valid handles are 1 to kMaxOpen. 0 is what a failed open or create gives, so loops over handles
// start at 1.
constexpr int kMaxOpen = 29;

// Each test gets its own temporary folder and a running headless runtime, so handle numbers start
// from 1 in each test and files can't leak between tests.
class Documents : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testapp::MakeTempFolder("documents");
    ASSERT_TRUE(testapp::StartHeadless(folder_));
  }
  // The order matters. Shutdown comes first because it writes out documents still open, which
  // needs the folder in place. Owner permissions come back next, since entries can't be removed
  // from a folder without write permission. The permissions call throws if Documents is missing,
  // so a test that removes that folder has to put it back.
  void TearDown() override {
    HostShutdown();
    std::filesystem::permissions(folder_ + "Documents", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
    std::filesystem::remove_all(folder_);
  }
  // Writes straight to disk, bypassing the store, and replaces existing content. The temporary
  // stream is destroyed at the end of the statement, so the bytes are in the file before the next
  // call.
  void WriteRaw(const std::string& relative, const std::string& bytes) {
    std::ofstream(folder_ + relative, std::ios::binary) << bytes;
  }
  // Throws when the file is missing, which fails the test, so it also checks existence.
  std::uintmax_t SizeOf(const std::string& relative) {
    return std::filesystem::file_size(folder_ + relative);
  }
  // Relative paths are appended directly, so this has to end with a slash.
  std::string folder_;
};

TEST_F(Documents, HandlesAreTheLowestFreeEntryAndRunOutAfter29) {
  WriteRaw("Assets/a.dat", "x");
  WriteRaw("Documents/d.dat", "x");
  for (int i = 1; i <= kMaxOpen; ++i) {
    ASSERT_EQ(DocCreate(FileName(i).c_str()), i);
  }
  // Creates, document opens and asset opens all draw on one table, so with 29 entries taken each
  // kind fails, even for files that exist.
  EXPECT_EQ(DocCreate("more"), 0);
  EXPECT_EQ(DocOpen("d.dat"), 0);
  EXPECT_EQ(AssetOpen("a.dat"), 0);
  EXPECT_FALSE(std::filesystem::exists(folder_ + "Documents/more"));  // nothing was touched

  EXPECT_EQ(DocClose(7), 1);
  EXPECT_EQ(DocClose(3), 1);
  EXPECT_EQ(AssetOpen("a.dat"), 3);  // not rotating: the lowest free entry first
  EXPECT_EQ(DocOpen("d.dat"), 7);
  // Handles 3 and 7 are taken again, so the table is full. Freeing 29 then shows that the last
  // entry can be reused as well.
  EXPECT_EQ(DocCreate("more"), 0);
  EXPECT_EQ(DocClose(kMaxOpen), 1);
  EXPECT_EQ(DocCreate("more"), kMaxOpen);
}

TEST_F(Documents, BadHandlesAndDoubleCloseDoNothing) {
  char buffer[4] = {'a', 'b', 'c', 'd'};
  const int file = DocCreate("f.dat");
  ASSERT_EQ(file, 1);
  EXPECT_EQ(DocClose(file), 1);
  // In turn: the failure value, a negative, a handle already closed, the last valid entry never
  // opened, the first number past the table, and one far outside.
  for (int handle : {0, -1, file, kMaxOpen, kMaxOpen + 1, 1000}) {
    SCOPED_TRACE(handle);
    EXPECT_EQ(DocRead(handle, buffer, 4), 0);
    EXPECT_EQ(DocWrite(handle, buffer, 4), 0);
    EXPECT_EQ(DocSeek(handle, 0), 0);
    EXPECT_EQ(DocClose(handle), 0);
  }
  // The write through the closed handle did not reach the file it used to name.
  EXPECT_EQ(SizeOf("Documents/f.dat"), 0u);
  EXPECT_TRUE(testapp::Diagnostics().empty());  // the store writes nothing
}

TEST_F(Documents, CreateEmptiesAndOpenKeepsTheLength) {
  WriteRaw("Documents/keep.dat", std::string(100, 'k'));
  WriteRaw("Documents/empty.dat", std::string(100, 'e'));

  const int created = DocCreate("empty.dat");
  ASSERT_NE(created, 0);
  EXPECT_EQ(SizeOf("Documents/empty.dat"), 0u);
  EXPECT_EQ(DocClose(created), 1);

  const int opened = DocOpen("keep.dat");
  ASSERT_NE(opened, 0);
  // 32 bytes over the start of a 100-byte file leave the last 68 as they were. An open that
  // emptied the file would leave only 32.
  const std::string patch(32, 'P');
  EXPECT_EQ(DocWrite(opened, patch.data(), 32), 32);
  EXPECT_EQ(DocClose(opened), 1);
  std::ifstream in(folder_ + "Documents/keep.dat", std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, patch + std::string(68, 'k'));
}

// Writes through DocOpen go to a copy that replaces the document whole on DocClose: until then
// the document on disk is the old one, and afterwards no copy is left beside it.
TEST_F(Documents, AnOpenedDocumentIsReplacedWholeOnClose) {
  WriteRaw("Documents/table.dat", "0123456789");
  const int file = DocOpen("table.dat");
  ASSERT_NE(file, 0);
  char buffer[8] = {};
  // Writing at 4 covers the digits 4 and 5 and leaves the position at 6, so the next read gives
  // "67". Going back to 3 then reads "3ab", the old byte followed by the new ones.
  EXPECT_EQ(DocSeek(file, 4), 1);
  EXPECT_EQ(DocWrite(file, "ab", 2), 2);
  EXPECT_EQ(DocRead(file, buffer, 2), 2);  // reads go on in the copy, at the position
  EXPECT_EQ(std::string(buffer, 2), "67");
  EXPECT_EQ(DocSeek(file, 3), 1);
  EXPECT_EQ(DocRead(file, buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "3ab");

  const int reader = DocOpen("table.dat");  // a second handle still sees the old document
  ASSERT_NE(reader, 0);
  EXPECT_EQ(DocRead(reader, buffer, 8), 8);
  EXPECT_EQ(std::string(buffer, 8), "01234567");
  EXPECT_EQ(DocClose(reader), 1);

  EXPECT_EQ(DocClose(file), 1);
  std::ifstream in(folder_ + "Documents/table.dat", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "0123ab6789");
  // The whole folder is listed, so a leftover copy shows up whatever its name is.
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(folder_ + "Documents")) {
    names.push_back(item.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"table.dat"});
}

// A document still open for writing at shutdown is saved like a closed one.
TEST_F(Documents, AnOpenedDocumentLeftOpenIsSavedAtShutdown) {
  WriteRaw("Documents/left.dat", "old!");
  const int file = DocOpen("left.dat");
  ASSERT_NE(file, 0);
  // Three bytes over the four of "old!" keep the final "!", so the saved result also proves that
  // the old tail was carried over.
  ASSERT_EQ(DocWrite(file, "new", 3), 3);
  HostShutdown();
  ASSERT_TRUE(testapp::StartHeadless(folder_));
  std::ifstream in(folder_ + "Documents/left.dat", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "new!");
}

TEST_F(Documents, ReadWriteSeekAndTheEndOfTheFile) {
  const int file = DocCreate("rw.dat");
  ASSERT_NE(file, 0);
  EXPECT_EQ(DocWrite(file, "0123456789", 10), 10);
  char buffer[16] = {};
  EXPECT_EQ(DocSeek(file, 6), 1);
  EXPECT_EQ(DocRead(file, buffer, 16), 4);  // fewer than asked near the end
  EXPECT_EQ(std::string(buffer, 4), "6789");
  EXPECT_EQ(DocRead(file, buffer, 16), 0);
  EXPECT_EQ(DocSeek(file, -1), 0);
  // Writing straight after reading, without a seek in between, lands at the position.
  EXPECT_EQ(DocSeek(file, 2), 1);
  EXPECT_EQ(DocRead(file, buffer, 2), 2);
  // C's stdio streams need a positioning call between a read and a write; callers of the store
  // don't. The read of 2 and 3 leaves the position at 4, the write covers 4 and 5, and the next
  // read starts at 6.
  EXPECT_EQ(DocWrite(file, "ab", 2), 2);
  EXPECT_EQ(DocRead(file, buffer, 2), 2);
  EXPECT_EQ(std::string(buffer, 2), "67");
  EXPECT_EQ(DocClose(file), 1);
  std::ifstream in(folder_ + "Documents/rw.dat", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "0123ab6789");
}

TEST_F(Documents, FoldersAreNotMixedAndAssetsAreReadOnly) {
  WriteRaw("Assets/shipped.dat", "asset");
  EXPECT_EQ(DocOpen("shipped.dat"), 0);
  const int asset = AssetOpen("shipped.dat");
  ASSERT_NE(asset, 0);
  // The refused write leaves the position alone: the read below still gets all five bytes from the
  // start.
  EXPECT_EQ(DocWrite(asset, "zz", 2), 0);
  char buffer[8] = {};
  EXPECT_EQ(DocRead(asset, buffer, 8), 5);
  EXPECT_EQ(DocClose(asset), 1);
  EXPECT_EQ(AssetOpen("missing.dat"), 0);
  // On POSIX systems a directory can be opened for reading, so a successful open alone does not
  // prove that the name is a file.
  std::filesystem::create_directory(folder_ + "Assets/Sounds");
  EXPECT_EQ(AssetOpen("Sounds"), 0);  // a folder is not a file
  EXPECT_EQ(DocOpen("missing.dat"), 0);
  EXPECT_EQ(DocCreate("no/such/folder.dat"), 0);
  EXPECT_EQ(DocCreate(nullptr), 0);
  EXPECT_EQ(DocCreate("next.dat"), 1);  // failed opens took no entry
}

TEST_F(Documents, LongPathsAreNotCut) {
  std::string sub = "Documents";
  std::string name;
  // Each pass adds 61 characters and creates one level, as create_directory does not make missing
  // parents. `sub` is the path from the test folder, while `name` is the same path as DocCreate
  // takes it, relative to Documents. Single components stay at 60 characters, so only the total
  // length is tested.
  while ((folder_ + sub).size() < 400) {
    sub += "/" + std::string(60, 's');
    name += std::string(60, 's') + "/";
    std::filesystem::create_directory(folder_ + sub);
  }
  name += "deep.dat";
  const int file = DocCreate(name.c_str());
  ASSERT_NE(file, 0);
  EXPECT_EQ(DocWrite(file, "deep", 4), 4);
  EXPECT_EQ(DocClose(file), 1);
  EXPECT_EQ(SizeOf(sub + "/deep.dat"), 4u);
}

TEST_F(Documents, WrittenFilesSurviveARestart) {
  std::vector<unsigned char> bytes(300);
  // The values wrap at 256, and as 7 is odd the first 256 bytes hold every byte value once. Zeros
  // and line-end bytes therefore have to survive the round trip too.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7);
  const int file = DocCreate("Scores.dat");
  ASSERT_NE(file, 0);
  ASSERT_EQ(DocWrite(file, bytes.data(), 300), 300);
  ASSERT_EQ(DocClose(file), 1);
  const int left = DocCreate("left-open.dat");  // never closed: shutdown closes it
  ASSERT_NE(left, 0);
  ASSERT_EQ(DocWrite(left, "open", 4), 4);

  HostShutdown();
  ASSERT_TRUE(testapp::StartHeadless(folder_));
  EXPECT_EQ(DocCreate("probe.dat"), 1);  // the table starts empty again
  const int again = DocOpen("Scores.dat");
  ASSERT_EQ(again, 2);
  // Larger than the file, so the count of 300 shows that nothing was added to it.
  std::vector<unsigned char> back(400);
  EXPECT_EQ(DocRead(again, back.data(), 400), 300);
  back.resize(300);
  EXPECT_EQ(back, bytes);
  EXPECT_EQ(SizeOf("Documents/left-open.dat"), 4u);
}

TEST_F(Documents, AnUnwritableDocumentsFolderGivesZero) {
  WriteRaw("Documents/old.dat", "old");
  std::filesystem::remove_all(folder_ + "Documents");
  // A plain file in the folder's place makes opens fail for the superuser too, which permissions
  // alone would not.
  WriteRaw("Documents", "a file where the folder should be");
  EXPECT_EQ(DocCreate("new.dat"), 0);
  EXPECT_EQ(DocOpen("old.dat"), 0);
  std::filesystem::remove(folder_ + "Documents");
  // TearDown changes this folder's permissions and needs the path to exist.
  std::filesystem::create_directory(folder_ + "Documents");
}

TEST_F(Documents, AReadOnlyDocumentsFolderGivesZero) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  WriteRaw("Documents/old.dat", "old");
  ::chmod((folder_ + "Documents").c_str(), 0555);
  ::chmod((folder_ + "Documents/old.dat").c_str(), 0444);
  EXPECT_EQ(DocCreate("new.dat"), 0);
  // The file is still readable here, yet DocOpen fails: documents are opened for reading and
  // writing, never read-only as a fallback.
  EXPECT_EQ(DocOpen("old.dat"), 0);
  EXPECT_EQ(DocCreate("next.dat"), 0);
  ::chmod((folder_ + "Documents/old.dat").c_str(), 0644);
}

}  // namespace

// Folders named by the host for one start replace the folder's own Assets/ and Documents/
// (the documents folder is made when missing); the start after that is back to the folder's.
TEST_F(Documents, FoldersNamedByTheHostHoldForOneStart) {
  // SetUp has already started the runtime, and the named folders apply to the next start.
  HostShutdown();
  const std::string shared = folder_ + "shared/";
  const std::string data = folder_ + "home/data/";
  std::filesystem::create_directories(shared);
  // Only the parent is made; home/data/ itself is left for the start to create.
  std::filesystem::create_directories(folder_ + "home");
  // The same name with different content in each folder, so the single byte read tells which
  // folder served it.
  WriteRaw("shared/a.dat", "s");
  WriteRaw("Assets/a.dat", "o");

  HostSetFolders(shared.c_str(), data.c_str());
  ASSERT_TRUE(testapp::StartHeadless(folder_));
  char byte = 0;
  const int asset = AssetOpen("a.dat");
  ASSERT_GT(asset, 0);
  EXPECT_EQ(DocRead(asset, &byte, 1), 1);
  EXPECT_EQ(byte, 's');
  const int doc = DocCreate("d.dat");
  ASSERT_GT(doc, 0);
  EXPECT_EQ(DocWrite(doc, "x", 1), 1);
  EXPECT_EQ(DocClose(doc), 1);
  EXPECT_TRUE(std::filesystem::exists(data + "d.dat"));
  EXPECT_FALSE(std::filesystem::exists(folder_ + "Documents/d.dat"));
  HostShutdown();

  // No HostSetFolders call comes before this start, so d.dat, which exists only in home/data/, is
  // not found.
  ASSERT_TRUE(testapp::StartHeadless(folder_));
  EXPECT_EQ(DocOpen("d.dat"), 0);  // the folder's own Documents/ again
  const int own = AssetOpen("a.dat");
  ASSERT_GT(own, 0);
  EXPECT_EQ(DocRead(own, &byte, 1), 1);
  EXPECT_EQ(byte, 'o');
}
