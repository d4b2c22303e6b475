// The commands that switch the system menu or hand the screen to a movie, as a player meets them:
// "COMMAND" turning the menu off and on, and "MOVIE" playing the demo's movie whole, with its sound,
// and leaving the menu as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "qk_process.h"

namespace {

TEST(ScriptCommandsE2e, CommandSwitchesTheSystemMenuAndAMovieLeavesItAsItWas) {
  e2e::GameInstall install;
  install.AddScript("T_MOVIE",
                    "#(0)\n{\n"
                    "\t$COMMAND[0];\n"
                    "\t$LCLICKWAIT;\n"
                    "\t$COMMAND[1];\n"
                    "\t$MOVIE[MOVIE1];\n"
                    "\tcalc(W[1] = 1);\n"
                    "\t$LCLICKWAIT;\n"
                    "}\n");
  e2e::QkOptions options;
  options.startScript = "T_MOVIE";
  options.env = e2e::DiskSound(install);
  options.input =
      "40 click 400 300 right\n"  // the menu is off: nothing opens
      "50 state\n"
      "52 click 400 300\n"        // on to the movie, which plays whole within the next pass
      "70 state\n"
      "72 click 400 300 right\n"  // the menu is on again after the movie
      "90 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_EQ(r.frames.size(), 90u);
  for (int pass = 40; pass <= 52; ++pass) EXPECT_EQ(r.frames[pass - 1].mode, 2) << pass;
  ASSERT_TRUE(r.StateAt(50) && r.StateAt(70));
  EXPECT_EQ(r.StateAt(50)->W[1], 0);
  EXPECT_EQ(r.StateAt(70)->W[1], 1);
  EXPECT_EQ(r.frames[69].command, "LCLICKWAIT");
  // The four seconds of the movie pass inside one pass.
  uint32_t longest = 0;
  for (size_t i = 52; i < 70; ++i) longest = std::max(longest, r.frames[i].ms - r.frames[i - 1].ms);
  EXPECT_GE(longest, 3000u);
  EXPECT_EQ(r.frames[88].mode, 6);  // the system menu
  EXPECT_GT(e2e::LoudSamples(install), 0u) << "the movie's tone reached the device";
}

}  // namespace
