#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dib_test_util.h"
#include "graphics/gdi/dib_surface.h"
#include "tga_test_files.h"

using dibtest::MakeWith;
using dibtest::Px;

namespace {

std::vector<uint8_t> Save(const DibSurface& s, int asTga) {
  void* block = nullptr;
  uint32_t size = 0;
  EXPECT_EQ(s.SaveDibSurface(&block, &size, asTga), 1);
  std::vector<uint8_t> out((uint8_t*)block, (uint8_t*)block + size);
  free(block);
  return out;
}

uint32_t Pattern(int32_t x, int32_t y) { return 0x9E3779B9u * (uint32_t)(x + 7 * y + 1); }

void MakePattern(DibSurface& s, int32_t w, int32_t h, uint32_t bpp) {
  if (bpp == 8) {
    s.CreateDibSurface(w, h, 8);
    std::vector<DibRgbQuad> entries(256);
    for (int i = 0; i < 256; ++i) entries[i] = {(uint8_t)i, (uint8_t)(255 - i), (uint8_t)(i * 3), 0};
    s.SetDibPalette(entries.data());
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) s.SetDibPixel(x, y, Pattern(x, y) >> 24);
    return;
  }
  MakeWith(s, w, h, bpp, [&](int32_t x, int32_t y) {
    uint32_t v = Pattern(x, y);
    return bpp == 16 ? v & 0x7FFF : bpp == 24 ? v & 0xFFFFFF : v;
  });
}

TEST(DibImage, RoundTripsThroughBmpAndTgaAtEveryDepth) {
  for (uint32_t bpp : {8u, 16u, 24u, 32u})
    for (int asTga = 0; asTga < 2; ++asTga) {
      DibSurface s;
      MakePattern(s, 5, 3, bpp);  // odd width: padded rows in the surface, none in a TGA
      std::vector<uint8_t> file = Save(s, asTga);
      uint32_t expected = asTga ? 18 + (bpp == 8 ? 768 : 0) + 5 * 3 * bpp / 8
                                : 54 + (bpp == 8 ? 1024 : 0) + s.stride * 3;
      EXPECT_EQ(file.size(), expected) << bpp << (asTga ? " tga" : " bmp");
      DibSurface back;
      ASSERT_EQ(back.LoadDibSurface(file.data(), (uint32_t)file.size()), 1) << bpp;
      EXPECT_EQ(back.bpp, bpp);
      for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x) {
          uint32_t want = Px(s, x, y);
          if (bpp == 32 && !asTga) want |= 0xFF000000u;  // a BMP's alpha is not kept
          EXPECT_EQ(Px(back, x, y), want) << bpp << (asTga ? " tga " : " bmp ") << x << "," << y;
        }
      if (bpp == 8) {
        EXPECT_EQ(back.palette[200].red, s.palette[200].red);
        EXPECT_EQ(back.colourKey, s.colourKey);
      }
    }
}

TEST(DibImage, EightBitBmpPixelsFollowTheColoursUsed) {
  DibSurface s;
  MakePattern(s, 4, 2, 8);
  std::vector<uint8_t> file = Save(s, 0);
  // A file with a 16-entry colour table: pixels start 64 bytes behind the headers.
  std::vector<uint8_t> small(file.begin(), file.begin() + 54 + 64);
  small[46] = 16;
  small[47] = 0;
  small.insert(small.end(), file.begin() + 54 + 1024, file.end());
  DibSurface back;
  ASSERT_EQ(back.LoadDibSurface(small.data(), (uint32_t)small.size()), 1);
  for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(Px(back, x, 1), Px(s, x, 1));
  EXPECT_EQ(back.palette[3].blue, 3);
  // Saved again, it reads back the same (the surface keeps a full palette).
  std::vector<uint8_t> again = Save(back, 0);
  DibSurface third;
  ASSERT_EQ(third.LoadDibSurface(again.data(), (uint32_t)again.size()), 1);
  EXPECT_TRUE(dibtest::SamePixels(third, back));
}

