/*
 * Checks reading game files out of a pack that stands in for a folder, the lookup in its index,
 * and the writer that makes it. The PackRoad tests build a small pack in a temporary game folder
 * and then ask for files by their ordinary loose path, so a read goes through loose file, pack
 * name, index and data in turn. Message boxes are recorded and compared as text. The open pack is
 * a single global, gPackInfo, which has to be null again when each of these tests ends.
 */
#include "base/pac_pack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "base/file_access.h"
#include "base/heap_block.h"
#include "platform/message_box.h"
#include "support/test_support.h"

namespace {

using qktest::ReadHostFile;
using qktest::TempDir;
using qktest::WriteHostFile;

// A game folder whose SubFrame\Data folder is stood in for by SubFrame\Data.pac.
struct PackRoad : ::testing::Test {
  // The two paths below are built from this member, so it must stay declared before them.
  TempDir game;
  std::string pack = game.file("SubFrame/Data.pac");
  std::string city = game.path() + "\\SubFrame\\Data\\CityInfo.dat";
  void SetUp() override {
    // This puts SubFrame on disk but no Data folder, so the first reads can only be served by the
    // pack.
    ASSERT_TRUE(WriteHostFile(game.file("SubFrame/.keep"), ""));
    ASSERT_TRUE(WritePackFile(pack.c_str(), {{"CityInfo.dat", std::string(100, 'p')},
                                             {"a.dat", "AAAA"},
                                             {"Zeta.dat", "zz"}}));
    MessageBoxRecorderBegin(0);
  }
  void TearDown() override {
    MessageBoxRecorderEnd();
    EXPECT_EQ(gPackInfo, nullptr);  // no read leaves the pack open
  }
  // Joins the recorded boxes as "title|text" lines, so one comparison checks their number, order
  // and wording; an empty string means none was shown.
  std::string Boxes() {
    std::string all;
    for (const MessageBoxRecord& r : MessageBoxRecorded()) all += r.title + "|" + r.text + "\n";
    return all;
  }
};

TEST_F(PackRoad, ReadsFromThePackWhenThereIsNoLooseFile) {
  char buffer[8] = {};
  // Offset 96 and length 4 take the last four of the 100 bytes, ending exactly at the entry's end.
  ASSERT_TRUE(FileReadAt(city.c_str(), buffer, 96, 4));
  EXPECT_EQ(std::string(buffer, 4), "pppp");
  EXPECT_EQ(FileSizeGet(city.c_str()), 100);
  EXPECT_EQ(GetPackFileSize((game.path() + "\\SubFrame\\Data\\CITYINFO.DAT").c_str()), 100u);

  uint8_t* table = nullptr;
  uint32_t count = 0;
  ASSERT_NE(LoadFile(&table, 24, &count, city.c_str()), nullptr);
  EXPECT_EQ(count, 4u);  // 100 / 24, the remainder ignored but read
  // Comparing 102 bytes shows the two zero bytes that LoadFile puts behind the data.
  EXPECT_EQ(std::string((char*)table, 102), std::string(100, 'p') + std::string(2, '\0'));
  FreeBuffer(table);
  EXPECT_EQ(Boxes(), "");
}

// A loose file that replaces the packed one of 100 bytes is read whole at its own size, shorter or
// longer than the pack's.
TEST_F(PackRoad, ALooseFileReplacesThePackedOneWhole) {
  for (uint32_t looseSize : {30u, 250u}) {
    SCOPED_TRACE(looseSize);
    const std::string loose(looseSize, 'L');
    ASSERT_TRUE(WriteHostFile(game.file("SubFrame/Data/CityInfo.dat"), loose));
    char buffer[4] = {};
    ASSERT_TRUE(FileReadAt(city.c_str(), buffer, 0, 4));
    EXPECT_EQ(std::string(buffer, 4), "LLLL");
    EXPECT_EQ(FileSizeGet(city.c_str()), looseSize);
    uint8_t* table = nullptr;
    uint32_t count = 0;
    ASSERT_NE(LoadFile(&table, 10, &count, city.c_str()), nullptr);
    // Ten-byte records give 3 for the loose 30 bytes and 25 for 250; the packed size of 100 would
    // give 10.
    EXPECT_EQ(count, looseSize / 10);
    EXPECT_EQ(std::string((char*)table, looseSize + 2), loose + std::string(2, '\0'));
    FreeBuffer(table);
  }
  EXPECT_EQ(Boxes(), "");
}

TEST_F(PackRoad, MissingEntriesAreReportedWithThePath) {
  std::string missing = game.path() + "\\SubFrame\\Data\\Nothing.dat";
  char buffer[4];
  EXPECT_FALSE(FileReadAt(missing.c_str(), buffer, 0, 4));
  EXPECT_EQ(FileSizeGet(missing.c_str()), -1);
  uint8_t* table = nullptr;
  // Starts at 9 so that the 0 below proves a failed load writes the count.
  uint32_t count = 9;
  EXPECT_EQ(LoadFile(&table, 4, &count, missing.c_str()), nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(Boxes(), "ERROR|ファイルハンドルを取得できませんでした。FILE NAME =　" + missing + "\nERROR|" + missing +
                         " File Not Found\n");
  MessageBoxRecorderClear();
  // The pack's name comes from the folder part of the path (SubFrame\Data gives
  // SubFrame\Data.pac), so a bare file name leaves nothing to open.
  EXPECT_FALSE(ReadPackFile(buffer, 0, 4, "NoFolder.dat"));
  EXPECT_EQ(Boxes(), "ReadPackFile|パックファイル名を取得できなかった\n");
}

TEST_F(PackRoad, ReadsStayInsideTheirEntry) {
  std::string a = game.path() + "\\SubFrame\\Data\\a.dat";
  char buffer[8] = {};
  EXPECT_TRUE(ReadPackFile(buffer, 0, 4, a.c_str()));
  // Offset plus length may equal the entry's 4 bytes, so an empty read at the very end succeeds.
  EXPECT_TRUE(ReadPackFile(buffer, 4, 0, a.c_str()));
  EXPECT_FALSE(ReadPackFile(buffer, 1, 4, a.c_str()));  // would run into the next entry
  EXPECT_FALSE(ReadPackFile(buffer, 0, 5, a.c_str()));
  EXPECT_FALSE(ReadPackFile(nullptr, 0, 1, a.c_str()));
}

// The refused second open leaves the first pack open, so exactly one close succeeds. The second
// close fails without a box.
TEST_F(PackRoad, OnlyOnePackIsOpenAtATime) {
  ASSERT_TRUE(OpenPackFile(pack.c_str()));
  EXPECT_FALSE(OpenPackFile(pack.c_str()));
  EXPECT_TRUE(ClosePackFile());
  EXPECT_FALSE(ClosePackFile());
  EXPECT_EQ(Boxes(), "OpenPackFile|パックファイルハンドルが使用中です。クローズしてください\n");
}

// Each case changes one thing in a good pack of 306 bytes: a 32-byte header, three 56-byte index
// entries ending at 200, then the data. The file read is a.dat, whose own data is whole even when
// the last byte of Zeta.dat is cut off, so the checks have to cover the whole index and not just
// the wanted entry.
TEST_F(PackRoad, DamagedPacksAreRefused) {
  const std::string good = ReadHostFile(pack);
  // Overwrites one little-endian field: the header holds the entry count at 4 and the index size
  // at 8, and an index entry holds its size at 32 and its offset at 36.
  auto with = [&](size_t at, uint32_t v) {
    std::string bytes = good;
    uint8_t b[4];
    StoreU32LE(b, v);
    bytes.replace(at, 4, (const char*)b, 4);
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The large numbers also catch checks done in 32 bits: 0x40000000 entries * 56 wraps to 0, and
  // 200 + 0xFFFFFFF0 wraps to 184, which would seem to lie inside the file.
  const Case cases[] = {
      {"header cut short", good.substr(0, 20)},
      {"index cut short", good.substr(0, 100)},
      {"last entry's data cut short", good.substr(0, good.size() - 1)},
      {"index size below its entries", with(8, 32 + 56 * 3 - 1)},
      {"index size past the file", with(8, (uint32_t)good.size() + 1)},
      {"huge entry count", with(4, 0x40000000)},
      {"entry size past the file", with(32 + 32, 0xFFFFFFF0)},
      {"entry offset past the file", with(32 + 36, 0x7FFFFFFF)},
  };
  std::string a = game.path() + "\\SubFrame\\Data\\a.dat";
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteHostFile(pack, c.bytes));
    char buffer[4];
    EXPECT_FALSE(ReadPackFile(buffer, 0, 4, a.c_str())) << c.what;
    EXPECT_EQ(GetPackFileSize(a.c_str()), 0u) << c.what;
    EXPECT_EQ(gPackInfo, nullptr) << c.what;
  }
  // With the good bytes back the same lookup works, so the refusals left no state behind.
  ASSERT_TRUE(WriteHostFile(pack, good));
  EXPECT_EQ(GetPackFileSize(a.c_str()), 4u);
}

TEST(FindPackEntry, BinarySearchThenExactScan) {
  std::vector<PackFileEntry> entries(7);
  const char* names[] = {"a.dat", "B.dat", "c.dat", "CityInfo.dat", "d.dat", "X.tga", "y.tga"};
  for (size_t i = 0; i < entries.size(); ++i) std::strcpy(entries[i].name, names[i]);
  PackHeader header = {};
  header.entryCount = (uint32_t)entries.size();
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(FindPackEntry(&header, entries.data(), names[i]), (int)i) << names[i];
  }
  EXPECT_EQ(FindPackEntry(&header, entries.data(), "CITYINFO.DAT"), 3);
  EXPECT_EQ(FindPackEntry(&header, entries.data(), "b.DAT"), 1);
  EXPECT_EQ(FindPackEntry(&header, entries.data(), "e.dat"), -1);
  // Out of order: the binary search misses, the exact scan finds it (its case must match).
  std::swap(entries[0], entries[6]);
  // Every other name sorts after a.dat, so halving the range turns towards the front, away from
  // index 6.
  EXPECT_EQ(FindPackEntry(&header, entries.data(), "a.dat"), 6);
  EXPECT_EQ(FindPackEntry(&header, entries.data(), "A.DAT"), -1);
  // The count in the header sets the limit, not the vector, which still holds seven entries.
  header.entryCount = 0;
  EXPECT_EQ(FindPackEntry(&header, entries.data(), "a.dat"), -1);
  EXPECT_EQ(FindPackEntry(nullptr, entries.data(), "a.dat"), -1);
}

