// Pictures of another size than the screen, as a script and the gallery show them: a smaller
// background cross-faded in, a larger CG wiped in as the new background, a smaller CG drawn by an
// effect, and a gallery CG whose scroll picture is smaller than the screen. Each ends at the top
// left of the screen, cut at its edges, over black; nothing of the screen before stays.
#include <gtest/gtest.h>

#include <string>

#include "graphics/gdi/dib_surface.h"
#include "qk_process.h"

namespace {

constexpr uint32_t kSmallBg = 0xC03020, kLargeCg = 0x3060C0, kLargeBeyond = 0xF0F000, kSmallCg = 0x808000,
                   kScroll = 0x60C0A0;

// A picture of w x h whose part left of x = cutX and above y = cutY is `inside`, the rest `beyond`.
std::string TwoPartPicture(int32_t w, int32_t h, int32_t cutX, int32_t cutY, uint32_t inside, uint32_t beyond) {
  DibSurface s;
  EXPECT_TRUE(s.CreateDibSurface(w, h, 24));
  s.FillDibRect(0, 0, w - 1, h - 1, beyond);
  s.FillDibRect(0, 0, cutX - 1, cutY - 1, inside);
  return qktest::FileImage(s, 0);
}

// Probes every 8 pixels of a capture that are not `colour` inside w x h at the top left, or not black
// outside it.
int WrongProbes(const e2e::GameInstall& install, const char* capture, int32_t w, int32_t h, uint32_t colour) {
  DibSurface shot;
  if (!e2e::LoadBmp(install.file(capture), shot)) return -1;
  int wrong = 0;
  for (int32_t y = 0; y < 600; y += 8)
    for (int32_t x = 0; x < 800; x += 8) wrong += qktest::Pixel(shot, x, y) != (x < w && y < h ? colour : 0u);
  return wrong;
}

TEST(LayerPicturesE2e, PicturesOfAnotherSizeEndAtTheTopLeftOverBlack) {
  e2e::GameInstall install;
  install.AddFile("Data\\Graphic\\BG\\SMALL.bmp", qktest::Picture(400, 300, kSmallBg, 0));
  install.AddFile("Data\\Graphic\\CG\\LARGE.bmp", TwoPartPicture(1024, 768, 800, 600, kLargeCg, kLargeBeyond));
  install.AddFile("Data\\Graphic\\CG\\SMALLCG.bmp", qktest::Picture(200, 100, kSmallCg, 0));
  install.AddScript("T_SIZES",
                    "#(0)\n{\n"
                    "\t$BGLOAD[BG01];\n\t$BGDRAW[0][0][0];\n\t$LCLICKWAIT;\n"
                    "\t$BGLOAD[SMALL];\n\t$BGDRAW[1][0][20];\n\t$LCLICKWAIT;\n"
                    "\t$CGLOAD[1][LARGE];\n\t$BGCHANGE[3][0][0];\n\t$LCLICKWAIT;\n"
                    "\t$CGLOAD[4][SMALLCG];\n\t$EFFECTDRAW[4][0][0][799][599][5][0][0];\n\t$LCLICKWAIT;\n"
                    "}\n");
  e2e::QkOptions options;
  options.startScript = "T_SIZES";
  options.env = e2e::DiskSound(install);  // with sound, as a player's machine has
  options.input =
      "50 capture before.bmp\n55 click 400 300\n"
      "100 capture small.bmp\n105 click 400 300\n"
      "150 capture large.bmp\n155 click 400 300\n"
      "240 capture effect.bmp\n250 quit\n";
  const e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  EXPECT_EQ(e2e::BoxTexts(r.stderrText), "");
  ASSERT_EQ(r.frames.size(), 250u);
  for (int pass : {50, 100, 150, 240}) EXPECT_EQ(r.frames[pass - 1].command, "LCLICKWAIT") << pass;

  EXPECT_GT(WrongProbes(install, "before.bmp", 0, 0, 0), 1000) << "the first background is a picture";
  EXPECT_EQ(WrongProbes(install, "small.bmp", 400, 300, kSmallBg), 0) << "the cross-faded smaller background";
  EXPECT_EQ(WrongProbes(install, "large.bmp", 800, 600, kLargeCg), 0) << "the larger CG wiped in, cut at the edges";
  EXPECT_EQ(WrongProbes(install, "effect.bmp", 200, 100, kSmallCg), 0) << "the smaller CG of the effect";
}

// The gallery's CG view: the scroll picture of a CG, smaller than the screen, pushes the CG out and
// stays at the top left over black.
TEST(LayerPicturesE2e, AGalleryScrollPictureOfAnotherSizeScrollsIn) {
  e2e::GameInstall install;
  install.AddFile("Data\\Graphic\\CG\\SCROLL.bmp", qktest::Picture(640, 480, kScroll, 0));
  install.AddScript("QK_INIT", qktest::U8(u8"#(0)\n{\n\t$SET_GALLERY_GRAPH[リタ][CG01];\n"
                                           u8"\t$SET_GALLERY_SCROLL[CG01][SCROLL][U];\n}\n"));
  // The CG seen and the game completed; the script's end leads to the title.
  install.AddScript("T_DONE", "#(0)\n{\n\t$CGLOAD[3][CG01];\n\tcalc(S[0] = 1);\n}\n");
  e2e::QkOptions options;
  options.startScript = "T_DONE";
  options.env = e2e::DiskSound(install);
  options.input =
      "150 click 160 346\n"  // the title's gallery: the CG view
      "210 click 400 170\n"  // the first thumbnail: its CG
      "260 capture cg.bmp\n"
      "270 click 400 300\n"  // on: the scroll picture comes in
      "290 capture scrolling.bmp\n"
      "370 capture scrolled.bmp\n"
      "380 quit\n";
  const e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  EXPECT_EQ(e2e::BoxTexts(r.stderrText), "");
  ASSERT_EQ(r.frames.size(), 380u);
  EXPECT_EQ(r.frames[369].mode, 5) << "still in the gallery";
  EXPECT_GT(WrongProbes(install, "cg.bmp", 0, 0, 0), 1000) << "the CG is shown";
  EXPECT_GT(WrongProbes(install, "scrolling.bmp", 640, 480, kScroll), 100) << "half way the CG still shows";
  EXPECT_EQ(WrongProbes(install, "scrolled.bmp", 640, 480, kScroll), 0);
}

}  // namespace
