#include "graphics/gdi/bitmap_font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/game_folders.h"
#include "graphics/gdi/targa_clip.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "support/test_support.h"

namespace {

// A sheet for a slot whose cells each hold one opaque marker pixel at their top-left, of grey value
// c (the cell's character), so a drawn cell shows where it landed and which one it was.
void MakeMarkerSheet(int32_t slot) {
  const FFFontInfo& f = gFFFontInfo[slot];
  TargaSurface& sheet = gFFSurface[slot];
  ASSERT_EQ(CreateTargaSurface(&sheet, 0, 0, 16 * f.cellWidth, 14 * f.cellHeight, 32), 1);
  for (int c = 32; c < 256; ++c) {
    uint8_t* p = TargaPixel(&sheet, (c - 32) % 16 * f.cellWidth, (c - 32) / 16 * f.cellHeight);
    p[0] = p[1] = p[2] = (uint8_t)c;
    p[3] = 255;
  }
}

struct SheetScope {
  ~SheetScope() { ReleaseFFSurface(); }
};

// The markers on a row of the target, as (x, character), left to right.
std::vector<std::pair<int32_t, int>> Markers(const TargaSurface& t, int32_t y) {
  std::vector<std::pair<int32_t, int>> out;
  for (int32_t x = 0; x < TargaWidth(&t); ++x) {
    const uint8_t* p = TargaPixel(&t, x, y);
    if (p[3]) out.push_back({x, p[0]});
  }
  return out;
}

typedef std::vector<std::pair<int32_t, int>> Row;

TEST(BitmapFont, SlotTable) {
  struct Case {
    int32_t slot, cellW, cellH, advance, line;
    const char* file;
  } cases[] = {{0, 8, 16, 7, 14, "FONT00.tga"}, {1, 16, 16, 14, 16, "FONT01.tga"},
               {2, 8, 16, 7, 14, "FONT02.tga"}, {3, 12, 24, 12, 24, "FONT03.tga"}};
  for (const Case& c : cases) {
    const FFFontInfo& f = gFFFontInfo[c.slot];
    EXPECT_EQ(f.cellWidth, c.cellW);
    EXPECT_EQ(f.cellHeight, c.cellH);
    EXPECT_EQ(f.advance, c.advance);
    EXPECT_EQ(f.lineHeight, c.line);
    EXPECT_STREQ(f.file, c.file);
  }
  for (int32_t slot = 4; slot < kFFSlotCount; ++slot) EXPECT_EQ(gFFFontInfo[slot].cellWidth, 0);
}

// Cells land at the pen, with the narrow letters, small kana and the full stop stepping as set.
TEST(BitmapFont, StringSteps) {
  SheetScope scope;
  MakeMarkerSheet(0);  // advance 7
  struct Case {
    const char* what;
    const char* text;
    Row row;
  } cases[] = {
      {"plain", "AB", {{10, 'A'}, {17, 'B'}}},
      {"i and l one pixel left, two less", "AiB", {{10, 'A'}, {16, 'i'}, {22, 'B'}}},
      {"full stop takes half", "1.5", {{10, '1'}, {17, '.'}, {20, '5'}}},
      {"small kana", "\xA7" "A", {{9, 0xA7}, {16, 'A'}}},
      {"sound marks", "\xDE\xDF" "A", {{9, 0xDE}, {15, 0xDF}, {22, 'A'}}},
      {"a control character has no cell but steps", "A\tB", {{10, 'A'}, {24, 'B'}}},
  };
  for (const Case& c : cases) {
    TargaSurface t;
    CreateTargaSurface(&t, 0, 0, 64, 40, 32);
    DrawFFString(0, &t, 10, 3, c.text);
    EXPECT_EQ(Markers(t, 3), c.row) << c.what;
  }
}

TEST(BitmapFont, LineFeedReturnsToTheStart) {
  SheetScope scope;
  MakeMarkerSheet(3);  // advance 12, line height 24
  TargaSurface t;
  CreateTargaSurface(&t, 0, 0, 80, 60, 32);
  DrawFFString(3, &t, 5, 2, "12\n3");
  EXPECT_EQ(Markers(t, 2), (Row{{5, '1'}, {17, '2'}}));
  EXPECT_EQ(Markers(t, 26), (Row{{5, '3'}}));
}

// Numbers right-aligned in 2 to 8 characters; other widths add no blanks.
TEST(BitmapFont, NumberDigits) {
  SheetScope scope;
  MakeMarkerSheet(0);
  struct Case {
    int32_t width, value;
    Row row;
  } cases[] = {
      {4, 7, {{0, ' '}, {7, ' '}, {14, ' '}, {21, '7'}}},
      {4, 12345, {{0, '1'}, {7, '2'}, {14, '3'}, {21, '4'}, {28, '5'}}},
      {2, 10, {{0, '1'}, {7, '0'}}},
      {3, 0, {{0, ' '}, {7, ' '}, {14, '0'}}},
      {1, 5, {{0, '5'}}},
      {9, 5, {{0, '5'}}},
      {3, -4, {{0, ' '}, {7, ' '}, {14, '-'}, {21, '4'}}},
  };
  for (const Case& c : cases) {
    TargaSurface t;
    CreateTargaSurface(&t, 0, 0, 48, 18, 32);
    DrawFFNumber(0, &t, 0, 1, c.width, c.value);
    EXPECT_EQ(Markers(t, 1), c.row) << c.width << " " << c.value;
  }
}

// A real-looking digit: the cell's pixels, not just its marker, reach the small target.
TEST(BitmapFont, DigitsOnASmallSurface) {
  SheetScope scope;
  TargaSurface& sheet = gFFSurface[0];
  ASSERT_EQ(CreateTargaSurface(&sheet, 0, 0, 128, 224, 32), 1);
  // "1": a vertical bar in column 3, rows 2 to 12 of its cell (character 49: column 1, row 1).
  for (int32_t y = 2; y <= 12; ++y) {
    uint8_t* p = TargaPixel(&sheet, 8 + 3, 16 + y);
    p[0] = p[1] = p[2] = p[3] = 255;
  }
  TargaSurface t;
  CreateTargaSurface(&t, 0, 0, 16, 16, 24);
  DrawFFNumber(0, &t, 0, 0, 2, 1);  // a blank, then the digit at x = 7
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) {
      const bool ink = x == 10 && y >= 2 && y <= 12;
      EXPECT_EQ(TargaPixel(&t, x, y)[0], ink ? 255 : 0) << x << "," << y;
    }
}

