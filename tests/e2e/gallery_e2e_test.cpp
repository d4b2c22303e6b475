// The gallery on the demo game as a player reaches it: the story shows a CG; once the game has been
// completed the title opens the gallery, whose CG view shows that CG, whose scene view replays a
// scene that was seen (left again through its dialog), and whose music room plays a track. In the
// replay of the story, its town answers the mouse as it does in the story.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/gdi/dib_surface.h"
#include "qk_process.h"
#include "x_display.h"

namespace {

// The demo CG's sky: its top band is one colour (snow may fall over a few of its pixels).
bool ShowsTheCg(const e2e::GameInstall& install, const char* capture) {
  DibSurface shot;
  if (!e2e::LoadBmp(install.file(capture), shot)) return false;
  int sky = 0;
  for (int32_t x = 0; x < 800; ++x) sky += qktest::Pixel(shot, x, 10) == 0xF09060u;
  return sky > 700;
}

TEST(GalleryE2e, TheStorysCgTheReplayAndTheMusicRoom) {
  e2e::GameInstall install;

  // The story, clicked on (the choice takes its first answer) up to its CG.
  e2e::QkOptions story;
  story.startScript = "QK_START";
  for (int pass = 120; pass <= 450; pass += 30) story.input += std::to_string(pass) + " click 300 215\n";
  story.input += "490 capture cg.bmp\n500 quit\n";
  e2e::QkResult r = e2e::RunQk(install, story);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_EQ(r.frames.size(), 500u);
  EXPECT_EQ(r.frames[489].command, "MESSAGE");
  EXPECT_TRUE(ShowsTheCg(install, "cg.bmp")) << "the story's CG";

  // The game completed (the story's last statement, here on its own); the script's end leads to
  // the title. The tutorial is played there, and then the gallery opened.
  install.AddScript("T_DONE", "#(0)\n{\n\tcalc(S[0] = 1);\n}\n");
  e2e::QkOptions gallery;
  gallery.startScript = "T_DONE";
  gallery.input =
      "100 click 160 550\n"  // the title's tutorial
      "180 click 400 300\n210 click 400 300\n240 click 400 300\n270 click 400 300\n"
      "300 click 400 300\n330 click 400 300\n"
      "500 click 160 346\n"  // the gallery: the CG view
      "560 click 400 170\n"  // the first thumbnail: its CG
      "610 capture view.bmp\n"
      "620 click 400 300\n"  // back to the thumbnails
      "670 click 552 20\n"   // the scene tab
      "750 click 528 170\n"  // the tutorial's thumbnail: its replay
      "830 key Escape\n"     // "end the replay?"
      "920 click 305 356\n"  // yes: back to the gallery
      "1000 click 552 20\n"  // the music tab
      "1080 click 248 112\n" // the first track
      "1100 click 378 460\n" // repeat: it plays
      "1120 capture music.bmp\n"
      "1130 quit\n";
  r = e2e::RunQk(install, gallery);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_EQ(r.frames.size(), 1130u);
  EXPECT_EQ(e2e::ModesOf(r), (std::vector<int>{0, 2, 1, 2, 1, 5, 4, 5}));
  EXPECT_TRUE(ShowsTheCg(install, "view.bmp")) << "the CG view shows the CG";
  EXPECT_EQ(r.frames[800].mode, 4);
  EXPECT_EQ(r.frames[800].command, "MESSAGE") << "the replayed tutorial waits on its message";

  // The now-playing bar under the player's buttons carries the track's title while it plays.
  DibSurface music;
  ASSERT_TRUE(e2e::LoadBmp(install.file("music.bmp"), music));
  int light = 0;
  for (int32_t y = 522; y < 550; ++y)
    for (int32_t x = 166; x < 466; ++x) light += (qktest::Pixel(music, x, y) & 0xFF) > 0xC0;
  EXPECT_GT(light, 100);
}

// From the title of a run whose start script completed the game: new game, a quick save and its
// quick load (the story's script is loaded again, which counts it as seen), back to the title, the
// gallery's scene view and the story's thumbnail 冬の朝; the replay is skipped with Ctrl, the choice
// clicked, into the town, which stands by pass kReplayTownPass.
const char kIntoTheReplaysTown[] =
    "0 await 1\n"
    "100 move 160 142\n102 click 160 142\n105 await 2\n"
    "160 move 573 445\n162 click 573 445\n200 move 621 445\n202 click 621 445\n"
    "260 move 400 300\n262 click 400 300 right\n265 await 6\n"
    "320 move 406 204\n322 click 406 204\n325 await 12\n370 move 305 356\n372 click 305 356\n375 await 1\n"
    "600 move 160 346\n602 click 160 346\n605 await 5\n680 move 552 20\n682 click 552 20\n"
    "760 move 400 170\n762 click 400 170\n765 await 4\n"
    "820 keydown Left Ctrl\n830 click 300 215\n850 click 300 215\n870 click 300 215\n890 click 300 215\n"
    "910 click 300 215\n930 click 300 215\n950 keyup Left Ctrl\n";
constexpr int kReplayTownPass = 1030;

// The system menu's panel, and a point of its load, save and title buttons.
constexpr int32_t kPanelX0 = 270, kPanelY0 = 131, kPanelX1 = 525, kPanelY1 = 458;
constexpr uint32_t kGreyButton = 0x383838, kLiveButton = 0x304070;

// Pixels outside the menu's panel where the menu's frame is not the town darkened to half.
int NotTheDarkenedTown(const DibSurface& menu, const DibSurface& town) {
  int n = 0;
  for (int32_t y = 0; y < 600; ++y)
    for (int32_t x = 0; x < 800; ++x) {
      if (x >= kPanelX0 && x <= kPanelX1 && y >= kPanelY0 && y <= kPanelY1) continue;
      n += qktest::Pixel(menu, x, y) != ((qktest::Pixel(town, x, y) >> 1) & 0x7F7F7Fu);
    }
  return n;
}

// In a scene replay the town owns its mouse as in the story: a right click, even one let go on the
// very next frame, opens the town's system menu over the darkened town (a replay neither saves nor
// loads: those two are grey); closed, the town is back, and the wheel over it opens no backlog.
class ReplaysTownE2e : public ::testing::TestWithParam<bool> {};

TEST_P(ReplaysTownE2e, TheRightClickOpensTheTownsMenuOverTheTown) {
  const bool underX = GetParam();
  e2e::GameInstall install;
  install.AddScript("T_DONE", "#(0)\n{\n\tcalc(S[0] = 1);\n}\n");
  e2e::QkOptions run;
  run.startScript = "T_DONE";
  run.hangGuardMs = 240000;
  std::unique_ptr<e2e::XDisplay> x;
  if (underX) {
    x = std::make_unique<e2e::XDisplay>(true);
    ASSERT_TRUE(x->ok()) << "no X server";
    run.env = x->EnvWithSound(install);
  } else {
    run.env = e2e::DiskSound(install);
  }
  const int t = kReplayTownPass;
  auto at = [&](int pass) { return std::to_string(t + pass) + " "; };
  run.input = std::string(kIntoTheReplaysTown) + at(-30) + "move 400 300\n" + at(0) + "capture town.bmp\n" + at(20) +
              "down 400 300 right\n" + at(21) + "up 400 300 right\n" + at(60) + "capture menu.bmp\n" + at(70) +
              "move 406 396\n" + at(72) + "click 406 396\n" +  // close
              at(130) + "capture back.bmp\n" + at(140) + "wheel -1\n" + at(180) + "quit\n";
  e2e::QkResult r = e2e::RunQk(install, run);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  EXPECT_EQ(e2e::BoxTexts(r.stderrText), "");
  ASSERT_GE(r.frames.size(), (size_t)t);
  EXPECT_EQ(r.frames[t - 1].mode, 4);
  EXPECT_EQ(r.frames[t - 1].command, "FUNCTION") << "the replay stands in the town";
  EXPECT_EQ(e2e::ModesOf(r), (std::vector<int>{0, 2, 1, 2, 6, 12, 1, 5, 4, 6, 4}))
      << "the town's menu, closed back to the replay; no backlog";

  DibSurface town, menu, back;
  ASSERT_TRUE(e2e::LoadBmp(install.file("town.bmp"), town));
  ASSERT_TRUE(e2e::LoadBmp(install.file("menu.bmp"), menu));
  ASSERT_TRUE(e2e::LoadBmp(install.file("back.bmp"), back));
  EXPECT_LT(NotTheDarkenedTown(menu, town), 800 * 600 / 100) << "the menu stands over the darkened town";
  EXPECT_EQ(qktest::Pixel(menu, 362, 193), kLiveButton) << "title";
  EXPECT_EQ(qktest::Pixel(menu, 362, 241), kGreyButton) << "load";
  EXPECT_EQ(qktest::Pixel(menu, 362, 289), kGreyButton) << "save";
  EXPECT_LT(qktest::DifferingPixels(back, town, 0, 0, 799, 599), 800 * 600 / 100) << "the town again";
}

INSTANTIATE_TEST_SUITE_P(Displays, ReplaysTownE2e, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "UnderX" : "Offscreen"; });

}  // namespace
