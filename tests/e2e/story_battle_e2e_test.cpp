// The demo's story walked as a player walks it, from its first message into its battle: the
// archer goes with the leader, with the bonus of the night she kept watch beside her, so that her
// gauge counts and the leader's special entry, the cover of her partner, is offered at the
// leader's first turn; its window shows the partner with her two figures readable on their ground.
#include <string>

#include "qk_process.h"
#include "shot_probes.h"

namespace {

TEST(StoryBattleE2e, TheStorysBattleOffersTheLeaderTheCoverOfHerPartner) {
  e2e::GameInstall install;
  e2e::QkOptions options;
  options.startScript = "QK_START";
  options.seed = 5;
  options.env = e2e::DiskSound(install);  // with sound, as a player has it
  // The messages and the choice (its first answer), clicked on until the town opens at pass 581.
  for (int pass = 120; pass <= 570; pass += 30) options.input += std::to_string(pass) + " click 300 215\n";
  options.input +=
      "620 move 155 218\n622 click 155 218\n"  // the town: set out
      "660 capture sortie.bmp\n"
      "662 move 615 488\n664 click 615 488\n"  // the sortie as the story formed it
      "702 move 735 570\n704 click 735 570\n"  // leave the status page
      "742 move 520 458\n744 click 520 458\n"  // the story page: the watchtower
      "782 move 660 538\n784 click 660 538\n"  // next
      "832 click 400 300\n862 click 400 300\n"  // the evening's message
      // The battle: the map title skipped; the archer's turn comes first and is ended (the menu
      // stands beside her at (438, 212), the confirmation's yes under its end entry), then the
      // computer's units play and the leader's turn begins.
      "900 move 0 0\n920 keydown Left Ctrl\n970 keyup Left Ctrl\n975 click 600 300\n1000 click 600 300\n"
      "1040 click 600 300\n1080 click 600 300\n1100 move 0 0\n"
      "1150 move 490 422\n1152 click 490 422\n1172 click 490 420\n"
      "1250 capture leader.bmp\n"
      // The special entry's submenu opens under the mouse; its cover button beside it.
      "1252 move 445 366\n1260 move 549 366\n1264 click 549 366\n"
      "1280 capture cover.bmp\n1282 quit\n";
  options.hangGuardMs = 240000;
  const e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_GE(r.frames.size(), 1250u);
  EXPECT_EQ(r.frames[1249].command, "SIMULATION");
  EXPECT_EQ(e2e::BoxTexts(r.stderrText), "");

  DibSurface shot;
  ASSERT_TRUE(e2e::LoadBmp(install.file("sortie.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 280, 260), 0xC04040u) << "the leader in the sortie's first slot";
  EXPECT_EQ(qktest::Pixel(shot, 425, 260), 0x40A060u) << "the archer in its second";
  ASSERT_TRUE(e2e::LoadBmp(install.file("leader.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 12, 520), 0xE0C040u) << "the leader's turn: her party bar slot framed";
  EXPECT_EQ(qktest::Pixel(shot, 160, 485), 0xE0E0E0u) << "the archer's bonus mark on her slot";
  EXPECT_EQ(qktest::Pixel(shot, 445, 226), 0x2A3A5Cu) << "the leader's command menu";
  EXPECT_EQ(qktest::Pixel(shot, 445, 366), 0x2A3A5Cu) << "and its special entry offered";

  // The window at (49, 173), the archer's frame first at (36, 63) of it; under the frame the game
  // writes her gauge and her trust in black, two lines 18 pixels apart.
  ASSERT_TRUE(e2e::LoadBmp(install.file("cover.bmp"), shot));
  EXPECT_EQ(qktest::Pixel(shot, 120, 260), 0xE0C040u) << "the archer's fair hair in the first frame";
  for (const e2e::Box line : {e2e::Box{86, 342, 203, 358}, e2e::Box{86, 360, 203, 376}}) {
    EXPECT_GT(e2e::Ink(shot, line), 40) << "a figure written at y " << line.y0;
    EXPECT_GT(e2e::Contrast(shot, line), 80) << "and readable on its ground";
  }
}

}  // namespace
