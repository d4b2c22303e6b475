// TargaSurface images: the header and block they are made of, and reading them from TGA files
// (power-of-two squares, ".lpg" names, short files, bad depths and sizes).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/test_support.h"
#include "targa_test_util.h"
#include "tga_test_files.h"

using targatest::Boxes;
using targatest::Px;

namespace {

// A TGA file of w x h at bpp whose pixel bytes count up from 1 (bytes behind the header).
std::string TgaFile(int w, int h, int bpp, size_t pixelBytes) {
  std::string f(18 + pixelBytes, '\0');
  f[2] = 2;
  f[8] = 7;  // an origin the reader does not take over
  f[12] = char(w & 255), f[13] = char(w >> 8);
  f[14] = char(h & 255), f[15] = char(h >> 8);
  f[16] = char(bpp);
  for (size_t i = 0; i < pixelBytes; ++i) f[18 + i] = char(1 + i % 250);
  return f;
}

TEST(TargaSurfaceTest, CreateWritesTheHeaderAndAZeroedBlock) {
  TargaSurface s;
  ASSERT_TRUE(CreateTargaSurface(&s, 0x0102, 3, 300, 2, 32));
  const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 2, 1, 3, 0, 44, 1, 2, 0, 32, 8};
  EXPECT_EQ(memcmp(s.block, header, 18), 0);
  EXPECT_EQ(s.pixels, s.block + 18);
  EXPECT_EQ(s.end, s.pixels + 300 * 2 * 4);
  EXPECT_EQ(s.blockSize, 300u * 2 * 4 + 48);
  for (uint8_t* p = s.pixels; p < s.block + s.blockSize; ++p) ASSERT_EQ(*p, 0);
  // The pixel of screen row 0 lies in the last memory row.
  EXPECT_EQ(TargaPixel(&s, 5, 0), s.pixels + (300 + 5) * 4);

  ASSERT_TRUE(CreateTargaSurface(&s, 0, 0, 3, 1, 24));  // replaces the old block
  EXPECT_EQ(s.block[17], 0);
  EXPECT_EQ(s.blockSize, 9u + 48);
  ReleaseTargaSurface(&s);
  EXPECT_EQ(s.block, nullptr);
  EXPECT_EQ(s.pixels, nullptr);
  EXPECT_EQ(s.end, nullptr);
  EXPECT_EQ(TargaWidth(&s), 0);
}

TEST(TargaSurfaceTest, CreateRefusesBadDepthsAndSizes) {
  struct Case {
    int w, h, bpp;
    const char* text;
  } cases[] = {
      {4, 4, 16, "ピクセルの設定が間違っている 01"},
      {4, 4, 0, "ピクセルの設定が間違っている 01"},
      {-1, 4, 32, "画像の大きさが範囲外です -1x4"},
      {4, kTargaMaxSide + 1, 32, "画像の大きさが範囲外です 4x8193"},
  };
  for (const Case& c : cases) {
    Boxes boxes;
    TargaSurface s;
    ASSERT_TRUE(CreateTargaSurface(&s, 0, 0, 2, 2, 32));
    EXPECT_FALSE(CreateTargaSurface(&s, 0, 0, c.w, c.h, c.bpp)) << c.w << "x" << c.h << "@" << c.bpp;
    EXPECT_EQ(s.block, nullptr);  // the old image is gone, nothing half made is left
    EXPECT_EQ(boxes.last(), std::string("CreateTargaSurface|") + c.text);
  }
}

class TargaFileTest : public ::testing::Test {
 public:
  std::string Write(const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(qktest::WriteHostFile(dir_.file(name), bytes));
    return targatest::GamePath(dir_.file(name));
  }

 protected:
  qktest::TempDir dir_;
  TargaSurface s_;
};

TEST_F(TargaFileTest, LoadsSizeDepthAndPixelBytesAsTheyStand) {
  const std::string file = TgaFile(3, 2, 24, 18);
  const std::string path = Write("a.tga", file);
  ASSERT_TRUE(LoadTargaSurface(&s_, path.c_str()));
  EXPECT_EQ(TargaWidth(&s_), 3);
  EXPECT_EQ(TargaHeight(&s_), 2);
  EXPECT_EQ(TargaBpp(&s_), 24);
  EXPECT_EQ(s_.block[8], 0);  // the origin of the file is not taken over
  EXPECT_EQ(memcmp(s_.pixels, file.data() + 18, 18), 0);
  EXPECT_EQ(Px(s_, 0, 1), 0x030201u);  // first file pixel: bottom-left
}

TEST_F(TargaFileTest, Pow2MakesTheSmallestSquareAndReadsThatManyBytes) {
  // 100 x 60 becomes 128 x 128; the file holds only its own pixels, so the rest stays zero.
  const std::string path = Write("wide.tga", TgaFile(100, 60, 32, 100 * 60 * 4));
  ASSERT_TRUE(ReadTargaFile(1, &s_, path.c_str()));
  EXPECT_EQ(TargaWidth(&s_), 128);
  EXPECT_EQ(TargaHeight(&s_), 128);
  EXPECT_EQ(s_.block[17], 8);
  EXPECT_EQ(s_.pixels[0], 1);
  EXPECT_EQ(s_.pixels[100 * 60 * 4 - 1], (100 * 60 * 4 - 1) % 250 + 1);
  EXPECT_EQ(s_.pixels[100 * 60 * 4], 0);
  EXPECT_EQ(s_.end[-1], 0);

  const std::string tiny = Write("tiny.tga", TgaFile(1, 1, 8, 1));
  ASSERT_TRUE(ReadTargaFile(1, &s_, tiny.c_str()));
  EXPECT_EQ(TargaWidth(&s_), 2);  // never below 2
}