// TGA files met in practice carry image IDs: the ID is passed over, not read as pixels, or the
// picture would come out shifted by its length. The top-left origin bit is not read: rows stay in
// file order, as the game's files are laid out.
TEST(DibImage, TgaImageIdIsSkippedAndTheOriginBitIgnored) {
  DibSurface s;
  MakePattern(s, 2, 2, 24);
  std::vector<uint8_t> file = Save(s, 1);
  file.insert(file.begin() + 18, {'I', 'D', '!'});
  file[0] = 3;
  file[17] = 0x20;  // top-left origin
  DibSurface back;
  ASSERT_EQ(back.LoadDibSurface(file.data(), (uint32_t)file.size()), 1);
  EXPECT_TRUE(dibtest::SamePixels(back, s));
}

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// Run-length TGAs read as the uncompressed ones, with and without a colour map and an ID; a
// stream that ends before the last pixel is refused.
TEST(DibImage, RunLengthTgaIsUnpacked) {
  for (uint32_t bpp : {8u, 24u, 32u}) {
    DibSurface s;
    // Runs on the left half, no two pixels alike on the right.
    MakeWith(s, 40, 3, bpp, [&](int32_t x, int32_t y) {
      return x < 20 ? 0x123456u * (y + 1) : Pattern(x, y) & (bpp == 8 ? 255 : 0xFFFFFFFF);
    });
    if (bpp == 8) {
      std::vector<DibRgbQuad> entries(256);
      for (int i = 0; i < 256; ++i) entries[i] = {(uint8_t)i, (uint8_t)(i / 2), (uint8_t)(255 - i), 0};
      s.SetDibPalette(entries.data());
    }
    const std::string plain = tgatest::WithImageId(Bytes(Save(s, 1)), 5);
    const std::string packed = tgatest::RunLength(plain, 18 + 5 + (bpp == 8 ? 768 : 0), (int)bpp / 8);
    ASSERT_LT(packed.size(), plain.size());
    DibSurface back;
    ASSERT_EQ(back.LoadDibSurface(packed.data(), (uint32_t)packed.size()), 1) << bpp;
    EXPECT_TRUE(dibtest::SamePixels(back, s)) << bpp;
    if (bpp == 8) {
      EXPECT_EQ(back.palette[77].red, s.palette[77].red);
    }
    EXPECT_EQ(back.LoadDibSurface(packed.data(), (uint32_t)packed.size() - 1), 0) << bpp;
  }
  // Packets of the longest run fill an image as large as their bytes can; a header claiming more
  // than that (or any size at all) is refused without unpacking.
  for (uint32_t width : {128u, 129u, 60000u}) {
    std::string tga(18, '\0');
    tga[2] = 10;
    tga[12] = char(width & 255), tga[13] = char(width >> 8);
    tga[14] = width == 60000 ? char(0x60) : 2, tga[15] = width == 60000 ? char(0xEA) : 0;
    tga[16] = 24;
    for (int run = 0; run < 2; ++run) tga += "\xFF\x10\x20\x30";  // 128 pixels each
    DibSurface back;
    EXPECT_EQ(back.LoadDibSurface(tga.data(), (uint32_t)tga.size()), width == 128 ? 1 : 0) << width;
    if (width == 128) EXPECT_EQ((uint8_t)back.bits[back.stride + 3 * 127 + 2], 0x30);
  }
}

// A grey TGA (no colour map) shows its levels as greys, uncompressed and run-length packed.
TEST(DibImage, GreyTgaLevelsAreGreys) {
  const uint8_t levels[6] = {0x00, 0x40, 0x40, 0xC0, 0xE0, 0xFF};
  std::string grey(18, '\0');
  grey[2] = 3;
  grey[12] = 3;
  grey[14] = 2;
  grey[16] = 8;
  grey.append(levels, levels + 6);
  for (const std::string& file : {grey, tgatest::RunLength(grey, 18, 1)}) {
    SCOPED_TRACE((int)file[2]);
    DibSurface back;
    ASSERT_EQ(back.LoadDibSurface(file.data(), (uint32_t)file.size()), 1);
    for (uint32_t i = 0; i < 6; ++i) {
      const uint8_t index = back.bits[i / 3 * back.stride + i % 3];
      EXPECT_EQ(index, levels[i]);
      const DibRgbQuad c = back.palette[index];
      EXPECT_EQ(c.red, levels[i]);
      EXPECT_EQ(c.green, levels[i]);
      EXPECT_EQ(c.blue, levels[i]);
    }
  }
}

