// Many battles in one run of the program, as a player fights them: however a battle ends (the
// script's end, its round limit, the title from its menu, a suspend, a restart and on) and however
// the next begins (continue, new game, a save loaded), the next battle stands, draws its party bar,
// round panel, radar and command menu as the first did, and plays to its end; after three battles
// the title holds about what it held before the first. A battle that ends with the status window
// open leaves the next one its menus and windows: in the last battle of that run each window whose
// picture a battle's end frees shows what it showed in the first. Played offscreen and on an X
// display with sound.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "qk_process.h"
#include "support/dib_pixels.h"
#include "support/test_support.h"
#include "title_memory.h"
#include "x_display.h"

namespace {

// How a battle ends, and how the next one begins: kFelledUnderTheStatus is the leader's blow felling
// the bandit while the status window is open.
enum class End { kScriptEnd, kRoundLimit, kToTitle, kSuspend, kRestartThenOn, kFelledUnderTheStatus };
enum class Next { kNewGame, kContinue, kLoad };

// The leader and the archer on the demo's first map, the archer asleep for good, so that the
// leader's turn comes first and the player's end of it lets the bandits play round 1 out. The
// battle ends at round 2, or with a round limit of 1 when round 2 passes it (W[3]); W[2] = 1 tells that it
// ended, and the script's end is the way back to the title. With `town`, the first city's town
// comes first, and any place chosen there leads to the battle. With `felled`, the bandit has 1 HP
// and waits east of the leader's reach, the first unit felled ends the battle, and the archer has
// stayed at the hotel, which lets the leader cover her (the special entry's cover window).
std::string BattleScript(End end, bool town) {
  const bool roundLimit = end == End::kRoundLimit, felled = end == End::kFelledUnderTheStatus;
  return std::string("#(0)\n{\n") +
         (town ? "\tcalc(F[100] = 1);\n\t$FUNCTION[25];\n\t$FUNCTION[0][64][64];\n" : "") +
         "\tcalc(F[110] = 2);\n"
         "\tcalc(F[111] = 2);\n" + (felled ? "\tcalc(F[61] = 1);\n" : "") +
         "\t$SIMULATION[5][1][" + (roundLimit ? "1" : "50") + "];\n"
         "\t$SIMULATION[1][1];\n"
         "\t$SIMULATION[6][10][2][6][999][0][0];\n" +
         (felled ? "\tcalc(V[15] = 10);\n\t$SIMULATION[6][1];\n\tcalc(V[20] = 1);\n\t$SIMULATION[6][21];\n"
                   "\tcalc(V[26] = 3);\n\tcalc(V[27] = 0);\n\t$SIMULATION[6][2];\n"
                 : "") +
         "\t$SIMULATION[2][1];\n"
         "\twhile (1)\n\t{\n"
         "\t\t$SIMULATION[3];\n" +
         (roundLimit ? "\t\tif (V[1] == 1)\n\t\t{\n\t\t\tif (V[7] == 1)\n\t\t\t{\n\t\t\t\tcalc(W[3] = 1);\n\t\t\t\tbreak;\n\t\t\t}\n\t\t}\n"
                     : "\t\tif (V[1] == 1)\n\t\t{\n\t\t\tif (V[6] == 2)\n\t\t\t{\n\t\t\t\tbreak;\n\t\t\t}\n\t\t}\n") +
         (felled ? "\t\tif (V[1] == 4)\n\t\t{\n\t\t\tbreak;\n\t\t}\n"
                 : "\t\tif (V[1] == 4)\n\t\t{\n\t\t\tif (V[14] != 0)\n\t\t\t{\n\t\t\t\tcalc(W[3] = V[14]);\n"
                   "\t\t\t\tbreak;\n\t\t\t}\n\t\t}\n") +
         "\t}\n"
         "\tcalc(W[2] = 1);\n"
         "\t$SIMULATION[4][1];\n"
         "}\n";
}

using namespace e2e::places;

// The title's menu answers this long after the title comes.
constexpr int kTitleMenu = 220;

// The windows whose pictures a battle's end frees, each at the rectangle it covers wholly, in the
// order the tour below opens them.
struct Window {
  const char* name;
  int shot;  // the tour's capture that shows it
  int left, top, right, bottom;
  bool figure;  // its white glyphs are compared, not its pixels: the damage dealt varies
};
const Window kWindows[] = {
    {"the system menu", 0, 276, 116, 524, 484},
    {"its yes/no box", 1, 196, 219, 604, 395},
    {"the status window", 2, 176, 161, 624, 441},
    {"the skill window", 3, 0, 87, 200, 287},
    {"the skill's description", 3, 526, 319, 790, 455},
    {"the cover window", 4, 49, 173, 749, 427},
    {"the damage number", 5, 430, 175, 466, 215, true},
};

// The input script, built battle after battle. A battle lasts as long as its turns take, so the
// input waits for the title (and for the scene a new game or a continue opens) before it goes on:
// the passes below count from where the lines' own passes put them, shifted by those waits.
struct Play {
  std::string input;
  std::vector<std::string> shots;  // the captures of the battles' interfaces, in order
  std::vector<bool> continued;     // by battle: it was continued from a suspend
  std::vector<std::vector<std::string>> windowShots;  // by battle: the captures of its windows, or none
  int titles = 0;                  // the titles at which the memory and the script's words are read
  void At(int pass, const std::string& what) { input += std::to_string(pass) + " " + what + "\n"; }
  void Click(int pass, const char* place) {
    At(pass, std::string("move ") + place);
    At(pass + 2, std::string("click ") + place);
  }
  // The next capture of the battle's windows.
  void Capture(int pass) {
    std::vector<std::string>& names = windowShots.back();
    names.push_back("battle" + std::to_string(windowShots.size() - 1) + "-window" + std::to_string(names.size()) +
                    ".bmp");
    At(pass, "capture " + names.back());
  }
  // From the leader's menu at `t`, the windows of kWindows up to the cover window opened, captured
  // and closed: the system menu and its question (answered no), the status window, the skill
  // window with its description, and the cover window behind the special entry. Returns the pass
  // after.
  int Tour(int t) {
    At(t + 5, "key Escape");
    Capture(t + 20);
    Click(t + 23, kTitleButton);
    Capture(t + 50);
    Click(t + 53, kNo);
    At(t + 70, "key Escape");
    Click(t + 85, kLeadersFace);
    Capture(t + 100);
    At(t + 103, "key Escape");
    Click(t + 120, kSkillEntry);
    Capture(t + 135);
    At(t + 138, "key Escape");
    At(t + 155, std::string("move ") + kSpecialEntry);
    At(t + 165, std::string("move ") + kCoverButton);
    Click(t + 170, kCoverButton);
    Capture(t + 190);
    At(t + 193, "key Escape");
    return t + 210;
  }
  // A battle begun at `begin` (its script's first pass, or the first pass of a continued battle):
  // past its map title to the leader's menu, its interface captured, its windows toured when `tour`
  // says, then ended as `end` says. Returns the pass after its last line.
  int Battle(int begin, End end, bool continued = false, bool tour = false) {
    // The command menu first opens where the pointer is, and keeps that place: at the top left.
    At(begin + 10, "move 0 0");
    if (!continued) input += e2e::Shifted(begin, e2e::kPastTheMapTitle);
    const std::string shot = "battle" + std::to_string(shots.size()) + ".bmp";
    int t = begin + (continued ? 140 : 245);
    At(t, "capture " + shot);
    shots.push_back(shot);
    this->continued.push_back(continued);
    windowShots.emplace_back();
    t = tour ? Tour(t) : t;
    switch (end) {
      case End::kScriptEnd:
      case End::kRoundLimit:
        Click(t + 5, kEndEntry);
        Click(t + 25, kEndYes);
        return t + 30;
      case End::kToTitle:
      case End::kSuspend:
        At(t + 5, "key Escape");
        Click(t + 23, end == End::kToTitle ? kTitleButton : kSuspendButton);
        Click(t + 53, kYes);
        return t + 58;
      case End::kRestartThenOn:
        Click(t + 5, kMoveEntry);
        Click(t + 15, "485 260");  // two cells east of the leader
        Click(t + 85, kRestartEntry);
        Click(t + 165, kEndEntry);
        Click(t + 185, kEndYes);
        return t + 190;
      case End::kFelledUnderTheStatus:
        // The leader steps beside the bandit and strikes; its damage shows (captured in a tour's
        // battle), then her face on the party bar opens the status window, which stays open as
        // the bandit falls.
        Click(t + 5, kMoveEntry);
        At(t + 15, "move 485 260");  // two cells east of the leader
        At(t + 23, "click 485 260");
        Click(t + 85, kAttackEntry);
        Click(t + 103, "440 268");  // the bandit, east of her then
        Click(t + 113, "440 268");
        if (!windowShots.back().empty()) Capture(t + 142);
        Click(t + 146, kLeadersFace);
        return t + 151;
    }
    return t;
  }
  // Waits from `after` for the title, reads the memory and the script's words there and begins the
  // next battle as `next` says; returns the pass its script (or the continued battle) begins at.
  int Begin(int after, Next next) {
    At(after, "await 1");
    const int title = after + kTitleMenu;
    At(title - 4, "memory memory.txt");
    At(title - 4, "state");
    ++titles;
    switch (next) {
      case Next::kNewGame:
      case Next::kContinue:
        Click(title, next == Next::kNewGame ? kNewGame : kContinue);
        At(title + 4, "await 2");
        return title + 4;
      case Next::kLoad:
        // The save brings back its town; its first place leads to the battle.
        input += e2e::LoadFromTheTitle(title, 108);
        Click(title + 100, "155 218");
        return title + 104;
    }
    return title;
  }
  // Waits from `after` for the title and reads the memory and the words there; then the close.
  void Finish(int after) {
    At(after, "await 1");
    At(after + kTitleMenu - 4, "memory memory.txt");
    At(after + kTitleMenu - 4, "state");
    ++titles;
    At(after + kTitleMenu, "quit");
  }
};

struct Row {
  const char* name;
  End end;
  Next next;
};
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }


