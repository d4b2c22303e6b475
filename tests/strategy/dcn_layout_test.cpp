/*
 * Checks the layout code from its stored bytes to its pixels: reading and writing the form,
 * loading a file with its part image, hit-testing, drawing and text. One group builds files in a
 * temporary folder and counts the message boxes a load raises; the other places items by hand over
 * a striped part image and drives them with a simulated mouse. The redraw flag, the clip rectangle
 * and the mouse state are shared by the whole program, so tests set them before relying on them.
 * Item states carry over from one call to the next inside a test, which makes the order of the
 * expectations part of what is tested.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "dcn_fixture.h"
#include "graphics/gdi/targa_clip.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "strategy/dcn_layout.h"
#include "support/test_support.h"

namespace {

using dcntest::Item;
using dcntest::Mouse;

// Writes the header, then the items back to back. The header's count is stored as the caller set
// it and is not taken from items.size(), so a test can make a file whose count disagrees with its
// contents.
std::string DcnFile(const DcnHeader& h, const std::vector<DcnItem>& items) {
  std::string out(kDcnHeaderBytes + items.size() * kDcnItemBytes, '\0');
  WriteDcnHeader(&h, (uint8_t*)out.data());
  for (size_t i = 0; i < items.size(); ++i) WriteDcnItem(&items[i], (uint8_t*)out.data() + kDcnHeaderBytes + i * kDcnItemBytes);
  return out;
}

TEST(DcnStoredForm, HeaderAndItemsRoundTripByteForByte) {
  std::string bytes(kDcnHeaderBytes + 2 * kDcnItemBytes, '\0');
  // Neighbouring bytes differ by 13, so a field read from a shifted place, or with its bytes
  // swapped, does not compare equal.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = (char)(i * 13 + 5);
  StoreU16LE((uint8_t*)bytes.data(), 1);
  DcnHeader h;
  ReadDcnHeader((const uint8_t*)bytes.data(), &h);
  std::vector<DcnItem> items(2);
  for (int i = 0; i < 2; ++i) ReadDcnItem((const uint8_t*)bytes.data() + kDcnHeaderBytes + i * kDcnItemBytes, &items[i]);
  EXPECT_EQ(DcnFile(h, items), bytes) << "32-byte names without a NUL and any float bits survive";
  EXPECT_EQ(h.count, LoadU32LE((const uint8_t*)bytes.data() + 4));
  // The offset is spelled out to pin the stored layout: 120 header bytes, 124 for the first item,
  // then 32 into the second. That is byte 276, and the pattern puts 9, 22, 35, 48 there, so x must
  // be 0x30231609.
  EXPECT_EQ(items[1].x, (int32_t)LoadU32LE((const uint8_t*)bytes.data() + 120 + 124 + 32));

  DcnItem fresh = DcnDefaultItem();
  uint8_t raw[kDcnItemBytes];
  WriteDcnItem(&fresh, raw);
  EXPECT_EQ(LoadU32LE(raw + 4), 1u);            // visible
  EXPECT_EQ(LoadU32LE(raw + 56), 0xFFFFFFFFu);  // no link
  EXPECT_EQ(LoadU32LE(raw + 64), 0x3DCCCCCDu);  // 0.1f
  EXPECT_EQ(LoadU32LE(raw + 68), 0x3F800000u);  // 1.0f
}

// The recorder runs around each test, so a load can be judged by the messages it raised as well as
// by its result.
class DcnFileTest : public ::testing::Test {
 protected:
  void SetUp() override { MessageBoxRecorderBegin(0); }
  void TearDown() override { MessageBoxRecorderEnd(); }
  // DcnLoad is given a path in the game's form, while the files are written through the host path
  // of the same folder.
  std::string GamePath(const std::string& name) { return HostToGamePath(dir_.path()) + "\\" + name; }
  qktest::TempDir dir_;
};

TEST_F(DcnFileTest, LoadTakesItemsImagesAndNumbersTheTextItems) {
  TargaSurface part;
  ASSERT_TRUE(CreateTargaSurface(&part, 0, 0, 64, 32, 32));
  dcntest::Fill(&part, 0, 0, 64, 32, 0xFF102030);
  // The surface's block is used as the file's contents, less the spare bytes that blockSize also
  // counts.
  ASSERT_TRUE(qktest::WriteHostFile(dir_.file("parts.tga"), std::string((char*)part.block, part.blockSize - kTargaSpareBytes)));
  DcnHeader h;
  h.count = 3;
  std::snprintf(h.partImage[0], sizeof h.partImage[0], "parts.lpg");  // read as .tga
  std::vector<DcnItem> items = {Item(kDcnTextBox, 1, 0, 0, 0, 16, 8), Item(kDcnButton, 0, 4, 0, 0, 8, 8),
                                Item(kDcnTextBox, 1, 1, 0, 0, 8, 8)};
  // Gives the second text box columns 16 to 23 of the part image, clear of the first one's 0 to
  // 15.
  items[2].sx = 16;
  ASSERT_TRUE(qktest::WriteHostFile(dir_.file("menu.dcn"), DcnFile(h, items)));
  DcnLayout layout;
  ASSERT_EQ(DcnLoad(&layout, GamePath("menu.dcn").c_str()), 1);
  EXPECT_EQ(layout.header.count, 3u);
  EXPECT_EQ(layout.header.current, -1);
  EXPECT_EQ(TargaWidth(&layout.part[0]), 64);
  EXPECT_EQ(layout.part[1].pixels, nullptr);
  ASSERT_EQ(layout.textCount, 2);
  // For a text item, state becomes its index in layout.text. Numbering runs over the text items
  // alone: the button between them takes no number, so items[2] gets 1.
  EXPECT_EQ(layout.items[0].state, 0);
  EXPECT_EQ(layout.items[2].state, 1);
  EXPECT_EQ(TargaWidth(&layout.text[0]), 16);
  EXPECT_EQ(dcntest::Rgb(&layout.text[1], 0, 0), 0x102030u) << "the clean background of the item";
  EXPECT_TRUE(MessageBoxRecorded().empty());

  // The same layout is loaded again while it still holds three items. A refused load has to leave
  // it empty, not with the earlier contents.
  h.version = 2;
  ASSERT_TRUE(qktest::WriteHostFile(dir_.file("v2.dcn"), DcnFile(h, items)));
  EXPECT_EQ(DcnLoad(&layout, GamePath("v2.dcn").c_str()), 0);
  EXPECT_TRUE(MessageBoxRecorded().empty()) << "a wrong version is no message";
  EXPECT_EQ(layout.header.count, 0u);

  h.version = 1;
  h.count = 4;  // one more item than the file holds
  ASSERT_TRUE(qktest::WriteHostFile(dir_.file("short.dcn"), DcnFile(h, items)));
  // Unlike the wrong version, a file that ends too early raises one message, and the items already
  // read are not left behind.
  EXPECT_EQ(DcnLoad(&layout, GamePath("short.dcn").c_str()), 0);
  EXPECT_EQ(MessageBoxRecorded().size(), 1u);
  EXPECT_EQ(layout.items, nullptr);
}

// A layout of hand-made items over one 32-bit part image: frame rows of 10 pixels in red, green,
// blue, grey from the top.
class DcnLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DcnSetRedraw(0);
    ASSERT_TRUE(CreateTargaSurface(&part_, 0, 0, 100, 40, 32));
    const uint32_t frames[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080};
    for (int f = 0; f < 4; ++f) dcntest::Fill(&part_, 0, 10 * f, 100, 10, frames[f]);
    ASSERT_TRUE(CreateTargaSurface(&screen_, 0, 0, 800, 600, 32));
    SetClipRect(0, 0, 800, 600);
  }
  // Replaces the layout with copies of the items and of part_. Changes a test makes to part_ or to
  // its own item list must come before this call; later ones have to go through layout_. The raw
  // copy relies on both images being 100 by 40 at 32 bits.
  void Build(const std::vector<DcnItem>& items) {
    ASSERT_TRUE(DcnAlloc(&layout_, (uint32_t)items.size()));
    for (size_t i = 0; i < items.size(); ++i) layout_.items[i] = items[i];
    ASSERT_TRUE(CreateTargaSurface(&layout_.part[0], 0, 0, 100, 40, 32));
    std::memcpy(layout_.part[0].pixels, part_.pixels, 100 * 40 * 4);
  }
  // Plays one frame: both mouse copies are set alike, then the layout is asked. The answer is an
  // item's id, not its index, or kDcnNoHit.
  int32_t Hit(int32_t x, int32_t y, int pressed = 0, int down = 0) {
    Mouse(x, y, pressed, down);
    return DcnHitTest(&layout_, 0, 0);
  }
  TargaSurface part_, screen_;
  DcnLayout layout_;
};

TEST_F(DcnLayoutTest, HoverButtonFollowsTheMouse) {
  Build({Item(kDcnHoverButton, 0, 7, 100, 100, 20, 10), Item(kDcnHoverButton, 0, 8, 200, 100, 20, 10, 2)});
  EXPECT_EQ(Hit(100, 110), 7) << "edges are included";
  EXPECT_EQ(layout_.items[0].state, 1);
  EXPECT_EQ(layout_.header.current, 0);
  EXPECT_TRUE(DcnGetRedraw());
  DcnSetRedraw(0);
  EXPECT_EQ(Hit(110, 105), 7) << "every frame while under the mouse";
  EXPECT_FALSE(DcnGetRedraw()) << "no change";
  EXPECT_EQ(Hit(210, 105), kDcnNoHit) << "disabled";
  EXPECT_EQ(layout_.items[1].state, 2);
  EXPECT_EQ(Hit(400, 400), kDcnNoHit);
  EXPECT_EQ(layout_.items[0].state, 0);
  // The flag was last cleared before the move onto the disabled button, so it covers both moves
  // away from item 0. Once it is cleared again, staying on empty ground must not raise it.
  EXPECT_TRUE(DcnGetRedraw()) << "leaving redraws once";
  DcnSetRedraw(0);
  EXPECT_EQ(Hit(400, 400), kDcnNoHit);
  EXPECT_FALSE(DcnGetRedraw());
}

TEST_F(DcnLayoutTest, RadioButtonsCheckBoxesAndGauges) {
  // The two radio buttons share group 3, so choosing one has to release the other. A gauge keeps
  // its position in state as a percentage.
  Build({Item(kDcnRadio, 3, 1, 0, 0, 10, 10, 1), Item(kDcnRadio, 3, 2, 20, 0, 10, 10),
         Item(kDcnCheckBox, 0, 5, 40, 0, 10, 10), Item(kDcnGaugeH, 0, 6, 100, 50, 200, 10),
         Item(kDcnGaugeV, 0, 9, 400, 100, 10, 200)});
  EXPECT_EQ(Hit(25, 5), kDcnNoHit) << "no click";
  EXPECT_EQ(Hit(5, 5, 1), kDcnNoHit) << "already chosen";
  EXPECT_EQ(Hit(25, 5, 1), 2);
  EXPECT_EQ(layout_.items[0].state, 0);
  EXPECT_EQ(layout_.items[1].state, 1);
  EXPECT_EQ(Hit(45, 5, 1), 5);
  EXPECT_EQ(layout_.items[2].state, 1);
  EXPECT_EQ(Hit(45, 5, 1), 5);
  EXPECT_EQ(layout_.items[2].state, 0);

  // The gauge starts at x 100 and is 200 wide, so x 150 gives 50 * 100 / 200 = 25. The rows share
  // one layout: a row that misses expects the value left by the row before it.
  struct Case {
    int32_t x, y, down, result, state;
  } gauges[] = {
      {150, 55, 1, 6, 25},  {400, 55, 1, kDcnNoHit, 25},  // outside, even widened
      {301, 55, 1, 6, 100}, {98, 55, 1, 6, 0},            // the 2-pixel margins clamp
      {200, 55, 0, kDcnNoHit, 0},                          // button not held
  };
  for (const Case& c : gauges) {
    EXPECT_EQ(Hit(c.x, c.y, 0, c.down), c.result) << c.x;
    EXPECT_EQ(layout_.items[3].state, c.state) << c.x;
  }
  // A vertical gauge fills from the bottom: its lower edge is y 300, so y 150 gives 150 * 100 /
  // 200 = 75, and y 98, in the upper margin, clamps to 100.
  EXPECT_EQ(Hit(405, 150, 0, 1), 9);
  EXPECT_EQ(layout_.items[4].state, 75);
  EXPECT_EQ(Hit(405, 98, 0, 1), 9);
  EXPECT_EQ(layout_.items[4].state, 100);
}

// The press reaches the strategy screens' input copy a frame before the pumped mouse when it came
// while the frame waited: radio buttons, check boxes and gauges answer the copy alone.
TEST_F(DcnLayoutTest, ClicksAreTakenFromTheScreensInputCopy) {
  Build({Item(kDcnRadio, 3, 2, 20, 0, 10, 10), Item(kDcnCheckBox, 0, 5, 40, 0, 10, 10),
         Item(kDcnGaugeH, 0, 6, 100, 50, 200, 10)});
  struct Case {
    int32_t x, y, copyPressed, copyHeld, mousePressed, mouseDown, result;
  } cases[] = {
      {25, 5, 0, 0, 1, 1, kDcnNoHit}, {45, 5, 0, 0, 1, 1, kDcnNoHit}, {150, 55, 0, 0, 0, 1, kDcnNoHit},
      {25, 5, 1, 1, 0, 0, 2},         {45, 5, 1, 1, 0, 0, 5},         {150, 55, 0, 1, 0, 0, 6},
  };
  for (const Case& c : cases) {
    // Mouse() fills both copies, so the screens' copy must be given its own buttons afterwards.
    Mouse(c.x, c.y, c.mousePressed, c.mouseDown);
    gSubFrameInput.leftPressed = c.copyPressed;
    gSubFrameInput.leftHeld = c.copyHeld;
    EXPECT_EQ(DcnHitTest(&layout_, 0, 0), c.result) << c.x << " copy " << c.copyPressed << c.copyHeld;
  }
  EXPECT_EQ(layout_.items[0].state, 1) << "chosen once, on the copy's press";
  EXPECT_EQ(layout_.items[1].state, 1) << "toggled once";
  EXPECT_EQ(layout_.items[2].state, 25);
}

TEST_F(DcnLayoutTest, LinkedItemHidesWithItsLink) {
  std::vector<DcnItem> items = {Item(kDcnPicture, 0, 0, 0, 0, 10, 10), Item(kDcnButton, 0, 3, 50, 50, 10, 10)};
  // link is the index of the picture in the item list. The button's own visible word is left
  // alone; it disappears through the picture's.
  items[1].link = 0;
  items[1].linkMode = 1;
  Build(items);
  EXPECT_EQ(Hit(55, 55), 3);
  DcnSetVisible(&layout_, kDcnPicture, -1, -1, 0);
  EXPECT_EQ(Hit(55, 55), kDcnNoHit);
  // DcnDraw works only while the redraw flag is set and clears it, hence 1 for the first call and
  // 0 for the second.
  DcnSetRedraw(1);
  ASSERT_EQ(DcnDraw(&layout_, &screen_), 1);
  EXPECT_EQ(dcntest::Rgb(&screen_, 55, 55), 0u) << "not drawn either";
  EXPECT_EQ(DcnDraw(&layout_, &screen_), 0);
}

TEST_F(DcnLayoutTest, RenderShowsTheFrameOfTheStateAndTheGaugeShare) {
  // State 2 of the button picks the frame 2 * 10 rows down, the blue one. The gauge's 25 percent
  // of 40 pixels is 10; with the origin moved by 5 the bar covers x 105 to 114, and 115 shows the
  // green frame.
  std::vector<DcnItem> items = {Item(kDcnHoverButton, 0, 1, 10, 10, 20, 10, 2), Item(kDcnGaugeH, 0, 2, 100, 100, 40, 10, 25)};
  items[1].sy = 10;  // frame 0 green, the full bar below it blue
  Build(items);
  layout_.header.originX = 5;
  DcnRender(&layout_, &screen_);
  EXPECT_EQ(dcntest::Rgb(&screen_, 15, 10), 0x0000FFu) << "frame 2";
  EXPECT_EQ(dcntest::Rgb(&screen_, 105, 100), 0x0000FFu);
  EXPECT_EQ(dcntest::Rgb(&screen_, 114, 100), 0x0000FFu) << "10 of 40 pixels";
  EXPECT_EQ(dcntest::Rgb(&screen_, 115, 100), 0x00FF00u);
}

TEST_F(DcnLayoutTest, ClickMappedButtonIsHitOnlyOnItsPixels) {
  dcntest::Fill(&part_, 0, 0, 5, 10, 0x00000000);  // left half of frame 0 transparent
  // The id is wider than a byte on purpose: the map keeps 0x05, yet the hit must still answer the
  // full 0x105.
  std::vector<DcnItem> items = {Item(kDcnButton, 0, 0x105, 100, 100, 10, 10)};
  items[0].clickMapped = 1;
  Build(items);
  layout_.header.clickMap = 1;
  EXPECT_EQ(Hit(107, 105), kDcnNoHit) << "no map before the first draw";
  DcnRender(&layout_, &screen_);
  ASSERT_NE(layout_.clickMap, nullptr);
  // The map has one byte per screen pixel, in rows of 800. Column 107 falls in the opaque half of
  // the button, 102 in the transparent half, which stays marked as no hit.
  EXPECT_EQ(layout_.clickMap[105 * 800 + 107], 0x05) << "the id's low 8 bits";
  EXPECT_EQ(layout_.clickMap[105 * 800 + 102], kDcnNoHit);
  EXPECT_EQ(Hit(107, 105), 0x105);
  EXPECT_EQ(Hit(102, 105), kDcnNoHit);
  // Ten columns from column 95 would run past the 100-pixel part image, so nothing is drawn.
  EXPECT_EQ(BlitAlphaClicableMap(&layout_, 0, &screen_, 0, 0, 95, 0, 10, 10, 1.0, 1), 0);
  EXPECT_EQ(BlitAlphaClicableMap(&layout_, 0, &screen_, 900, 0, 0, 0, 10, 10, 1.0, 1), 0) << "off the screen";

  // The next layout's map (in the room the freed one left) knows nothing of the first layout's pixels.
  items[0].x = 300;
  Build(items);
  layout_.header.clickMap = 1;
  DcnRender(&layout_, &screen_);
  ASSERT_NE(layout_.clickMap, nullptr);
  EXPECT_EQ(layout_.clickMap[105 * 800 + 107], kDcnNoHit);
  EXPECT_EQ(Hit(107, 105), kDcnNoHit);
  EXPECT_EQ(Hit(307, 105), 0x105);
}

TEST_F(DcnLayoutTest, ItemAccessorsMatchAsTheyAreAsked) {
  std::vector<DcnItem> items = {Item(kDcnButton, 1, 4, 1, 2, 5, 5), Item(kDcnButton, 1, 4, 3, 4, 5, 5),
                                Item(kDcnHoverButton, 2, 4, 0, 0, 5, 5), Item(kDcnButton, 1, 4, 9, 9, 5, 5)};
  // This item matches the others' type, group and id and comes last, so it would win the search
  // below if inUse were ignored.
  items[3].inUse = 0;
  items[0].sx = 30;
  Build(items);
  int32_t x = -1, y = -1;
  DcnGetPos(&layout_, kDcnButton, 1, 4, &x, &y);
  EXPECT_EQ(x, 3) << "the last match in use";
  DcnGetPos(&layout_, kDcnButton, 1, 5, &x, &y);
  // Without a match DcnGetPos sets x to 0, whereas DcnGetImagePos below leaves its outputs as they
  // were.
  EXPECT_EQ(x, 0);
  EXPECT_EQ(DcnFindItem(&layout_, kDcnHoverButton, 2, 4), 2);
  // Here -1 is compared as a plain value; in the state, visibility and image calls it stands for
  // any.
  EXPECT_EQ(DcnFindItem(&layout_, -1, 2, 4), -1) << "exact";
  DcnSetState(&layout_, -1, -1, 4, 1);
  EXPECT_EQ(DcnGetState(&layout_, kDcnHoverButton, -1, -1), 1);
  EXPECT_EQ(layout_.items[3].state, 0);
  DcnClearState(&layout_, kDcnButton, 1);
  // The hover button still holds 1, so this 0 comes from an earlier match: DcnGetState does not
  // answer with the last one as DcnGetPos does.
  EXPECT_EQ(DcnGetState(&layout_, -1, -1, -1), 0);
  EXPECT_EQ(DcnGetState(&layout_, kDcnHoverButton, -1, -1), 1);
  EXPECT_EQ(DcnGetState(&layout_, kDcnCheckBox, -1, -1), -1);
  DcnSetVisibleExcept(&layout_, kDcnButton, -1, 0);
  EXPECT_EQ(layout_.items[2].visible, 0);
  EXPECT_EQ(layout_.items[0].visible, 1);
  int32_t sx = -7, sy = -7;
  DcnGetImagePos(&layout_, -1, -1, 4, &sx, &sy);
  EXPECT_EQ(sx, 30);
  DcnGetImagePos(&layout_, kDcnCheckBox, -1, -1, &sx, &sy);
  EXPECT_EQ(sx, 30) << "untouched when none";
  DcnSetVisibleAt(&layout_, 9, 0);  // out of range: nothing
}

TEST_F(DcnLayoutTest, TextReplacesTheItemsTextAndLongTextIsRefused) {
  std::vector<DcnItem> items = {Item(kDcnTextBox, 2, 0, 0, 0, 60, 10)};
  items[0].sy = 20;  // over the blue frame
  Build(items);
  // Needed before any text is drawn: these surfaces hold the clean background that is put back
  // when text is replaced or cleared.
  ASSERT_TRUE(DcnCreateTextSurfaces(&layout_));
  // Counts the pixels of the item's area in the part image that are no longer blue. Text is drawn
  // into that image, not onto the screen.
  auto changed = [&] {
    int n = 0;
    for (int y = 20; y < 30; ++y)
      for (int x = 0; x < 60; ++x) n += dcntest::Rgb(&layout_.part[0], x, y) != 0x0000FFu;
    return n;
  };
  DcnDrawText(0, 0, &layout_, 2, 0, 6, 12, 255, 255, 255, 255, std::string(512, 'A').c_str());
  EXPECT_EQ(changed(), 0);
  DcnDrawText(2, 2, &layout_, 2, 0, 6, 12, 255, 255, 255, 255, "AB");
  const int first = changed();
  EXPECT_GT(first, 0);
  // Drawn at the same place, a single letter could not lower the count if "AB" were still
  // underneath.
  DcnDrawText(2, 2, &layout_, 2, 0, 6, 12, 255, 255, 255, 255, "A");
  EXPECT_LT(changed(), first) << "the old text went first";
  EXPECT_EQ(DcnClearText(&layout_, -1, -1), 0);
  EXPECT_EQ(changed(), 0);
  EXPECT_EQ(DcnClearText(&layout_, 3, -1), -1);

  // A text item whose place in its image, as the file gives it, lies at the end of the number
  // range draws nowhere (the place and the shadow's step beside it are no longer summed in 32 bits).
  layout_.items[0].sx = INT32_MAX;
  DcnDrawText(0, 0, &layout_, 2, 0, 6, 12, 255, 255, 255, 255, "AB");
  EXPECT_EQ(changed(), 0);
}

}  // namespace