// A 24-bit image and its 16- and 32-bit cousins written in the other ways a BMP may be written.
// Each reads back as the image it holds.
TEST(DibImage, BmpsReadByTheirOwnHeaders) {
  DibSurface s16, s24, s32;
  MakePattern(s16, 5, 3, 16);
  MakePattern(s24, 5, 3, 24);
  MakePattern(s32, 5, 3, 32);
  auto put32 = [](std::string& f, size_t at, uint32_t v) { memcpy(&f[at], &v, 4); };
  auto get32 = [](const std::string& f, size_t at) {
    uint32_t v;
    memcpy(&v, &f[at], 4);
    return v;
  };
  // Bytes put in behind byte 54 (grown header, masks, colour table or a gap), the pixel offset
  // moved behind them.
  auto insert = [&](std::string f, const std::string& bytes) {
    f.insert(54, bytes);
    put32(f, 10, (uint32_t)(54 + bytes.size()));
    return f;
  };
  auto topDown = [&](std::string f, uint32_t stride) {
    const uint32_t h = get32(f, 22), at = get32(f, 10);
    std::string rows = f.substr(at);
    for (uint32_t y = 0; y < h; ++y) f.replace(at + y * stride, stride, rows.substr((h - 1 - y) * stride, stride));
    put32(f, 22, (uint32_t)-(int32_t)h);
    return f;
  };
  auto masks = [&](uint32_t r, uint32_t g, uint32_t b) {
    std::string m(12, '\0');
    put32(m, 0, r), put32(m, 4, g), put32(m, 8, b);
    return m;
  };
  const std::string bmp16 = Bytes(Save(s16, 0)), bmp24 = Bytes(Save(s24, 0)), bmp32 = Bytes(Save(s32, 0));

  std::string v5 = insert(bmp24, std::string(84, '\0'));
  put32(v5, 14, 124);
  std::string v5TopDown = topDown(v5, s24.stride);

  std::string palette24 = insert(bmp24, std::string(64, '\x77'));
  put32(palette24, 46, 16);
  std::string gap24 = insert(bmp24, std::string(10, '\x55'));

  // 5-6-5 words: each 5-5-5 pixel with its green widened to six bits.
  std::string rgb565 = insert(bmp16, masks(0xF800, 0x07E0, 0x001F));
  put32(rgb565, 30, 3);
  for (size_t at = 66; at + 2 <= rgb565.size(); at += 2) {
    const uint32_t v = (uint8_t)rgb565[at] | (uint8_t)rgb565[at + 1] << 8;
    const uint32_t g5 = v >> 5 & 31, w = (v >> 10 & 31) << 11 | (g5 << 1 | g5 >> 4) << 5 | (v & 31);
    rgb565[at] = (char)w, rgb565[at + 1] = (char)(w >> 8);
  }
  // 32-bit words with red in the low byte and blue in the third.
  std::string bgr32 = insert(bmp32, masks(0x0000FF, 0x00FF00, 0xFF0000));
  put32(bgr32, 30, 3);
  for (size_t at = 66; at + 4 <= bgr32.size(); at += 4) std::swap(bgr32[at], bgr32[at + 2]);

  struct Case {
    const char* what;
    const std::string& file;
    const DibSurface& image;
  } cases[] = {
      {"124-byte header", v5, s24},          {"124-byte header, top-down", v5TopDown, s24},
      {"colour table before 24-bit pixels", palette24, s24},
      {"pixels at an offset of their own", gap24, s24},
      {"5-6-5 masks", rgb565, s16},          {"32-bit masks, red low", bgr32, s32},
  };
  for (const Case& c : cases) {
    DibSurface back;
    ASSERT_EQ(back.LoadDibSurface(c.file.data(), (uint32_t)c.file.size()), 1) << c.what;
    ASSERT_EQ(back.bpp, c.image.bpp) << c.what;
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 5; ++x)
        EXPECT_EQ(Px(back, x, y), Px(c.image, x, y) | (c.image.bpp == 32 ? 0xFF000000u : 0))
            << c.what << " " << x << "," << y;
  }
}

