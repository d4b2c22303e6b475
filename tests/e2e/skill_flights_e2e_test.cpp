// Every flight pattern a skill row may name plays to its end on the demo's first battle, with the
// computer and with the player commanding the archer: the skill costs its SP once, strikes as often
// as its row says, and the turn passes. The skill is the demo's wind arrow, as a loose "SKILL.CSV"
// in the game folder changes it: a magic blow without power, so that each of its three hits takes
// exactly 1 HP, and the flight pattern under test with the arrow's own effect.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "qk_process.h"
#include "support/test_support.h"

namespace {

constexpr int kHits = 3, kSpCost = 4, kPatterns = 29;
constexpr int kWindArrow = 2;

std::vector<std::string> Split(const std::string& text, const std::string& by) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at; (at = text.find(by, from)) != std::string::npos; from = at + by.size())
    parts.push_back(text.substr(from, at - from));
  parts.push_back(text.substr(from));
  return parts;
}

std::string Join(const std::vector<std::string>& parts, const std::string& by) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) text += (i ? by : "") + parts[i];
  return text;
}

std::vector<std::string> BuiltSkillLines() {
  const char* build = std::getenv("QK_BUILD_DIR");
  const std::string built = qktest::ReadHostFile(std::string(build ? build : ".") + "/demo/simulation/SKILL.CSV");
  EXPECT_FALSE(built.empty()) << "the built SKILL.CSV";
  return Split(built, "\r\n");
}

// The built table with the wind arrow's row changed (Shift-JIS never has a comma in a trail byte).
// Its level 1 says all: the cells of levels 2 to 5 are emptied, so that they follow it.
std::string SkillTable(int pattern) {
  std::vector<std::string> lines = BuiltSkillLines();
  for (std::string& line : lines) {
    if (line.rfind(std::to_string(kWindArrow) + ",", 0) != 0) continue;
    std::vector<std::string> cells = Split(line, ",");
    if (cells.size() < 70) break;
    cells[4] = "\x96\x82\x96\x40";                 // the attack kind 魔法 (magic)
    cells[16] = "0";                                   // power
    cells[17] = std::to_string(kHits);                 // hits
    cells[19] = "100";                                 // chance
    cells[21] = std::to_string(pattern * 100000 + 3001);  // flight
    for (int c = 25; c < 69; ++c) cells[c].clear();
    line = Join(cells, ",");
    return Join(lines, "\r\n");
  }
  ADD_FAILURE() << "no wind arrow row";
  return Join(lines, "\r\n");
}

// The built table with the archer's wind arrow turned into the demo's holy blade, row for row.
std::string HolyBladeTable() {
  constexpr int kHolyBlade = 1;
  std::vector<std::string> lines = BuiltSkillLines();
  std::string blade;
  for (const std::string& line : lines)
    if (line.rfind(std::to_string(kHolyBlade) + ",", 0) == 0) blade = line.substr(line.find(','));
  EXPECT_FALSE(blade.empty()) << "the holy blade's row";
  for (std::string& line : lines)
    if (line.rfind(std::to_string(kWindArrow) + ",", 0) == 0) line = std::to_string(kWindArrow) + blade;
  return Join(lines, "\r\n");
}

// The battle on map 1: the leader sleeps for good, and so do the map's bandit and wolf. W[9] holds
// the target's HP before, W[8] the archer's SP; at the end of her first turn W[6] holds her SP and
// W[10] the target's HP, W[5] counts her turns' ends, W[3] is the round.
std::string Script(bool computer) {
  const std::string target = std::to_string(computer ? 1 : 12);
  std::string text =
      "#(0)\n{\n"
      "\tcalc(F[110] = 2);\n\tcalc(F[111] = 2);\n"
      "\t$SIMULATION[5][1][50];\n\t$SIMULATION[1][1];\n"
      "\t$SIMULATION[6][10][1][6][999][0][0];\n"
      "\t$SIMULATION[6][10][10][6][999][0][0];\n\t$SIMULATION[6][10][11][6][999][0][0];\n"
      "\tcalc(V[15] = 2);\n\t$SIMULATION[6][1];\n\tcalc(W[8] = V[22]);\n";
  if (computer)  // the archer (slot 2) joins the enemies, run by the computer
    text += "\tcalc(V[16] = 2);\n\tcalc(V[18] = 2);\n\t$SIMULATION[6][21];\n";
  else  // a sleeping foe east of the archer, who stands at (1, 0), and the map title
    text += "\t$SIMULATION[8][0][2][19][6][2][0][2][0][0][12];\n\t$SIMULATION[6][10][12][6][999][0][0];\n";
  text += "\tcalc(V[15] = " + target + ");\n\t$SIMULATION[6][1];\n\tcalc(W[9] = V[20]);\n";
  if (!computer) text += "\t$SIMULATION[2][1];\n";
  return text +
         "\twhile (1)\n\t{\n"
         "\t\t$SIMULATION[3];\n"
         "\t\tif (V[1] == 1)\n\t\t{\n\t\t\tcalc(W[3] = V[6]);\n\t\t}\n"
         "\t\tif (V[1] == 5)\n\t\t{\n\t\t\tif (V[2] == 2)\n\t\t\t{\n"
         "\t\t\t\tif (W[5] == 0)\n\t\t\t\t{\n"
         "\t\t\t\t\tcalc(V[15] = 2);\n\t\t\t\t\t$SIMULATION[6][1];\n\t\t\t\t\tcalc(W[6] = V[22]);\n"
         "\t\t\t\t\tcalc(V[15] = " + target + ");\n\t\t\t\t\t$SIMULATION[6][1];\n"
         "\t\t\t\t\tcalc(W[10] = V[20]);\n"
         "\t\t\t\t}\n"
         "\t\t\t\tcalc(W[5] = W[5] + 1);\n"
         "\t\t\t}\n\t\t}\n"
         "\t}\n}\n";
}

