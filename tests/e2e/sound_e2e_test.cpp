// The demo game played with a sound device (SDL's disk driver): the story, the town and a battle
// run without a box, and what they play reaches the device.
#include <gtest/gtest.h>

#include <string>

#include "qk_process.h"

namespace {

// A second of 16-bit samples at the device's rate, stereo.
constexpr size_t kOneSecond = 44100 * 2;

e2e::QkResult RunWithSound(const e2e::GameInstall& install, e2e::QkOptions options) {
  options.env = e2e::DiskSound(install);
  return e2e::RunQk(install, options);
}

// The story from new game, clicked on through its first messages and its choice: its music plays.
TEST(SoundE2e, TheStoryPlaysItsMusicWithoutABox) {
  e2e::GameInstall install;
  e2e::QkOptions options;
  options.input = "200 click 160 142\n";  // the title's new game
  for (int pass = 330; pass <= 600; pass += 30) options.input += std::to_string(pass) + " click 300 215\n";
  options.input += "640 quit\n";
  e2e::QkResult r = RunWithSound(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  EXPECT_EQ(e2e::BoxTexts(r.stderrText), "");
  EXPECT_EQ(e2e::ModesOf(r), (std::vector<int>{0, 1, 2}));
  EXPECT_GT(e2e::LoudSamples(install), kOneSecond);
}

// The town with its music: a place hovered and chosen, the weapon shop opened and left.
TEST(SoundE2e, TheTownAndItsShopPlayWithoutABox) {
  e2e::GameInstall install;
  install.AddScript("T_TOWN", "#(0)\n{\n\tcalc(F[100] = 1);\n\t$FUNCTION[25];\n\t$PLAYBGM[BGM_01];\n"
                              "\t$FUNCTION[0][64][64];\n\t$FUNCTION[7][64][64];\n\t$LCLICKWAIT;\n}\n");
  e2e::QkOptions options;
  options.startScript = "T_TOWN";
  options.input =
      "44 move 315 218\n"
      "50 click 315 218\n"  // the weapon shop
      "90 click 200 226\n"  // its first row
      "110 key Escape\n"
      "130 key Escape\n"
      "200 quit\n";
  e2e::QkResult r = RunWithSound(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  EXPECT_EQ(e2e::BoxTexts(r.stderrText), "");
  EXPECT_GT(e2e::LoudSamples(install), kOneSecond);
}

// A battle on the demo's map played by the computer on both sides for three rounds: every unit's
// voice and effect is found and played.
TEST(SoundE2e, ABattlesVoicesAndEffectsPlayWithoutABox) {
  e2e::GameInstall install;
  install.AddScript("T_BATTLE",
                    "#(0)\n{\n\tcalc(F[110] = 2);\n\tcalc(F[111] = 2);\n"
                    "\t$SIMULATION[5][1][3];\n\t$SIMULATION[1][1];\n"
                    // The party confused, so that its units act by themselves too.
                    "\t$SIMULATION[6][10][1][3][999][0][0];\n\t$SIMULATION[6][10][2][3][999][0][0];\n"
                    "\t$SIMULATION[2][1];\n"
                    "\twhile (1)\n\t{\n\t\t$SIMULATION[3];\n"
                    "\t\tif (V[1] == 4)\n\t\t{\n\t\t\tif (V[14] != 0)\n\t\t\t{\n\t\t\t\tbreak;\n\t\t\t}\n\t\t}\n"
                    "\t\tif (V[1] == 1)\n\t\t{\n\t\t\tif (V[7] == 1)\n\t\t\t{\n\t\t\t\tbreak;\n\t\t\t}\n\t\t}\n"
                    "\t}\n\tcalc(V[0] = 0);\n\t$SIMULATION[4][0];\n\t$LCLICKWAIT;\n}\n");
  e2e::QkOptions options;
  options.startScript = "T_BATTLE";
  options.input = "40 keydown Left Ctrl\n800 quit\n";
  options.hangGuardMs = 240000;
  e2e::QkResult r = RunWithSound(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  EXPECT_EQ(e2e::BoxTexts(r.stderrText), "");
  EXPECT_EQ(r.frames.back().command, "LCLICKWAIT");  // the battle came to its end
  EXPECT_GT(e2e::LoudSamples(install), kOneSecond);
}

}  // namespace
