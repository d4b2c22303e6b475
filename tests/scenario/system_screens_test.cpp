// System images by name, the screen surfaces made at start-up and while the logo shows, and the
// work screen reaching the frame.
#include "scenario/system_screens.h"

#include <gtest/gtest.h>

#include "base/app_frame.h"
#include "platform/process.h"
#include "scenario/backlog_mode.h"
#include "scenario/config_mode.h"
#include "scenario/confirm_dialog.h"
#include "scenario/gallery_state.h"
#include "scenario/game_mode.h"
#include "scenario/menu_mode.h"
#include "scenario/record_modes.h"
#include "scenario/title_mode.h"
#include "system_screens_fixture.h"

namespace {

using screentest::Pixel;
using screentest::SystemScreensTest;
using screentest::Tga;

const char kNotFound[] = "ファイルが見つかりません。\n";

TEST_F(SystemScreensTest, SystemImagesComeFromTheLooseFileBeforeTheArchive) {
  Archive({{"Both.tga", Tga(4, 4, 0x0000FF)}, {"Packed.tga", Tga(6, 2, 0x00FF00)}});
  Loose("Both", Tga(2, 3, 0xFF0000));
  struct Case {
    const char* name;
    int32_t width;
    uint32_t colour;
  } cases[] = {{"Both", 2, 0xFF0000}, {"Packed", 6, 0x00FF00}, {"packed", 6, 0x00FF00}};
  for (const Case& c : cases) {
    DibSurface s;
    ASSERT_EQ(LoadSystemImage(&s, c.name), 1) << c.name;
    EXPECT_EQ(s.width, c.width) << c.name;
    EXPECT_EQ(Pixel(s, 0, 0), c.colour) << c.name;
  }
  EXPECT_TRUE(MessageBoxRecorded().empty());
}

TEST_F(SystemScreensTest, AMissingOrBrokenImageIsReportedAndLeavesTheSurfaceEmpty) {
  Archive({{"Broken.tga", "TGA?"}});
  DibSurface s;
  for (const char* name : {"Missing", "Broken"}) {
    ASSERT_TRUE(s.CreateDibSurface(4, 4, 24));  // the old image goes first
    MessageBoxRecorderClear();
    EXPECT_EQ(LoadSystemImage(&s, name), 0) << name;
    EXPECT_TRUE(s.IsEmpty()) << name;
    ASSERT_EQ(MessageBoxRecorded().size(), 1u) << name;
    EXPECT_EQ(MessageBoxRecorded()[0].title, "システムＣＧ");
    EXPECT_EQ(MessageBoxRecorded()[0].text, kNotFound + std::string(name));
  }
  // No name at all fails without a word.
  MessageBoxRecorderClear();
  EXPECT_EQ(LoadSystemImage(&s, ""), 0);
  EXPECT_EQ(LoadSystemImage(&s, nullptr), 0);
  EXPECT_TRUE(MessageBoxRecorded().empty());
}

TEST_F(SystemScreensTest, TheScreensAreMadeAtTheirSizesAndReleasedWithTheTexture) {
  CreateScreens();
  EXPECT_EQ(gWorkScreen.bpp, 32u);
  EXPECT_EQ(gScreenTexture.pixels, gWorkScreen.bits);
  for (DibSurface* s : {&gOldScreen, &gNextScreen, &gBaseBackScreen, &gMenuBackScreen, &gRecordBackScreen}) {
    EXPECT_EQ(s->width, 800);
    EXPECT_EQ(s->height, 600);
    EXPECT_EQ(s->bpp, 24u);
  }
  EXPECT_EQ(gMessageFrame.width, 16);

  Archive({{"SelectFrame.tga", Tga(528, 120, 0x404040)}, {"SnowPart.tga", Tga(256, 256, 0xFFFFFF)}});
  ASSERT_EQ(LoadSystemGraphics(), 1);
  EXPECT_EQ(gThumbnailScreen.width, 100);
  EXPECT_EQ(gThumbnailScreen.height, 75);
  EXPECT_EQ(gSceneWorkScreens[1].height, 600);
  EXPECT_EQ(gChoiceScreen.width, 528);
  EXPECT_EQ(gChoiceScreen.height, 528 / 3 * 20);
  EXPECT_EQ(gChoiceScreen.bpp, 24u);
  EXPECT_TRUE(MessageBoxRecorded().empty());

  // The system screens' own images go with them.
  DibSurface* const screenImages[] = {&gTitleBack1, &gMenuPart, &gRecordBack, &gConfigPart, &gBacklogScreen,
                                      &gMusicAll};
  for (DibSurface* s : screenImages) ASSERT_EQ(s->CreateDibSurface(4, 4, 24), 1);

  ReleaseSystemScreens();
  for (DibSurface* s : {&gWorkScreen, &gMessageFrame, &gSnowPart, &gChoiceScreen}) EXPECT_TRUE(s->IsEmpty());
  for (DibSurface* s : screenImages) EXPECT_TRUE(s->IsEmpty());
  EXPECT_EQ(gScreenTexture.texture, nullptr);
  EXPECT_EQ(DrawWorkScreen(), 0);
}

TEST_F(SystemScreensTest, AMissingImageFailsTheSetUpWithBothBoxes) {
  Archive({{"SelectFrame.tga", Tga(528, 120, 0x404040)}});
  struct Case {
    const char* what;
    int (*run)();
    const char* image;
  } cases[] = {{"start-up", CreateSystemScreens, "MessageFrame"}, {"logo", LoadSystemGraphics, "SnowPart"}};
  for (const Case& c : cases) {
    MessageBoxRecorderClear();
    EXPECT_EQ(c.run(), 0) << c.what;
    ASSERT_EQ(MessageBoxRecorded().size(), 2u) << c.what;
    EXPECT_EQ(MessageBoxRecorded()[0].text, kNotFound + std::string(c.image)) << c.what;
    EXPECT_EQ(MessageBoxRecorded()[1].title, "ERROR");
    EXPECT_EQ(MessageBoxRecorded()[1].text, "システムグラフィックの設定中にエラーが発生しました。");
  }
}

TEST_F(SystemScreensTest, TheWorkScreenReachesTheFrameUpright) {
  CreateScreens();
  gWorkScreen.ClearDibSurface(1);
  gWorkScreen.FillDibRect(0, 0, 799, 0, 0xFFFF8000);   // top row
  gWorkScreen.FillDibRect(0, 599, 9, 599, 0xFF0080FF); // bottom-left corner
  ASSERT_EQ(DrawWorkScreen(), 1);
  ASSERT_TRUE(Device3DPresent(gD3DDevice));
  DibSurface& frame = Frame();
  EXPECT_EQ(Pixel(frame, 400, 0), 0xFF8000u);
  EXPECT_EQ(Pixel(frame, 5, 599), 0x0080FFu);
  EXPECT_EQ(Pixel(frame, 400, 300), 0u);
}

long long AllocatedBytes() { return (long long)ProcessMemoryKb().inUseKb * 1024; }

// A story's frames write the screen again after drawing it (a fade, a message written out under
// the click-wait icon), and the texture takes a further GL name each time, with its copy of the
// screen; the title keeps one, and the story's menu images go until they open again.
TEST_F(SystemScreensTest, TheTitleLetsGoOfTheNamesAndImagesTheStoryMade) {
  CreateScreens();
  for (uint32_t frame = 0; frame < 10; ++frame) {
    gWorkScreen.FillDibRect(0, 0, 799, 599, 0xFF000000 | frame);
    ASSERT_EQ(DrawWorkScreen(), 1);
    gWorkScreen.FillDibRect(0, 0, 799, 599, 0xFF000100 | frame);
    ASSERT_EQ(ScreenTextureUpload(&gScreenTexture), 1);
    ASSERT_TRUE(Device3DPresent(gD3DDevice));
  }
  DibSurface* const storyImages[] = {&gMenuScreen, &gMenuPart, &gSystemMenuBack, &gSystemMenuPart};
  for (DibSurface* s : storyImages) ASSERT_EQ(s->CreateDibSurface(4, 4, 24), 1);
  const long long before = AllocatedBytes();

  ASSERT_EQ(ReleaseStoryScreens(), 1);
  // Seven names go, each with the screen's bytes in the driver and a copy of them beside it.
  EXPECT_GE(before - AllocatedBytes(), 7ll * 800 * 600 * 4 * 2);
  for (DibSurface* s : storyImages) EXPECT_TRUE(s->IsEmpty());
  EXPECT_EQ(gScreenTexture.pixels, gWorkScreen.bits);
  // The title shows through the texture made anew.
  gWorkScreen.FillDibRect(0, 0, 799, 599, 0xFF405060);
  ASSERT_EQ(DrawWorkScreen(), 1);
  ASSERT_TRUE(Device3DPresent(gD3DDevice));
  EXPECT_EQ(Pixel(Frame(), 400, 300), 0x405060u);
}

TEST_F(SystemScreensTest, LeavingTheScenePlayerKeepsTheScreenBehindTheSubScreen) {
  CreateScreens();
  gWorkScreen.ClearDibSurface(1);
  gWorkScreen.FillDibRect(0, 0, 799, 599, 0xFF112233);
  // A strategy screen drew the last frame itself.
  ASSERT_TRUE(Device3DClear(gD3DDevice, 0, nullptr, gClearFlags, 0xFF445566, 1.0f, 0));
  ASSERT_TRUE(Device3DPresent(gD3DDevice));
  struct Case {
    const char* what;
    uint32_t skipped;
    uint32_t behind;
  } cases[] = {{"composed in software", 0, 0x112233}, {"drawn with the device", 1, 0x445566}};
  for (const Case& c : cases) {
    gGameMode = kModeScenario;
    gSkipScreenDraw = c.skipped;
    gBaseBackScreen.ClearDibSurface(0);
    ASSERT_EQ(SetGameMode(kModeMenu), 1) << c.what;
    EXPECT_EQ(gBackScreen, &gBaseBackScreen) << c.what;
    EXPECT_EQ(Pixel(gBaseBackScreen, 10, 10), c.behind) << c.what;
    EXPECT_EQ(Pixel(gWorkScreen, 10, 10), c.behind) << c.what;
  }
  gSkipScreenDraw = 0;
  gGameMode = gBaseMode = gCallerMode = -1;
}

}  // namespace
