// Snow in the demo story as a player sees it: the flakes move over the scene from frame to frame,
// and a quick save made while it snows brings the snow back when it is loaded after it stopped.
#include <gtest/gtest.h>

#include "graphics/gdi/dib_surface.h"
#include "qk_process.h"

namespace {

// Pixels that differ between two captures above the message window.
int ChangedAboveTheWindow(const e2e::GameInstall& install, const char* a, const char* b) {
  DibSurface first, second;
  if (!e2e::LoadBmp(install.file(a), first) || !e2e::LoadBmp(install.file(b), second)) return -1;
  int changed = 0;
  for (int32_t y = 0; y < 400; ++y)
    for (int32_t x = 0; x < 800; ++x) changed += qktest::Pixel(first, x, y) != qktest::Pixel(second, x, y);
  return changed;
}

TEST(SnowE2e, TheStorysSnowFallsAndComesBackWithItsQuickSave) {
  e2e::GameInstall install;
  // The bar's quick save and quick load buttons, at the top right of the message window.
  const char kQuickSave[] = "573 445", kQuickLoad[] = "621 445";

  e2e::QkOptions story;
  story.startScript = "QK_START";
  story.input = std::string("150 capture a.bmp\n"
                            "152 capture b.bmp\n"
                            "160 click ") + kQuickSave + "\n"
                            "170 quit\n";
  e2e::QkResult r = e2e::RunQk(install, story);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_EQ(r.frames[149].command, "MESSAGE");
  EXPECT_GT(ChangedAboveTheWindow(install, "a.bmp", "b.bmp"), 100) << "the flakes did not move";

  // A quick save while it snows, a message further on without snow, and the quick load.
  install.AddScript("T_SNOW",
                    "#(0)\n{\n"
                    "\t$BGLOAD[BG01];\n"
                    "\t$BGDRAW[1][0][10];\n"
                    "\t$SNOW[40];\n"
                    "\t$MESSAGEWINDOWDRAW[20];\n"
                    "\t$MESSAGE[0][][雪が降る。];\n"
                    "\t$SNOW[0];\n"
                    "\t$MESSAGE[1][][雪がやんだ。];\n"
                    "\t$MESSAGE[2][][おしまい。];\n"
                    "}\n");
  e2e::QkOptions saved;
  saved.startScript = "T_SNOW";
  saved.input = std::string("150 click ") + kQuickSave + "\n"
                "170 click 400 520\n"
                "230 capture c.bmp\n"
                "232 capture d.bmp\n"
                "240 click " + kQuickLoad + "\n"
                "320 capture e.bmp\n"
                "322 capture f.bmp\n"
                "323 quit\n";
  r = e2e::RunQk(install, saved);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  EXPECT_EQ(ChangedAboveTheWindow(install, "c.bmp", "d.bmp"), 0) << "the snow has stopped";
  EXPECT_GT(ChangedAboveTheWindow(install, "e.bmp", "f.bmp"), 100) << "the loaded game snows again";
}

}  // namespace