TEST(BitmapFont, EmptyOrUnknownSlotsDrawNothing) {
  SheetScope scope;
  MakeMarkerSheet(0);
  TargaSurface t;
  CreateTargaSurface(&t, 0, 0, 32, 32, 32);
  for (int32_t slot : {-1, 1, 5, 14, 99}) DrawFFString(slot, &t, 0, 0, "12");
  for (const uint8_t* p = t.pixels; p < t.end; ++p) ASSERT_EQ(*p, 0);
}

// One cell of a sheet in colour: white mixes the colour in by alpha, other inked pixels are black.
TEST(BitmapFont, ColourBlit) {
  TargaSurface sheet;
  CreateTargaSurface(&sheet, 0, 0, 4, 1, 32);
  const uint8_t cells[4][4] = {{255, 255, 255, 255}, {255, 255, 255, 128}, {200, 200, 200, 255}, {255, 255, 255, 0}};
  for (int32_t x = 0; x < 4; ++x) memcpy(TargaPixel(&sheet, x, 0), cells[x], 4);
  for (int32_t bpp : {24, 32}) {
    TargaSurface t;
    CreateTargaSurface(&t, 0, 0, 4, 1, bpp);
    for (int32_t x = 0; x < 4; ++x) {
      uint8_t* p = TargaPixel(&t, x, 0);
      p[0] = 100, p[1] = 100, p[2] = 100;
      if (bpp == 32) p[3] = 50;
    }
    ASSERT_EQ(BlitFFColor(&sheet, &t, 0, 0, 0, 0, 4, 1, 200, 0, 40), 1);
    const uint8_t want[4][4] = {
        {40 * 255 >> 8, 0, 200 * 255 >> 8, 255},  // weight 255 of 256
        {(100 * 127 >> 8) + (40 * 128 >> 8), 100 * 127 >> 8, (100 * 127 >> 8) + (200 * 128 >> 8), 128},
        {0, 0, 0, 255},
        {100, 100, 100, 50},
    };
    for (int32_t x = 0; x < 4; ++x)
      EXPECT_EQ(memcmp(TargaPixel(&t, x, 0), want[x], (size_t)bpp / 8), 0) << bpp << " bpp, pixel " << x;
  }
}

// Drawn in colour through a string: the same steps, the colour's channels in the target.
TEST(BitmapFont, ColourString) {
  SheetScope scope;
  MakeMarkerSheet(0);
  for (int c = 32; c < 256; ++c) {  // the markers white
    const FFFontInfo& f = gFFFontInfo[0];
    uint8_t* p = TargaPixel(&gFFSurface[0], (c - 32) % 16 * f.cellWidth, (c - 32) / 16 * f.cellHeight);
    p[0] = p[1] = p[2] = 255;
  }
  TargaSurface t;
  CreateTargaSurface(&t, 0, 0, 40, 20, 32);
  DrawFFStringColor(0, &t, 2, 1, "AiB", RgbaColor{255, 0, 255, 0});
  const int full = 255 * 255 >> 8;  // magenta mixed in at alpha 255
  EXPECT_EQ(Markers(t, 1), (Row{{2, full}, {8, full}, {14, full}}));
  EXPECT_EQ(TargaPixel(&t, 8, 1)[1], 0);
  EXPECT_EQ(TargaPixel(&t, 8, 1)[2], full);
}