// The near-white pixels of the window's rectangle.
int WhitePixels(const DibSurface& shot, const Window& w) {
  int n = 0;
  for (int y = w.top; y < w.bottom; ++y)
    for (int x = w.left; x < w.right; ++x) n += (qktest::Pixel(shot, x, y) & 0xF0F0F0u) == 0xF0F0F0u;
  return n;
}

std::string SuspendFile(const e2e::GameInstall& install) { return install.gameDir() + "/Save/SIMULATION.DAT"; }

// A save of the first slot taken in the town that leads to the battle.
void SaveInTheTown(e2e::GameInstall& install) {
  e2e::QkOptions save;
  save.startScript = "QK_START";
  // A right click opens the town's system menu: save, the first slot, yes.
  save.input = "50 move 400 300\n52 click 400 300 right\n" + e2e::SaveFromTheOpenSystemMenu(66, 108) + "160 quit\n";
  const e2e::QkResult saved = e2e::RunQk(install, save);
  ASSERT_EQ(saved.exitCode, 1) << saved.stderrText;
  ASSERT_FALSE(qktest::ReadHostFile(install.gameDir() + "/Save/Save_00.ssd").empty()) << "no save in the first slot";
}

class BattlesInOneRunE2e : public testing::TestWithParam<std::tuple<Row, bool>> {};

