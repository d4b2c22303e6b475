// The battle's flow through the script, on the demo's first battle: a computer unit's skill runs to
// its end and its turn passes; the map title's wait without a title and an act the battle does not
// know both end; and a battle left through its system menu for the title leaves nothing behind
// that would hold up the next one.
#include <string>

#include "qk_process.h"

namespace {

// The script's opening: the sortie of the leader and the archer, the battle on map 1 (a round
// limit far off), and the leader asleep for good so that her turns pass and she never strikes back.
std::string Opening() {
  return "#(0)\n{\n"
         "\tcalc(F[110] = 2);\n"
         "\tcalc(F[111] = 2);\n"
         "\t$SIMULATION[5][1][50];\n"
         "\t$SIMULATION[1][1];\n"
         "\t$SIMULATION[6][10][1][6][999][0][0];\n";
}

// The battle runs; W[1] counts the events, W[2] the turn starts, W[3] the highest round. The loop
// ends at round `rounds` or an outcome (W[4]); W[5] counts the archer's (slot 2) turn ends, W[6]
// holds her SP at the first.
std::string EventLoop(int rounds) {
  return "\twhile (1)\n\t{\n"
         "\t\t$SIMULATION[3];\n"
         "\t\tcalc(W[1] = W[1] + 1);\n"
         "\t\tif (V[1] == 2)\n\t\t{\n\t\t\tcalc(W[2] = W[2] + 1);\n\t\t}\n"
         "\t\tif (V[1] == 1)\n\t\t{\n\t\t\tcalc(W[3] = V[6]);\n"
         "\t\t\tif (V[6] == " + std::to_string(rounds) + ")\n\t\t\t{\n\t\t\t\tbreak;\n\t\t\t}\n\t\t}\n"
         "\t\tif (V[1] == 4)\n\t\t{\n\t\t\tif (V[14] != 0)\n\t\t\t{\n\t\t\t\tcalc(W[4] = V[14]);\n"
         "\t\t\t\tbreak;\n\t\t\t}\n\t\t}\n"
         "\t\tif (V[1] == 5)\n\t\t{\n\t\t\tif (V[2] == 2)\n\t\t\t{\n"
         // The archer's first turn ended: her SP then.
         "\t\t\t\tif (W[5] == 0)\n\t\t\t\t{\n"
         "\t\t\t\t\tcalc(V[15] = 2);\n\t\t\t\t\t$SIMULATION[6][1];\n\t\t\t\t\tcalc(W[6] = V[22]);\n\t\t\t\t}\n"
         "\t\t\t\tcalc(W[5] = W[5] + 1);\n"
         "\t\t\t}\n\t\t}\n"
         "\t}\n"
         "\tcalc(W[9] = 1);\n"
         "\t$LCLICKWAIT;\n"
         "}\n";
}

e2e::QkResult RunFlow(e2e::GameInstall& install, const std::string& script, const std::string& input) {
  install.AddScript("T_FLOW", script);
  e2e::QkOptions options;
  options.startScript = "T_FLOW";
  options.seed = 5;
  options.input = input;
  options.env = e2e::DiskSound(install);  // with sound: a box for a missing sound would show
  options.hangGuardMs = 240000;
  return e2e::RunQk(install, options);
}

// The archer (slot 2) joins the enemies, run by the computer, with her wind arrow in reach of the
// sleeping leader.
TEST(BattleFlowE2e, AComputerUnitsSkillRunsToItsEndAndTheTurnPasses) {
  e2e::GameInstall install;
  const std::string script = Opening() +
                             "\tcalc(V[15] = 2);\n\t$SIMULATION[6][1];\n\tcalc(W[8] = V[22]);\n"
                             "\tcalc(V[16] = 2);\n\tcalc(V[18] = 2);\n\t$SIMULATION[6][21];\n" +
                             EventLoop(4);
  const e2e::QkResult r = RunFlow(install, script, "40 keydown Left Ctrl\n600 quit\n");
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_TRUE(r.End());
  const std::vector<int32_t>& w = r.End()->W;
  EXPECT_EQ(w[9], 1) << "the battle went on to round 4 or an outcome; round " << w[3] << ", " << w[1] << " events";
  EXPECT_GE(w[5], 1) << "the archer's turn ended; outcome " << w[4] << ", " << w[2] << " turns";
  EXPECT_EQ(w[6], w[8] - 4) << "her first turn paid the wind arrow's SP once";
  EXPECT_EQ(e2e::BoxTexts(r.stderrText), "");
}

// Operation 2 without the title waits for the battle's fade-in only; act 9 is none of the acts.
TEST(BattleFlowE2e, TheTitleWithoutShowAndAnUnknownActEnd) {
  e2e::GameInstall install;
  const std::string script = Opening() +
                             "\t$SIMULATION[2][0];\n\tcalc(W[10] = 1);\n"
                             "\t$SIMULATION[10][9];\n\tcalc(W[11] = 1);\n" +
                             EventLoop(2);
  const e2e::QkResult r = RunFlow(install, script, "400 state\n401 quit\n");
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  const e2e::StateBlock* s = r.StateAt(400);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->W[10], 1) << "operation 2 with a1 = 0 ended";
  EXPECT_EQ(s->W[11], 1) << "operation 10 with act 9 ended";
  EXPECT_GT(s->W[1], 0) << "the battle's events came";
}

// The first battle is left through its system menu (Escape, the title entry, yes); the title's new
// game starts the story, here a second battle that must run as a fresh one does.
TEST(BattleFlowE2e, ABattleLeftForTheTitleLeavesTheNextBattleFree) {
  e2e::GameInstall install;
  const std::string second = Opening() + "\t$SIMULATION[6][10][2][6][999][0][0];\n" + EventLoop(30);
  install.AddScript("QK_START", second);
  const e2e::QkResult r = RunFlow(install, Opening() + EventLoop(30),
                              "150 key Escape\n180 click 400 173\n210 click 315 352\n"
                              "420 click 160 142\n460 click 160 142\n1100 quit\n");
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  EXPECT_EQ(e2e::ModesOf(r), (std::vector<int>{0, 2, 1, 2})) << "the start, the battle, the title, the story's battle";
  ASSERT_TRUE(r.End());
  EXPECT_GE(r.End()->W[1], 15) << "the second battle's events; a held battle delivers a few";
  EXPECT_EQ(e2e::BoxTexts(r.stderrText), "");
}

}  // namespace
