// LPC sheets: loading with the size checks, and image lookups (present, missing, out of the table
// or of the sheet).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/heap_block.h"
#include "graphics/gdi/lpc_sheet.h"
#include "lpc_fixture.h"
#include "support/test_support.h"
#include "targa_test_util.h"

using targatest::Boxes;

namespace {

using lpctest::Put32;

// A sheet with image 0 (3 x 2) and image 2 (1 x 1).
std::string Sheet() {
  return lpctest::SheetBytes(3, 32, {{0, 3, 2, {255, 1, 0, 1, 128, 2, 0, 0, 0, 0}}, {2, 1, 1, {255, 3, 0, 0}}});
}

class LpcSheetTest : public ::testing::Test {
 protected:
  void TearDown() override { FreeBuffer(sheet_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(qktest::WriteHostFile(dir_.file(name), bytes));
    return targatest::GamePath(dir_.file(name));
  }
  qktest::TempDir dir_;
  uint8_t* sheet_ = nullptr;
};

TEST_F(LpcSheetTest, LoadsTheWholeSheetAndAnswersImageSizes) {
  const std::string file = Sheet();
  ASSERT_TRUE(LoadLpc(&sheet_, Write("unit.lpc", file).c_str()));
  EXPECT_EQ(memcmp(sheet_, file.data(), file.size()), 0);
  EXPECT_EQ(LpcImageCount(sheet_), 3u);
  EXPECT_EQ(LpcBitsPerPixel(sheet_), 32u);
  EXPECT_EQ(LpcPaletteColor(sheet_, 2), 0x02020202u);

  int32_t w = 0, h = 0;
  ASSERT_TRUE(GetLpcImageSize(sheet_, 0, &w, &h));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  ASSERT_TRUE(GetLpcImageSize(sheet_, 2, &w, &h));
  EXPECT_EQ(w, 1);
  LpcImage image;
  ASSERT_TRUE(GetLpcImage(sheet_, 2, &image));
  EXPECT_EQ(image.codes[0], 255);
  EXPECT_EQ(image.codesEnd, sheet_ + file.size());

  w = h = -7;
  for (int32_t index : {1, 383, 384, -1}) {
    EXPECT_FALSE(GetLpcImageSize(sheet_, index, &w, &h)) << index;
    EXPECT_EQ(w, -7);
  }
  EXPECT_FALSE(GetLpcImageSize(nullptr, 0, &w, &h));
}

// The writer codes each row: opaque pixels as (alpha, index), transparent runs as skips of at most
// 255, and a row's transparent end left to its end code.
TEST_F(LpcSheetTest, AnEncodedSheetCodesRowsAsTheReaderTakesThem) {
  LpcSheetImage wide{300, 2, std::vector<uint16_t>(600, 0)};
  wide.pixels[299] = 0xFF07;  // the first row's last pixel, behind 299 transparent ones
  wide.pixels[300] = 0x8009;  // the second row's first, half transparent; the rest empty
  LpcSheetImage dot{1, 1, {0xFF03}};
  uint32_t palette[256];
  for (uint32_t i = 0; i < 256; ++i) palette[i] = i * 0x01010101u;
  std::vector<uint8_t> out;
  EncodeLpcSheet(palette, {wide, dot}, &out);
  const std::string want =
      lpctest::SheetBytes(2, 32, {{0, 300, 2, {0, 255, 0, 44, 255, 7, 0, 0, 128, 9, 0, 0}}, {1, 1, 1, {255, 3, 0, 0}}});
  EXPECT_EQ(std::string(out.begin(), out.end()), want);
}

TEST_F(LpcSheetTest, RecordsOutsideTheSheetGiveNoImage) {
  std::string file = Sheet();
  const uint32_t dataSize = (uint32_t)(file.size() - kLpcHeaderSize);
  Put32(file, kLpcOffsetTable + 4, dataSize - 8);  // record header cut by the end of the data
  Put32(file, kLpcOffsetTable + 12, 0xFFFFFFF0);   // far beyond
  Put32(file, kLpcOffsetTable + 16, 0);             // a width no image can have
  std::string big = file;
  Put32(big, kLpcHeaderSize, 0x10000);
  ASSERT_TRUE(LoadLpc(&sheet_, Write("bad.lpc", file).c_str()));
  int32_t w, h;
  for (int32_t index : {1, 3}) EXPECT_FALSE(GetLpcImageSize(sheet_, index, &w, &h)) << index;
  ASSERT_TRUE(LoadLpc(&sheet_, Write("big.lpc", big).c_str()));
  EXPECT_FALSE(GetLpcImageSize(sheet_, 0, &w, &h));
}

TEST_F(LpcSheetTest, BadFilesAreRefusedWithOneBox) {
  std::string tooLong = Sheet();
  Put32(tooLong, 8, (uint32_t)(tooLong.size() - kLpcHeaderSize + 1));
  std::string huge = Sheet();
  Put32(huge, 8, 0xFFFFFFFF);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"long.lpc", tooLong}, {"huge.lpc", huge}, {"short.lpc", std::string(100, '\0')}};
  for (const auto& c : cases) {
    ASSERT_TRUE(LoadLpc(&sheet_, Write("good.lpc", Sheet()).c_str()));
    Boxes boxes;
    const std::string path = Write(c.name, c.bytes);
    EXPECT_FALSE(LoadLpc(&sheet_, path.c_str())) << c.name;
    EXPECT_EQ(sheet_, nullptr) << c.name;  // the old sheet is freed, no new one kept
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes.last(), "LoadLpc|LPCファイル読み込み失敗 " + path) << c.name;
  }
  Boxes boxes;
  const std::string missing = targatest::GamePath(dir_.file("none.lpc"));
  EXPECT_FALSE(LoadLpc(&sheet_, missing.c_str()));
  EXPECT_EQ(boxes.last(), "LoadLpc|LPCファイル読み込み失敗 " + missing);
  EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace
