// The battle's map from the floor atlas the install holds: a run-length packed atlas builds the
// battle with its radar coloured from it; an atlas that cannot be read ends the battle's set-up with
// the boxes that name it and the title comes back, on a desktop with real boxes and sound.
#include <memory>
#include <string>

#include "qk_process.h"
#include "x_display.h"

namespace {

constexpr int kGuardMs = 240000;
constexpr const char* kFloorAtlas = "Data\\SIMULATION\\MAP_TEXTURE\\TEXTURE_01_F.BMP";

// The story's first battle on its own.
std::string BattleScript() {
  return "#(0)\n{\n"
         "\tcalc(F[110] = 2);\n\tcalc(F[111] = 2);\n"
         "\t$SIMULATION[5][1][6];\n"
         "\t$SIMULATION[1][1];\n"
         "\t$SIMULATION[2][1];\n"
         "\twhile (1)\n\t{\n\t\t$SIMULATION[3];\n\t}\n"
         "}\n";
}

// A 64 x 64 atlas packed by runs of 8-bit indexes: every pixel index 1, a dark red.
std::string RunLengthAtlas() {
  std::string codes;
  for (int row = 0; row < 64; ++row) codes += std::string("\x40\x01\x00\x00", 4);
  codes += std::string("\x00\x01", 2);
  const uint32_t offset = 54 + 8;
  std::string b(offset, '\0');
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = char(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put(2, offset + (uint32_t)codes.size());
  put(10, offset);
  put(14, 40);
  put(18, 64);
  put(22, 64);
  b[26] = 1, b[28] = 8;
  put(30, 1);  // run-length, 8 bits
  put(34, (uint32_t)codes.size());
  put(46, 2);
  put(58, 0x00A01008);  // index 1: red A0, green 10, blue 08
  return b + codes;
}

TEST(MapBuildE2e, ARunLengthFloorAtlasBuildsTheBattleAndColoursItsRadar) {
  e2e::GameInstall install;
  install.AddScript("T_BATTLE", BattleScript());
  install.AddFile(kFloorAtlas, RunLengthAtlas());
  e2e::QkOptions options;
  options.startScript = "T_BATTLE";
  options.seed = 17;
  options.env = e2e::DiskSound(install);
  options.input = std::string("1 move 0 0\n") + e2e::kPastTheMapTitle + "300 capture battle.bmp\n310 quit\n";
  const e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  EXPECT_EQ(e2e::BoxTexts(r.stderrText), "") << "no box";
  ASSERT_GT(r.frames.size(), 300u);
  EXPECT_EQ(r.frames[299].mode, 2) << "the battle runs in the scene player";
  EXPECT_EQ(r.frames[299].command, "SIMULATION");
  DibSurface shot;
  ASSERT_TRUE(e2e::LoadBmp(install.file("battle.bmp"), shot));
  const uint32_t centre = qktest::Pixel(shot, 703, 98);
  EXPECT_GT(centre >> 16 & 0xFF, 0x60u) << std::hex << centre << ": the radar in the atlas's red";
  EXPECT_LT(centre >> 8 & 0xFF, 0x40u) << std::hex << centre;
}

// Offscreen (false) or on an X server of its own under a window manager with real boxes (true).
class MapBuildBoxesE2e : public ::testing::TestWithParam<bool> {};

TEST_P(MapBuildBoxesE2e, AnUnreadableFloorAtlasEndsTheSetUpWithItsBoxesAndTheTitleComesBack) {
  e2e::GameInstall install;
  install.AddScript("T_BATTLE", BattleScript());
  install.AddFile(kFloorAtlas, "BM this is no picture");
  e2e::QkOptions options;
  options.startScript = "T_BATTLE";
  options.seed = 17;
  options.env = e2e::DiskSound(install);
  options.hangGuardMs = kGuardMs;
  options.input = "400 capture after.bmp\n410 quit\n";
  e2e::QkResult r;
  if (GetParam()) {
    e2e::XDisplay x(true);
    ASSERT_TRUE(x.ok()) << "no X server";
    options.env.merge(x.Env());
    e2e::QkRun run = e2e::StartRecordedQk(install, options);
    e2e::RunGuard guard{run};
    for (const char8_t* box : {u8"■MemoryLoad", u8"■DataSet"}) {
      const std::string title = qktest::U8(box);
      ASSERT_NE(x.WaitForWindow(title, kGuardMs), 0u) << title;
      x.Type("Return");
      EXPECT_TRUE(x.WaitForWindowGone(title, kGuardMs)) << title;
    }
    r = e2e::FinishRecordedQk(install, run, options);
  } else {
    r = e2e::RunQk(install, options);
  }
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  const std::string boxes = e2e::BoxTexts(r.stderrText);
  EXPECT_EQ(e2e::CountOf(boxes, "MemoryLoad"), 1u) << boxes;
  EXPECT_EQ(e2e::CountOf(boxes, "TEXTURE_01_F.BMP"), 1u) << "the box names the atlas: " << boxes;
  EXPECT_EQ(e2e::CountOf(boxes, "DataSet"), 1u) << boxes;
  EXPECT_EQ(e2e::CountOf(boxes, "DataLoad"), 0u) << "the map file was there: " << boxes;
  EXPECT_EQ(e2e::ModesOf(r), (std::vector<int>{0, 2, 1})) << "from the battle's set-up back to the title";
  DibSurface shot;
  ASSERT_TRUE(e2e::LoadBmp(install.file("after.bmp"), shot));
  int lit = 0;
  for (int y = 0; y < 600; y += 10)
    for (int x = 0; x < 800; x += 10) lit += qktest::Pixel(shot, x, y) != 0;
  EXPECT_GT(lit, 2000) << "the title is shown, not a black screen";
}

INSTANTIATE_TEST_SUITE_P(Displays, MapBuildBoxesE2e, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("UnderAWindowManager") : std::string("Offscreen");
                         });

}  // namespace
