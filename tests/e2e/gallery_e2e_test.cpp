// The gallery on the demo game as a player reaches it: the story shows a CG; once the game has been
// completed the title opens the gallery, whose CG view shows that CG, whose scene view replays a
// scene that was seen (left again through its dialog), and whose music room plays a track.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/gdi/dib_surface.h"
#include "qk_process.h"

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

}  // namespace
