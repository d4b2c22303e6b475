// The model library bound by the program itself: the level mode and the organisation screen, opened
// one after the other from a script, make their screen textures on the device the start-up made,
// and close again without an error box.
#include <gtest/gtest.h>

#include <string>

#include "qk_process.h"

namespace {

TEST(ModelLibraryE2e, LevelModeAndOrganisationOpenAndCloseWithoutAnErrorBox) {
  e2e::GameInstall install;
  std::string s = "#(0)\n{\n\tcalc(F[100] = 1);\n\tcalc(F[110] = 3);\n\tcalc(F[111] = 1);\n\tcalc(F[151] = 0);\n";
  s += "\t$FUNCTION[26][64][64];\n\tcalc(W[1] = 5);\n\t$FUNCTION[20][64][64];\n\tcalc(W[1] = 7);\n\t$LCLICKWAIT;\n}\n";
  install.AddScript("T_MODELS", s);
  e2e::QkOptions options;
  options.startScript = "T_MODELS";
  options.input = "38 move 400 300\n"
                  "39 state\n"
                  "40 click 400 300 right\n"  // every row at once
                  "44 click 715 558\n"        // the level mode's close button
                  "70 state\n"
                  "72 move 615 488\n"
                  "74 click 615 488\n"  // the organisation's sortie button
                  "96 state\n"
                  "98 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_TRUE(r.StateAt(39) && r.StateAt(70) && r.StateAt(96));
  EXPECT_EQ(r.StateAt(39)->W[1], 0) << "the level mode is open";
  EXPECT_EQ(r.StateAt(70)->W[1], 5) << "the level mode closed, the organisation is open";
  EXPECT_EQ(r.StateAt(96)->W[1], 7) << "the organisation closed";
  EXPECT_EQ(r.frames[95].command, "LCLICKWAIT");
  EXPECT_EQ(e2e::CountOf(r.stderrText, "LsCreateTexture"), 0u) << r.stderrText;
  EXPECT_EQ(e2e::CountOf(r.stderrText, "Failed"), 0u) << r.stderrText;
}

}  // namespace