TEST_F(TargaFileTest, LpgNamesReadTheTgaFileAndTheNameIsChanged) {
  Write("pic.tga", TgaFile(2, 2, 32, 16));
  const std::string lpg = Write("pic.lpg", TgaFile(5, 5, 32, 100));
  char path[512];
  snprintf(path, sizeof path, "%s", lpg.c_str());
  ASSERT_TRUE(LoadTargaImage(0, &s_, path));
  EXPECT_EQ(TargaWidth(&s_), 2);
  EXPECT_EQ(std::string(path), targatest::GamePath(dir_.file("pic.tga")));

  // The extension is compared exactly: "LPG" names the file itself (found without regard to case).
  snprintf(path, sizeof path, "%s", targatest::GamePath(dir_.file("pic.LPG")).c_str());
  ASSERT_TRUE(LoadTargaImage(0, &s_, path));
  EXPECT_EQ(TargaWidth(&s_), 5);
  EXPECT_EQ(std::string(path), targatest::GamePath(dir_.file("pic.LPG")));
}

TEST_F(TargaFileTest, BadFilesAreRefusedAndLeaveTheSurfaceEmpty) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"depth16.tga", TgaFile(2, 2, 16, 8)},
      {"huge.tga", TgaFile(0xFFFF, 0xFFFF, 32, 4)},
      {"pow2huge.tga", TgaFile(kTargaMaxSide + 1, 1, 32, 4)},
  };
  for (const Case& c : cases) {
    Boxes boxes;
    ASSERT_TRUE(CreateTargaSurface(&s_, 0, 0, 2, 2, 32));
    EXPECT_FALSE(ReadTargaFile(std::string(c.name) == "pow2huge.tga", &s_, Write(c.name, c.bytes).c_str())) << c.name;
    EXPECT_EQ(s_.block, nullptr) << c.name;
    EXPECT_EQ(boxes.size(), 1u) << c.name;
  }
  Boxes boxes;
  EXPECT_FALSE(LoadTargaSurface(&s_, targatest::GamePath(dir_.file("missing.tga")).c_str()));
  EXPECT_EQ(boxes.size(), 1u);
}

// The image ID is passed over and run-length packets are unpacked; a stream that ends early leaves
// the rest zero, like a short file. Image types that are not read are refused. A file image in
// memory reads the same.
TEST_F(TargaFileTest, ImageIdAndRunLengthPacketsAreRead) {
  std::string file = TgaFile(4, 2, 32, 32);
  for (int i = 0; i < 16; ++i) file[18 + 16 + i] = char(i < 12 ? 9 : 1 + i);  // a run of three pixels
  const std::string withId = tgatest::WithImageId(file, 4);
  const std::string packed = tgatest::RunLength(withId, 22, 4);
  ASSERT_LT(packed.size(), withId.size());
  std::string huffman = file;
  huffman[2] = 32;
  const struct {
    const char* what;
    int (*read)(TargaSurface*, const std::string&, TargaFileTest*);
  } readers[] = {
      {"file", [](TargaSurface* s, const std::string& f, TargaFileTest* t) {
         return LoadTargaSurface(s, t->Write("image.tga", f).c_str());
       }},
      {"memory", [](TargaSurface* s, const std::string& f, TargaFileTest*) {
         return ReadTargaMemory(s, (const uint8_t*)f.data(), (uint32_t)f.size());
       }},
  };
  for (const auto& r : readers) {
    SCOPED_TRACE(r.what);
    for (const std::string& f : {withId, packed}) {
      ASSERT_TRUE(r.read(&s_, f, this));
      EXPECT_EQ(memcmp(s_.pixels, file.data() + 18, 32), 0) << (f.size() == packed.size() ? "packed" : "with ID");
    }
    ASSERT_TRUE(r.read(&s_, packed.substr(0, packed.size() - 6), this));
    EXPECT_EQ(memcmp(s_.pixels, file.data() + 18, 16), 0);
    EXPECT_EQ(s_.end[-1], 0);

    EXPECT_FALSE(r.read(&s_, huffman, this));
    EXPECT_EQ(s_.block, nullptr);
  }
}

TEST_F(TargaFileTest, AShortFileLeavesTheRestZero) {
  const std::string path = Write("short.tga", TgaFile(2, 2, 32, 5));
  ASSERT_TRUE(LoadTargaSurface(&s_, path.c_str()));
  EXPECT_EQ(s_.pixels[4], 5);
  for (int i = 5; i < 16; ++i) EXPECT_EQ(s_.pixels[i], 0) << i;
}

}  // namespace