// BMPs whose pixels are stored in a way not read here are refused, never loaded as garbage.
TEST(DibImage, BmpsNotReadHereAreRefused) {
  DibSurface s8, s16;
  MakePattern(s8, 4, 4, 8);
  MakePattern(s16, 4, 4, 16);
  auto put32 = [](std::string& f, size_t at, uint32_t v) { memcpy(&f[at], &v, 4); };
  auto masked = [&](uint32_t r, uint32_t g, uint32_t b) {
    std::string f = Bytes(Save(s16, 0));
    std::string m(12, '\0');
    put32(m, 0, r), put32(m, 4, g), put32(m, 8, b);
    f.insert(54, m);
    put32(f, 10, 66);
    put32(f, 30, 3);
    return f;
  };
  std::string rle8 = Bytes(Save(s8, 0));
  put32(rle8, 30, 1);
  std::string pixelsInHeader = Bytes(Save(s16, 0));
  pixelsInHeader.insert(54, std::string(84, '\0'));
  put32(pixelsInHeader, 14, 124);
  put32(pixelsInHeader, 10, 54);
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"run-length 8-bit", rle8},
      {"masks 8-8-0", masked(0xFF00, 0x00FF, 0)},
      {"a mask with a hole", masked(0xF000 | 0x0400, 0x03E0, 0x001F)},
      {"overlapping masks", masked(0x7C00, 0x0FE0, 0x001F)},
      {"pixels inside a 124-byte header", pixelsInHeader},
  };
  for (const Case& c : cases) {
    DibSurface back;
    EXPECT_EQ(back.LoadDibSurface(c.file.data(), (uint32_t)c.file.size()), 0) << c.what;
    EXPECT_TRUE(back.IsEmpty()) << c.what;
  }
}

// Headers that claim more than the data holds, or shapes no surface can take.
TEST(DibImage, MalformedImagesAreRefusedAndLeaveTheSurfaceEmpty) {
  DibSurface s24, s8;
  MakePattern(s24, 4, 4, 24);
  MakePattern(s8, 4, 4, 8);
  const std::vector<uint8_t> bmp = Save(s24, 0), tga = Save(s24, 1), bmp8 = Save(s8, 0), tga8 = Save(s8, 1);
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    int offset;  // byte to change, -1 none
    uint8_t value;
    size_t cut;  // bytes removed from the end
  } cases[] = {
      {"bmp one byte short", bmp, -1, 0, 1},
      {"bmp header only", bmp, -1, 0, bmp.size() - 54},
      {"bmp cut in the header", bmp, -1, 0, bmp.size() - 30},
      {"bmp bpp 7", bmp, 28, 7, 0},
      {"bmp width 0", bmp, 18, 0, 0},
      {"bmp huge width", bmp, 21, 0x40, 0},
      {"bmp negative height", bmp, 25, 0xFF, 0},
      {"bmp 300 colours", bmp8, 46, 0x2C, 0},
      {"bmp8 pixels short", bmp8, -1, 0, 1},
      {"tga one byte short", tga, -1, 0, 1},
      {"tga header cut", tga, -1, 0, tga.size() - 17},
      {"tga bpp 15", tga, 16, 15, 0},
      {"tga height 0", tga, 14, 0, 0},
      {"tga huge width", tga, 13, 0xFF, 0},
      {"tga map too long", tga8, 6, 2, 0},
      {"tga8 pixels short", tga8, -1, 0, 1},
      {"tga image type 32", tga, 2, 32, 0},
      {"tga8 map of 16-bit entries", tga8, 7, 16, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> data = c.data;
    if (c.offset >= 0) data[c.offset] = c.value;
    data.resize(data.size() - c.cut);
    // A copy of exactly the given size, so that a read past it is caught by the sanitizer.
    void* exact = malloc(data.size() ? data.size() : 1);
    memcpy(exact, data.data(), data.size());
    DibSurface s;
    s.CreateDibSurface(2, 2, 24);
    EXPECT_EQ(s.LoadDibSurface(exact, (uint32_t)data.size()), 0) << c.what;
    EXPECT_TRUE(s.IsEmpty()) << c.what;
    free(exact);
  }
  DibSurface s;
  EXPECT_EQ(s.LoadDibSurface(nullptr, 100), 0);
  void* out = nullptr;
  uint32_t size = 0;
  EXPECT_EQ(s.SaveDibSurface(&out, &size, 1), 0);
}

TEST(DibImage, EveryTruncationIsReadSafely) {
  DibSurface s;
  MakePattern(s, 3, 3, 8);
  for (int asTga = 0; asTga < 2; ++asTga) {
    std::vector<uint8_t> file = Save(s, asTga);
    for (size_t n = 0; n < file.size(); ++n) {
      void* exact = malloc(n ? n : 1);
      memcpy(exact, file.data(), n);
      DibSurface back;
      EXPECT_EQ(back.LoadDibSurface(exact, (uint32_t)n), 0) << n;
      free(exact);
    }
  }
}

}  // namespace
