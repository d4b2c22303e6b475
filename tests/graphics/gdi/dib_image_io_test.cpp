#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dib_test_util.h"
#include "graphics/gdi/dib_surface.h"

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

TEST(DibImage, TgaRowsAreReadFromByte18WhateverTheHeaderSays) {
  DibSurface s;
  MakePattern(s, 2, 2, 24);
  std::vector<uint8_t> file = Save(s, 1);
  file[0] = 3;      // an ID field is claimed
  file[17] = 0x20;  // top-left origin
  DibSurface back;
  ASSERT_EQ(back.LoadDibSurface(file.data(), (uint32_t)file.size()), 1);
  EXPECT_TRUE(dibtest::SamePixels(back, s));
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
