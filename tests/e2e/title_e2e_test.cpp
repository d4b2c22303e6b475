// From the logo to the story as a player meets it on the demo game: the logo hands over to the
// title, a click on new game starts the scene player, and the story's first message is on the screen.
#include <gtest/gtest.h>

#include "graphics/gdi/dib_surface.h"
#include "qk_process.h"

namespace {

TEST(TitleE2e, NewGameFromTheTitleShowsTheStorysFirstMessage) {
  e2e::GameInstall install;
  std::string frames = install.file("frames.txt");
  std::string capture = install.file("story.bmp");
  // The click lands on the title's new-game button once the menu is up; the capture comes about
  // two seconds into the story, when the first message is written out.
  e2e::QkRun qk = e2e::StartQk(install, {},
                               {{"QK_TEST_FRAMES_FILE", frames},
                                {"QK_TEST_CLICK", "160,142"},
                                {"QK_TEST_CLICK_FRAME", "30"},
                                {"QK_TEST_CAPTURE_FILE", capture},
                                {"QK_TEST_CAPTURE_FRAME", "110"},
                                {"QK_TEST_QUIT_AFTER_MS", "9000"}});
  ASSERT_EQ(e2e::WaitQk(qk, 30000), 1) << qk.stderrText;

  // The logo, then the title, then the scene player, in that order and nothing else.
  std::vector<int> modes;
  for (const e2e::FrameLine& f : e2e::ReadFrames(frames))
    if (modes.empty() || modes.back() != f.mode) modes.push_back(f.mode);
  EXPECT_EQ(modes, (std::vector<int>{0, 1, 2}));

  DibSurface screen;
  ASSERT_TRUE(e2e::LoadBmp(capture, screen));
  ASSERT_EQ(screen.width, 800);
  EXPECT_EQ(e2e::Rgb(screen, 100, 450), 0x28305Au);  // the message window's name plate
  // The message's glyphs: light pixels on the window's dark body, where its first line goes.
  int light = 0;
  for (int32_t y = 476; y < 510; ++y)
    for (int32_t x = 60; x < 420; ++x) light += (e2e::Rgb(screen, x, y) & 0xFF) > 0xC0;
  EXPECT_GT(light, 300);
}

}  // namespace