// Cells that reach past the target: cut to the clip rectangle while clipping is on, else to the
// target; nothing outside is written.
TEST(BitmapFont, ColourBlitStaysInside) {
  TargaSurface sheet;
  CreateTargaSurface(&sheet, 0, 0, 8, 8, 32);
  memset(sheet.pixels, 255, (size_t)(sheet.end - sheet.pixels));
  struct Case {
    int clip;
    int32_t dx, dy;
    int32_t inkLeft, inkTop, inkRight, inkBottom;  // inclusive, in the 10 x 10 target
  } cases[] = {
      {0, -4, -4, 0, 0, 3, 3},
      {0, 6, 7, 6, 7, 9, 9},
      {1, 0, 0, 2, 3, 5, 6},
  };
  const int oldClip = GetClipEnable();
  const ClipRect oldRect = gClipRect;
  for (const Case& c : cases) {
    SetClipEnable(c.clip);
    SetClipRect(2, 3, 4, 4);
    TargaSurface t;
    CreateTargaSurface(&t, 0, 0, 10, 10, 32);
    EXPECT_EQ(BlitFFColor(&sheet, &t, c.dx, c.dy, 0, 0, 8, 8, 255, 255, 255), 1);
    for (int32_t y = 0; y < 10; ++y)
      for (int32_t x = 0; x < 10; ++x) {
        const bool ink = x >= c.inkLeft && x <= c.inkRight && y >= c.inkTop && y <= c.inkBottom;
        EXPECT_EQ(TargaPixel(&t, x, y)[3], ink ? 255 : 0) << c.clip << " at " << x << "," << y;
      }
    EXPECT_EQ(memcmp(t.end, std::string(kTargaSpareBytes, '\0').data(), kTargaSpareBytes), 0);
  }
  SetClipEnable(oldClip);
  gClipRect = oldRect;
}

TEST(BitmapFont, ColourBlitRefusals) {
  MessageBoxRecorderBegin(0);
  TargaSurface sheet24, sheet32, t;
  CreateTargaSurface(&sheet24, 0, 0, 8, 8, 24);
  CreateTargaSurface(&sheet32, 0, 0, 8, 8, 32);
  CreateTargaSurface(&t, 0, 0, 8, 8, 32);
  EXPECT_EQ(BlitFFColor(&sheet24, &t, 0, 0, 0, 0, 8, 8, 1, 2, 3), 0);
  EXPECT_TRUE(MessageBoxRecorded().empty());
  EXPECT_EQ(BlitFFColor(&sheet32, &t, 0, 0, 1, 0, 8, 8, 1, 2, 3), 0);
  EXPECT_EQ(BlitFFColor(&sheet32, &t, 0, 0, 0, 4, 8, 8, 1, 2, 3), 0);
  std::vector<MessageBoxRecord> boxes = MessageBoxRecorded();
  MessageBoxRecorderEnd();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, "BlitNoAlpha");
  EXPECT_EQ(boxes[0].text, "GetSf width out of range ");
  EXPECT_EQ(boxes[1].text, "GetSf height out of range ");
}

// The sheets come from "<data root>\SubFrame\Frame"; a missing one is reported by name and the
// others still load.
TEST(BitmapFont, InitLoadsTheSheets) {
  qktest::TempDir dir;
  for (int32_t slot = 0; slot < 3; ++slot) {
    TargaSurface s;
    ASSERT_EQ(CreateTargaSurface(&s, 0, 0, 16 * gFFFontInfo[slot].cellWidth, 14 * gFFFontInfo[slot].cellHeight, 32), 1);
    s.pixels[0] = (uint8_t)(slot + 1);
    ASSERT_TRUE(qktest::WriteHostFile(dir.file(std::string("SubFrame/Frame/") + gFFFontInfo[slot].file),
                                      std::string((const char*)s.block, s.blockSize - kTargaSpareBytes)));
  }
  char oldRoot[kGamePathSize];
  memcpy(oldRoot, gDataRootPath, sizeof oldRoot);
  snprintf(gDataRootPath, sizeof gDataRootPath, "%s", HostToGamePath(dir.path()).c_str());
  MessageBoxRecorderBegin(0);
  InitFFSurface();
  std::vector<MessageBoxRecord> boxes = MessageBoxRecorded();
  MessageBoxRecorderEnd();
  for (int32_t slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(TargaWidth(&gFFSurface[slot]), 16 * gFFFontInfo[slot].cellWidth);
    EXPECT_EQ(TargaBpp(&gFFSurface[slot]), 32);
    EXPECT_EQ(gFFSurface[slot].pixels[0], slot + 1);
  }
  EXPECT_EQ(gFFSurface[3].block, nullptr);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().title, "InitFFSurface ");
  EXPECT_EQ(boxes.back().text, "CG Font Read Err [" + std::string(gDataRootPath) + "\\SubFrame\\Frame\\FONT03.tga]");
  ReleaseFFSurface();
  for (const TargaSurface& s : gFFSurface) EXPECT_EQ(s.block, nullptr);
  memcpy(gDataRootPath, oldRoot, sizeof oldRoot);
}

}  // namespace
