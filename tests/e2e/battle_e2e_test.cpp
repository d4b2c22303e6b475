// A whole battle of the demo game played by the computer on every side: the script builds it on
// map 1, hears every event, and goes on to the result screen; one seed gives one battle, down to
// every word of every unit record at its end.
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/byte_order.h"
#include "qk_process.h"

namespace {

// Copies V[15..30], the exported block of each unit slot, into W from `first` on.
std::string ExportUnits(const std::vector<int>& slots, int first) {
  std::string text;
  for (size_t i = 0; i < slots.size(); ++i) {
    text += "\tcalc(V[15] = " + std::to_string(slots[i]) + ");\n\t$SIMULATION[6][1];\n";
    for (int w = 0; w < 16; ++w)
      text += "\tcalc(W[" + std::to_string(first + 16 * i + w) + "] = V[" + std::to_string(15 + w) + "]);\n";
  }
  return text;
}

// W[1..6] count the events by kind, W[7] folds their kinds and units into one number in order,
// W[8] is the outcome (1 won, 2 lost, 3 the round limit), W[9] is set once the result screen has
// ended; W[20..] the units' blocks at the end.
std::string BattleScript() {
  std::string text =
      "#(0)\n{\n"
      "\tcalc(F[110] = 2);\n"
      "\tcalc(F[111] = 2);\n"
      "\t$SIMULATION[5][1][6];\n"
      "\t$SIMULATION[1][1];\n"
      // The party confused for the whole battle, so that its units decide by themselves too.
      "\t$SIMULATION[6][10][1][3][999][0][0];\n"
      "\t$SIMULATION[6][10][2][3][999][0][0];\n"
      // The bandit and the wolf fall to the first blow; the wolf walks to the event cell.
      "\tcalc(V[15] = 10);\n\t$SIMULATION[6][1];\n\tcalc(V[20] = 1);\n\t$SIMULATION[6][21];\n"
      "\tcalc(V[15] = 11);\n\t$SIMULATION[6][1];\n\tcalc(V[20] = 1);\n\t$SIMULATION[6][21];\n"
      "\t$SIMULATION[14][11][7][3][4];\n"
      "\t$SIMULATION[2][1];\n"
      "\twhile (1)\n\t{\n"
      "\t\t$SIMULATION[3];\n";
  for (int kind = 1; kind <= 6; ++kind)
    text += "\t\tif (V[1] == " + std::to_string(kind) + ")\n\t\t{\n\t\t\tcalc(W[" + std::to_string(kind) + "] = W[" +
            std::to_string(kind) + "] + 1);\n\t\t}\n";
  text +=
      "\t\tcalc(W[7] = W[7] * 31 + V[1] * 1000 + V[2] * 10 + V[14]);\n"
      // The defeat that decides the battle, then the event that follows it.
      "\t\tif (V[1] == 4)\n\t\t{\n\t\t\tif (V[14] != 0)\n\t\t\t{\n"
      "\t\t\t\tcalc(W[8] = V[14]);\n\t\t\t}\n\t\t}\n"
      "\t\tif (V[1] == 6)\n\t\t{\n\t\t\tif (W[8] != 0)\n\t\t\t{\n"
      "\t\t\t\tbreak;\n\t\t\t}\n\t\t}\n"
      "\t\tif (V[1] == 1)\n\t\t{\n\t\t\tif (V[7] == 1)\n\t\t\t{\n"
      "\t\t\t\tcalc(W[8] = 3);\n\t\t\t\tbreak;\n\t\t\t}\n\t\t}\n"
      "\t}\n";
  text += ExportUnits({1, 2, 10, 11}, 20);
  text +=
      "\tcalc(V[0] = W[8]);\n"
      "\tif (W[8] == 3)\n\t{\n\t\tcalc(V[0] = 0);\n\t}\n"
      "\t$SIMULATION[4][0];\n"
      "\tcalc(W[9] = 1);\n"
      "\t$LCLICKWAIT;\n"
      "}\n";
  return text;
}

// The battle is over at about pass 630 (the map title, three rounds and the result screen); the
// fades before it count milliseconds, so a slow machine takes fewer passes, never more.
constexpr int kQuitPass = 800;

constexpr size_t kUnitWords = 672;

// Where two runs' unit records first differ ("unit 3 word 131: 2 / 5"); empty when they agree.
std::string FirstDifference(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " / " + std::to_string(b.size());
  const auto* pa = reinterpret_cast<const uint8_t*>(a.data());
  const auto* pb = reinterpret_cast<const uint8_t*>(b.data());
  for (size_t word = 0; word * 4 < a.size(); ++word) {
    const int32_t x = LoadI32LE(pa + word * 4), y = LoadI32LE(pb + word * 4);
    if (x != y)
      return "unit " + std::to_string(word / kUnitWords) + " word " + std::to_string(word % kUnitWords) + ": " +
             std::to_string(x) + " / " + std::to_string(y);
  }
  return "";
}

// The unit records at the battle's end go to unitsFile. With dirtyHeap, the C library fills every
// heap block it hands out with a pattern instead of what it happened to hold, so that a word taken
// from memory nobody wrote differs from a clean run.
e2e::QkResult RunBattle(e2e::GameInstall& install, uint32_t seed, const std::string& unitsFile,
                        bool dirtyHeap = false) {
  e2e::QkOptions options;
  options.env["QK_TEST_UNITS_FILE"] = unitsFile;
  if (dirtyHeap) options.env["MALLOC_PERTURB_"] = "165";
  options.startScript = "T_BATTLE";
  options.seed = seed;
  // The skip key held through the battle: fades, effects and numbers run three steps a frame.
  options.input = "40 keydown Left Ctrl\n" + std::to_string(kQuitPass) + " quit\n";
  options.hangGuardMs = 240000;
  return e2e::RunQk(install, options);
}

TEST(BattleE2e, TheComputerPlaysEverySideToAnOutcomeTheSameWayForOneSeed) {
  e2e::GameInstall install;
  install.AddScript("T_BATTLE", BattleScript());
  const e2e::QkResult first = RunBattle(install, 17, "first.units");
  ASSERT_EQ(first.exitCode, 1) << first.stderrText;
  ASSERT_TRUE(first.End());
  const std::vector<int32_t>& w = first.End()->W;
  EXPECT_EQ(w[9], 1) << "the script went on past the result screen";
  EXPECT_TRUE(w[8] >= 1 && w[8] <= 3) << "an outcome: won, lost or the round limit";
  for (int kind = 1; kind <= 6; ++kind) EXPECT_GT(w[kind], 0) << "events of kind " << kind;
  EXPECT_EQ(w[4], w[6]) << "every defeat is followed by its after-defeat event";
  EXPECT_EQ(e2e::CountOf(first.stderrText, "ERROR"), 0u) << first.stderrText;

  const e2e::QkResult second = RunBattle(install, 17, "second.units", true);
  ASSERT_TRUE(second.End());
  EXPECT_EQ(second.End()->W, w) << "the same events, outcome and units' blocks";
  // The whole records of every unit as the battle ended, word by word.
  const std::string units = qktest::ReadHostFile(install.file("first.units"));
  ASSERT_FALSE(units.empty());
  ASSERT_EQ(units.size() % (kUnitWords * 4), 0u);
  EXPECT_EQ(FirstDifference(units, qktest::ReadHostFile(install.file("second.units"))), "");

  // Another seed makes another battle, down to the records.
  const e2e::QkResult other = RunBattle(install, 18, "other.units");
  ASSERT_EQ(other.exitCode, 1) << other.stderrText;
  EXPECT_NE(FirstDifference(units, qktest::ReadHostFile(install.file("other.units"))), "");
}

// A full sortie of six: each member stands on a start place of its own on the demo's map.
TEST(BattleE2e, AFullSortieStartsOnSixPlacesOfTheMap) {
  e2e::GameInstall install;
  std::string script = "#(0)\n{\n\tcalc(F[100] = 1);\n\t$FUNCTION[25];\n";
  for (int p = 0; p < 6; ++p) script += "\tcalc(F[" + std::to_string(110 + p) + "] = 2);\n";
  script += "\t$SIMULATION[1][1];\n\t$SIMULATION[2][1];\n\tcalc(V[0] = 0);\n\t$SIMULATION[4][0];\n\t$LCLICKWAIT;\n}\n";
  install.AddScript("T_SORTIE", script);
  e2e::QkOptions options;
  options.startScript = "T_SORTIE";
  options.env["QK_TEST_UNITS_FILE"] = "sortie.units";
  options.input = "40 keydown Left Ctrl\n400 quit\n";
  const e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  const std::string units = qktest::ReadHostFile(install.file("sortie.units"));
  ASSERT_GE(units.size(), 7 * kUnitWords * 4);
  std::set<std::pair<int32_t, int32_t>> cells;
  for (size_t slot = 1; slot <= 6; ++slot) {
    const auto* u = reinterpret_cast<const uint8_t*>(units.data()) + slot * kUnitWords * 4;
    EXPECT_GT(LoadI32LE(u + 31 * 4), 0) << "unit " << slot << " has its HP";
    cells.insert({LoadI32LE(u + 129 * 4), LoadI32LE(u + 130 * 4)});
  }
  EXPECT_EQ(cells.size(), 6u) << "six cells for six units";
}

}  // namespace