// The title's new game begins a battle that ends as the row says; the row's way begins the next,
// which the player plays to its end; a new game then begins a third, played to its end too.
TEST_P(BattlesInOneRunE2e, TheNextBattleStandsDrawsAndPlaysToItsEnd) {
  const Row row = std::get<0>(GetParam());
  const bool onX = std::get<1>(GetParam());
  e2e::GameInstall install;
  install.AddScript("QK_START", BattleScript(row.end, row.next == Next::kLoad));
  if (row.next == Next::kLoad) {
    SaveInTheTown(install);
    if (HasFatalFailure()) return;
  }
  std::unique_ptr<e2e::XDisplay> x;
  e2e::QkOptions options;
  options.seed = 5;
  options.hangGuardMs = 280000;
  options.env = e2e::DiskSound(install);
  if (onX) {
    x = std::make_unique<e2e::XDisplay>(false);
    ASSERT_TRUE(x->ok());
    options.env = x->EnvWithSound(install);
  }
  e2e::DrawOnTheProgramsThread(&options.env);
  // From the title, as a player starts: its menu answers from pass 212.
  Play play;
  int begin = play.Begin(8, Next::kNewGame);
  if (row.next == Next::kLoad) {
    play.Click(begin + 40, "155 218");  // the town: the battle
    begin += 44;
  }
  // The row that ends a battle under a window also opens, in the first battle and the third, every
  // window whose picture a battle's end frees.
  const bool tour = row.end == End::kFelledUnderTheStatus;
  int after = play.Battle(begin, row.end, false, tour);
  begin = play.Begin(after, row.end == End::kSuspend ? Next::kContinue : row.next);
  after = play.Battle(begin, End::kScriptEnd, row.end == End::kSuspend);
  begin = play.Begin(after, Next::kNewGame);
  if (row.next == Next::kLoad) {
    play.Click(begin + 40, "155 218");
    begin += 44;
  }
  play.Finish(play.Battle(begin, tour ? row.end : End::kScriptEnd, false, tour));
  options.input = play.input;
  const e2e::QkResult r = e2e::RunQk(install, options);
  // A run that stopped is told by the pictures it had drawn until then.
  EXPECT_EQ(r.exitCode, 1) << r.stderrText;
  EXPECT_EQ(e2e::BoxTexts(r.stderrText), "");

  // Each battle stood and its interface drew as the first battle's did: the round panel, the radar,
  // the command menu, the party bar and the map's ground.
  std::vector<DibSurface> shots(play.shots.size());
  ASSERT_TRUE(e2e::LoadBmp(install.file(play.shots[0]), shots[0]));
  for (size_t i = 1; i < shots.size(); ++i) {
    if (!e2e::LoadBmp(install.file(play.shots[i]), shots[i])) {
      ADD_FAILURE() << "battle " << i << " never came to its leader's menu";
      continue;
    }
    // The panels are drawn over the map, which the camera may show otherwise: what is compared is
    // what they cover wholly.
    EXPECT_GE(qktest::AlikeShare(shots[i], shots[0], 32, 17, 168, 41), 0.95) << "battle " << i << ": the round panel";
    EXPECT_GE(qktest::AlikeShare(shots[i], shots[0], 620, 20, 790, 180), 0.8) << "battle " << i << ": the radar";
    EXPECT_GE(qktest::AlikeShare(shots[i], shots[0], 0, 84, 104, 308), 0.95) << "battle " << i << ": the command menu";
    EXPECT_GE(qktest::AlikeShare(shots[i], shots[0], 25, 470, 265, 560), 0.95) << "battle " << i << ": the party bar's faces";
    // A continued battle's camera comes to the leader from elsewhere.
    if (!play.continued[i]) {
      EXPECT_GE(qktest::AlikeShare(shots[i], shots[0], 290, 265, 370, 305), 0.95) << "battle " << i << ": the ground by the leader";
    }
  }
  // Each window a later battle opens shows the picture it showed in the first.
  const std::vector<std::string>&first = play.windowShots.front(), &later = play.windowShots.back();
  if (play.windowShots.size() > 1 && !later.empty()) {
    for (const Window& w : kWindows) {
      DibSurface before, after;
      ASSERT_TRUE(e2e::LoadBmp(install.file(first[w.shot]), before)) << w.name;
      if (!e2e::LoadBmp(install.file(later[w.shot]), after)) {
        ADD_FAILURE() << "the last battle never opened " << w.name;
        continue;
      }
      if (w.figure) {
        EXPECT_GE(WhitePixels(after, w), std::max(50, WhitePixels(before, w) * 4 / 5)) << "the last battle's " << w.name;
      } else {
        EXPECT_GE(qktest::AlikeShare(after, before, w.left, w.top, w.right, w.bottom), 0.95) << "the last battle's " << w.name;
      }
    }
  }
  ASSERT_EQ(r.exitCode, 1);
  // The titles came, the first before any battle, then one after each (the program was closed from
  // the last); the first battle ended as the row says, the second and the third played to their ends.
  ASSERT_EQ(r.states.size(), (size_t)play.titles + 1) << "the words of every title and of the end";
  const e2e::StateBlock &afterFirst = r.states[1], &afterSecond = r.states[2], &afterThird = r.states[3];
  EXPECT_EQ(afterFirst.W[2], row.end == End::kToTitle || row.end == End::kSuspend ? 0 : 1);
  if (row.end == End::kRoundLimit) EXPECT_NE(afterFirst.W[3], 0) << "the round limit's outcome";
  EXPECT_EQ(afterSecond.W[2], 1) << "the second battle played to its end";
  EXPECT_EQ(afterThird.W[2], 1) << "the third battle played to its end";
  for (const e2e::StateBlock& s : r.states)
    if (s.pass > 0) EXPECT_EQ(r.frames[s.pass - 1].mode, 1) << "at the title at pass " << s.pass;
  if (row.end == End::kSuspend)
    EXPECT_TRUE(qktest::ReadHostFile(SuspendFile(install)).empty()) << "the continued battle's file is gone";

  // What a battle loads goes with it, and the next makes it again: the title after every battle
  // holds about what it held before the first.
  const std::vector<e2e::MemoryLine> titles = e2e::ReadMemory(install.file("memory.txt"));
  ASSERT_EQ(titles.size(), (size_t)play.titles);
  e2e::ExpectTitlesHoldTheirMemory(titles);
}

const Row kRows[] = {
    {"ScriptEndThenNewGame", End::kScriptEnd, Next::kNewGame},
    {"RoundLimitThenLoad", End::kRoundLimit, Next::kLoad},
    {"TitleThenNewGame", End::kToTitle, Next::kNewGame},
    {"SuspendThenContinue", End::kSuspend, Next::kContinue},
    {"RestartThenOnThenLoad", End::kRestartThenOn, Next::kLoad},
    {"FelledUnderTheStatusThenNewGame", End::kFelledUnderTheStatus, Next::kNewGame},
};

INSTANTIATE_TEST_SUITE_P(Rows, BattlesInOneRunE2e, testing::Combine(testing::ValuesIn(kRows), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<Row, bool>>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "OnX" : "Offscreen");
                         });

}  // namespace
