// The on-line help box: kept up by a show every frame, drawn in three frames from the last; a null
// text hides it, a new text goes up over the clean frame; a box picture wider than 512 pixels is
// refused.
#include "strategy/online_help.h"

#include <cstring>

#include "graphics/d3d/texture_list.h"
#include "platform/device3d.h"
#include "subframe_fixture.h"

namespace strategytest {
namespace {

// A w x 2h 32-bit box picture: the working half transparent, the clean frame below it opaque grey.
std::string BoxTga(int32_t w, int32_t h) {
  std::string tga(18 + (size_t)w * 2 * h * 4, '\0');
  tga[2] = 2;
  tga[12] = char(w & 255), tga[13] = char(w >> 8);
  tga[14] = char((2 * h) & 255), tga[15] = char((2 * h) >> 8);
  tga[16] = 32;
  tga[17] = 8;
  // Rows are stored bottom-up: the first h rows of the file are the picture's lower half.
  for (size_t i = 0; i < (size_t)w * h; ++i) {
    tga[18 + 4 * i] = tga[18 + 4 * i + 1] = tga[18 + 4 * i + 2] = char(0x60);
    tga[18 + 4 * i + 3] = char(0xFF);
  }
  return tga;
}

// The box on the common frame, as the result and status screens show it.
class OnlineHelpTest : public SubFrameTest {
 protected:
  void SetUp() override {
    SubFrameTest::SetUp();
    ASSERT_EQ(InitToFunc(), 1);
  }
  void TearDown() override {
    ReleaseOnlineHelp();
    SubFrameTest::TearDown();
  }
  // The help texture's texel (x, y), as 0xAARRGGBB.
  static uint32_t Texel(int32_t x, int32_t y) {
    Texture3D* texture = GetTexturePtr(&gTextureList, FindTextureID(&gTextureList, "Help"));
    LockedRect3D lr;
    if (!texture || !Texture3DLockRect(texture, 0, &lr, nullptr, LOCK_READONLY)) return 0xDEADBEEF;
    uint32_t v = 0;
    std::memcpy(&v, static_cast<const uint8_t*>(lr.bits) + y * lr.pitch + 4 * x, 4);
    Texture3DUnlockRect(texture, 0);
    return v;
  }
};

TEST_F(OnlineHelpTest, KeptUpByAShowEveryFrameAndDrawnForThreeFramesFromTheLast) {
  WriteGameFile("SubFrame/Frame/StatusInfoBox.tga", BoxTga(64, 16));
  ASSERT_EQ(InitOnlineHelp(), 1);
  EXPECT_EQ(OnlineHelpShown(), 0);
  EXPECT_EQ(Texel(40, 4), 0u);
  const char* text = "A";
  for (int frame = 0; frame < 6; ++frame) {
    ShowOnlineHelp(1, text);
    DrawOnlineHelp();
    ASSERT_EQ(OnlineHelpShown(), 1) << frame;
  }
  EXPECT_EQ(Texel(40, 4), 0xFF606060u) << "the clean frame under the text";
  // Drawn in the frame of the last show and the two after it, then gone.
  DrawOnlineHelp();
  EXPECT_EQ(OnlineHelpShown(), 1);
  DrawOnlineHelp();
  EXPECT_EQ(OnlineHelpShown(), 0);

  ShowOnlineHelp(0, text);  // hidden, so the same text goes up again: without the frame this time
  EXPECT_EQ(OnlineHelpShown(), 1);
  EXPECT_EQ(Texel(40, 4), 0u);
  ShowOnlineHelp(1, nullptr);
  EXPECT_EQ(OnlineHelpShown(), 0);
  EXPECT_EQ(Boxes(), 0u);
}

TEST_F(OnlineHelpTest, ABoxWiderThan512PixelsIsRefused) {
  WriteGameFile("SubFrame/Frame/StatusInfoBox.tga", BoxTga(513, 2));
  EXPECT_EQ(InitOnlineHelp(), 0);
  ASSERT_EQ(Boxes(), 1u);
  EXPECT_EQ(MessageBoxRecorded()[0].text, "InitOnlineHelp サイズが512を超えている");
  ShowOnlineHelp(1, "A");
  DrawOnlineHelp();  // nothing to draw with: no harm
}

}  // namespace
}  // namespace strategytest