TEST(WritePackFile, SortsCaseInsensitivelyAndRefusesBadNames) {
  TempDir dir;
  std::string path = dir.file("P.pac");
  ASSERT_TRUE(WritePackFile(path.c_str(), {{"b", "2"}, {"_", "3"}, {"A", "1"}}));
  std::string raw = ReadHostFile(path);
  ASSERT_EQ(raw.size(), 32u + 3 * 56 + 3);
  EXPECT_EQ(LoadU32LE((const uint8_t*)raw.data() + 4), 3u);
  EXPECT_EQ(LoadU32LE((const uint8_t*)raw.data() + 8), 32u + 3 * 56);
  // Letters compare as lower case, so '_' (0x5F) sorts before A and b although 'A' is 0x41.
  EXPECT_STREQ(raw.data() + 32, "_");
  EXPECT_STREQ(raw.data() + 32 + 56, "A");
  EXPECT_STREQ(raw.data() + 32 + 112, "b");
  // The data follows the sorted index, not the order passed in: "_" has 3, "A" has 1 and "b" has
  // 2.
  EXPECT_EQ(raw.substr(32 + 3 * 56), "312");

  MessageBoxRecorderBegin(0);
  // An empty name, one with a folder in it, and one of 34 characters, more than the 32 bytes
  // before the entry's size field.
  for (const char* bad : {"", "sub\\x.dat", "0123456789012345678901234567890123"})
    EXPECT_FALSE(WritePackFile(path.c_str(), {{bad, "x"}})) << bad;
  // Lookups ignore case, so these two would be the same entry.
  EXPECT_FALSE(WritePackFile(path.c_str(), {{"a.dat", "1"}, {"A.DAT", "2"}}));
  MessageBoxRecorderEnd();
}

}  // namespace