// The computer's archer shoots with the skip key held (its battle shows no map title); the player
// clicks away the map title, then the skill entry, the skill's row, the foe's cell and the yes
// there, lets the skill play out with the skip key and ends the turn.
std::string Input(bool computer) {
  if (computer) return "40 keydown Left Ctrl\n300 quit\n";
  return std::string("1 move 52 98\n") + e2e::kPastTheMapTitle +
         "250 click 50 154\n262 click 100 157\n276 click 440 275\n"
         "288 click 440 275\n300 keydown Left Ctrl\n460 keyup Left Ctrl\n480 click 50 294\n492 click 50 290\n"
         "560 quit\n";
}

struct Battle {
  std::unique_ptr<e2e::GameInstall> install;
  e2e::QkOptions options;
  e2e::QkRun run;
};

// Runs the battles of a few patterns at once, and checks each.
struct Group {
  bool computer;
  int first;  // patterns first .. first + kGroup - 1, up to the last
};
constexpr int kGroup = 3;

void PrintTo(const Group& g, std::ostream* os) { *os << (g.computer ? "computer" : "player") << " from " << g.first; }

class SkillFlightsE2e : public testing::TestWithParam<Group> {};

TEST_P(SkillFlightsE2e, EveryFlightPatternPlaysToItsEnd) {
  const bool computer = GetParam().computer;
  const int first = GetParam().first;
  std::vector<Battle> runs;
  for (int pattern = first; pattern < first + kGroup && pattern < kPatterns; ++pattern) {
    Battle r;
    r.install = std::make_unique<e2e::GameInstall>();
    r.install->AddFile("Data\\SIMULATION\\SKILL.CSV", SkillTable(pattern));
    r.install->AddScript("T_FLIGHTS", Script(computer));
    r.options.startScript = "T_FLIGHTS";
    r.options.seed = 5;
    r.options.input = Input(computer);
    r.options.env = e2e::DiskSound(*r.install);
    r.options.env["QK_TEST_SKILLS_FILE"] = r.install->file("skills.txt");
    r.run = e2e::StartRecordedQk(*r.install, r.options);
    runs.push_back(std::move(r));
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    Battle& r = runs[i];
    const int pattern = first + (int)i;
    SCOPED_TRACE("flight pattern " + std::to_string(pattern));
    const e2e::QkResult result = e2e::FinishRecordedQk(*r.install, r.run, r.options);
    EXPECT_EQ(result.exitCode, 1) << result.stderrText;
    EXPECT_EQ(e2e::BoxTexts(result.stderrText), "");
    const e2e::StateBlock* end = result.End();
    if (!end) {
      ADD_FAILURE() << "no state at the end";
      continue;
    }
    const std::vector<int32_t>& w = end->W;
    EXPECT_GE(w[5], 1) << "the archer's turn passed; round " << w[3];
    if (computer) {
      EXPECT_GE(w[3], 2) << "and the battle went on";
    }
    EXPECT_EQ(w[6], w[8] - kSpCost) << "her first turn paid the skill's SP once";
    EXPECT_EQ(w[10], w[9] - kHits) << "the skill struck " << kHits << " times";
    int begun = 0;
    for (const std::string& line : Split(qktest::ReadHostFile(r.install->file("skills.txt")), "\n")) {
      const std::vector<std::string> fields = Split(line, " ");
      if (fields.size() == 4 && fields[1] == "2" && fields[3] == std::to_string(kWindArrow)) ++begun;
    }
    EXPECT_GE(begun, 1) << "she began the skill";
  }
}

// The holy blade as the player gives it (here in the archer's hands, at the foe beside her): the
// skill's own animations carry its blow, which lands and takes HP.
TEST(DemoSkillsE2e, ThePlayersHolyBladeStrikes) {
  constexpr int kHolyBladeSp = 6;
  e2e::GameInstall install;
  install.AddFile("Data\\SIMULATION\\SKILL.CSV", HolyBladeTable());
  install.AddScript("T_FLIGHTS", Script(false));
  e2e::QkOptions options;
  options.startScript = "T_FLIGHTS";
  options.seed = 5;
  options.input = Input(false);
  options.env = e2e::DiskSound(install);
  const e2e::QkResult result = e2e::RunQk(install, options);
  EXPECT_EQ(result.exitCode, 1) << result.stderrText;
  EXPECT_EQ(e2e::BoxTexts(result.stderrText), "");
  const e2e::StateBlock* end = result.End();
  ASSERT_TRUE(end);
  const std::vector<int32_t>& w = end->W;
  ASSERT_GE(w[5], 1) << "her turn passed";
  EXPECT_EQ(w[6], w[8] - kHolyBladeSp) << "it cost its SP";
  EXPECT_LT(w[10], w[9]) << "and struck the foe";
}

std::vector<Group> Groups() {
  std::vector<Group> groups;
  for (bool computer : {true, false})
    for (int first = 0; first < kPatterns; first += kGroup) groups.push_back({computer, first});
  return groups;
}

INSTANTIATE_TEST_SUITE_P(Patterns, SkillFlightsE2e, testing::ValuesIn(Groups()),
                         [](const testing::TestParamInfo<Group>& info) {
                           return std::string(info.param.computer ? "Computer" : "Player") + "From" +
                                  std::to_string(info.param.first);
                         });

}  // namespace
