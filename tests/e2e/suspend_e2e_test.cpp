// A battle of the demo game suspended from the battle system menu after a move and its restart,
// continued from the title in a second start of the program, and damaged suspend files refused
// with the title still usable; a continued battle played on to the story's end; a suspend that
// cannot be written and restarts that cannot bring everything back, the battle going on.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "qk_process.h"
#include "support/test_support.h"
#include "x_display.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

// The leader (slot 1) is the player's; its partner sleeps; the bandit (slot 10) waits at (3, 0).
// After every event W[1] counts the events and W[20..23] hold the leader's HP, AP and cell.
std::string BattleScript() {
  return "#(0)\n{\n"
         "\tcalc(F[110] = 2);\n"
         "\tcalc(F[111] = 2);\n"
         "\t$SIMULATION[5][1][6];\n"
         "\t$SIMULATION[1][1];\n"
         "\t$SIMULATION[6][10][2][6][999][0][0];\n"
         "\tcalc(V[15] = 10);\n\t$SIMULATION[6][1];\n"
         "\tcalc(V[26] = 3);\n\tcalc(V[27] = 0);\n\t$SIMULATION[6][2];\n"
         "\t$SIMULATION[2][1];\n"
         "\twhile (1)\n\t{\n"
         "\t\t$SIMULATION[3];\n"
         "\t\tcalc(W[1] = W[1] + 1);\n"
         "\t\tcalc(V[15] = 1);\n\t\t$SIMULATION[6][1];\n"
         "\t\tcalc(W[20] = V[20]);\n\t\tcalc(W[21] = V[24]);\n\t\tcalc(W[22] = V[26]);\n\t\tcalc(W[23] = V[27]);\n"
         "\t}\n"
         "}\n";
}

// The cell two east of the leader lies under (485, 260).
using namespace e2e::places;

// The places of the snapshot's fields: header words, and words of unit records.
struct Snapshot {
  std::string bytes;
  uint32_t Word(uint32_t offset) const { return LoadU32LE(reinterpret_cast<const uint8_t*>(bytes.data()) + offset); }
  uint32_t Header(int word) const { return Word(4 * word); }
  uint32_t Unit(uint32_t slot, int word) const {
    return Word(188 + Header(1) * Header(2) * 40 + slot * 2688 + 4 * word);
  }
  // W[i] in the script state.
  int32_t W(int i) const {
    const uint32_t cells = Header(1) * Header(2);
    return (int32_t)Word(188 + cells * 68 + Header(6) * 2688 + Header(17) * 4 + 1056 + 4 * i);
  }
};

std::string SuspendFile(const e2e::GameInstall& install) { return install.gameDir() + "/Save/SIMULATION.DAT"; }

std::string Click(int pass, const char* at) { return std::to_string(pass) + " click " + at + "\n"; }

// The leader's command menu answers by pass 240.
const std::string kToThePlayersTurn = e2e::kPastTheMapTitle;

TEST(SuspendE2e, ARestartedMoveIsSuspendedContinuedAsItWasAndDamagedFilesAreRefused) {
  e2e::GameInstall install;
  install.AddScript("T_SUSPEND", BattleScript());

  // First start: the leader moves two cells, the restart takes it back, the battle is suspended.
  e2e::QkOptions first;
  first.startScript = "T_SUSPEND";
  first.seed = 17;
  first.input = kToThePlayersTurn + "240 state\n" + Click(250, kMoveEntry) +
                "260 move 485 260\n" + Click(268, "485 260") + "320 state\n" + Click(330, kRestartEntry) +
                "400 state\n410 key Escape\n" + Click(430, kSuspendButton) + Click(450, kYes) +
                "700 capture title.bmp\n710 quit\n";
  const e2e::QkResult r1 = e2e::RunQk(install, first);
  ASSERT_EQ(r1.exitCode, 1) << r1.stderrText;
  ASSERT_TRUE(r1.StateAt(320) && r1.StateAt(400));
  EXPECT_EQ(r1.StateAt(320)->V[253], 1) << "moved: the restart is allowed";
  EXPECT_EQ(r1.StateAt(400)->V[253], 0) << "restarted: the battle is back before the move";
  EXPECT_EQ(r1.frames[699].mode, 1) << "the suspend went back to the title";
  Snapshot suspended;
  suspended.bytes = qktest::ReadHostFile(SuspendFile(install));
  ASSERT_GE(suspended.bytes.size(), 188u) << "the suspend file was written";
  EXPECT_EQ(suspended.Header(0), 0x80000005u);
  EXPECT_EQ(suspended.Header(16), 1u) << "suspended in the leader's turn";
  EXPECT_EQ(suspended.Unit(1, 129), 0u) << "the leader back on its cell";
  EXPECT_EQ(suspended.Unit(1, 130), 0u);
  EXPECT_NE(suspended.Unit(2, 96), 0u) << "the partner's sleep is in the file";

  // Second start: the title offers continue, continue brings the battle back; suspended again at once.
  e2e::QkOptions second;
  second.seed = 5;
  second.input = Click(240, kContinue) + "360 state\n370 key Escape\n" +
                 Click(390, kSuspendButton) + Click(410, kYes) + "650 quit\n";
  const e2e::QkResult r2 = e2e::RunQk(install, second);
  ASSERT_EQ(r2.exitCode, 1) << r2.stderrText;
  EXPECT_EQ(e2e::CountOf(r2.stderrText, "DataSet"), 0u) << r2.stderrText;
  ASSERT_TRUE(r2.StateAt(360));
  EXPECT_EQ(r2.StateAt(360)->W, r1.StateAt(400)->W) << "the script's words came back with the battle";
  EXPECT_EQ(r2.StateAt(360)->W[20], suspended.W(20)) << "as the file holds them";
  EXPECT_EQ(r2.frames[359].command, "SIMULATION") << "continue was offered and the script runs the battle again";
  EXPECT_EQ(r2.frames[639].mode, 1) << "suspended again, back at the title";
  Snapshot again;
  again.bytes = qktest::ReadHostFile(SuspendFile(install));
  ASSERT_GE(again.bytes.size(), 188u) << "suspended again";
  for (int word : {1, 2, 6, 14, 15, 16, 17, 18, 19})
    EXPECT_EQ(again.Header(word), suspended.Header(word)) << "header word " << word;
  for (uint32_t slot = 0; slot < suspended.Header(6); ++slot) {
    for (int word : {0, 21, 31, 33, 35, 129, 130, 131}) EXPECT_EQ(again.Unit(slot, word), suspended.Unit(slot, word)) << slot << ":" << word;
    for (int word = 89; word < 120; ++word) EXPECT_EQ(again.Unit(slot, word), suspended.Unit(slot, word)) << slot << ":" << word;
  }

  // Damaged suspend files: the continue is refused with its box, the file is kept and the title
  // comes back and starts a new game.
  // The last is an intact file whose script has been replaced since by a shorter one (as a patch
  // may do): the state's position lies beyond the new text, which must not run instead.
  struct Damage {
    const char* what;
    std::string bytes;
    const char* script;
  } damages[] = {{"truncated", suspended.bytes.substr(0, suspended.bytes.size() / 2 - 1), nullptr},
                 {"bit-flipped", suspended.bytes, nullptr},
                 {"script replaced", suspended.bytes, "#(0)\n{\n\tcalc(W[30] = 1);\n}\n"}};
  damages[1].bytes[4 * 6 + 2] ^= 0x10;  // the unit count: sections past the file's end
  for (const Damage& d : damages) {
    ASSERT_TRUE(qktest::WriteHostFile(SuspendFile(install), d.bytes));
    if (d.script) install.AddScript("T_SUSPEND", d.script);
    e2e::QkOptions run;
    run.input = Click(240, kContinue) + "450 state\n" + Click(470, kNewGame) + "640 quit\n";
    const e2e::QkResult r = e2e::RunQk(install, run);
    ASSERT_EQ(r.exitCode, 1) << d.what << r.stderrText;
    EXPECT_EQ(e2e::CountOf(r.stderrText, "DataSet"), 1u) << d.what << r.stderrText;
    EXPECT_EQ(r.frames[449].mode, 1) << d.what << ": back at the title";
    EXPECT_EQ(r.frames[629].mode, 2) << d.what << ": the title's new game still plays";
    EXPECT_TRUE(qktest::ReadHostFile(SuspendFile(install)) == d.bytes) << d.what << ": the file is kept";
    ASSERT_TRUE(r.StateAt(450));
    EXPECT_EQ(r.StateAt(450)->V[253], 0);
    EXPECT_EQ(r.StateAt(450)->W[30], 0) << d.what;
  }
}

// A run under an X server of its own with sound, its boxes real windows: the boxes titled as
// listed are waited for in turn and each answered with Return, after `whileUp` (when given) has
// run while the program waits on the box.
e2e::QkResult RunOnX(const e2e::GameInstall& install, e2e::QkOptions options, const std::vector<std::string>& boxes = {},
                     const std::function<void()>& whileUp = {}) {
  e2e::XDisplay x(true);
  EXPECT_TRUE(x.ok()) << "no X server";
  options.env = x.EnvWithSound(install);
  // The desktop's pointer stands in the middle of the screen; the command menu opens where the
  // pointer is, and the input is laid out for it in the corner, where an offscreen run has it.
  options.input = "2 move 0 0\n" + options.input;
  e2e::QkRun run = e2e::StartRecordedQk(install, options);
  e2e::RunGuard guard{run};
  for (const std::string& box : boxes) {
    const unsigned long window = x.WaitForWindow(box, options.hangGuardMs);
    if (!window) break;
    if (whileUp) whileUp();
    // The key goes where the keyboard is: the box is answered once it has the focus.
    EXPECT_TRUE(x.WaitForFocus(window, options.hangGuardMs)) << box << " never had the keyboard";
    x.Type("Return");
    EXPECT_TRUE(x.WaitForWindowGone(box, options.hangGuardMs)) << box;
  }
  e2e::QkResult r = e2e::FinishRecordedQk(install, run, options);
  return r;
}

// The story's end as the demo's first battle has it: the loop on the battle's events left at the
// round limit or an outcome, the result, a last message and the end of the script. Both of the
// party sleep, so that the battle runs on its own.
std::string StoryEndScript() {
  return "#(0)\n{\n"
         "\tcalc(F[110] = 2);\n\tcalc(F[111] = 2);\n"
         "\t$SIMULATION[5][1][2];\n"
         "\t$SIMULATION[1][1];\n"
         "\t$SIMULATION[6][10][1][6][999][0][0];\n\t$SIMULATION[6][10][2][6][999][0][0];\n"
         "\t$SIMULATION[2][1];\n"
         "\twhile (1)\n\t{\n"
         "\t\t$SIMULATION[3];\n"
         "\t\tif (V[1] == 4)\n\t\t{\n\t\t\tif (V[14] != 0)\n\t\t\t{\n\t\t\t\tcalc(V[0] = V[14]);\n\t\t\t\tbreak;\n\t\t\t}\n\t\t}\n"
         "\t\tif (V[1] == 1)\n\t\t{\n\t\t\tif (V[7] == 1)\n\t\t\t{\n\t\t\t\tcalc(V[0] = 0);\n\t\t\t\tbreak;\n\t\t\t}\n\t\t}\n"
         "\t}\n"
         "\t$SIMULATION[4][0];\n"
         "\tcalc(W[9] = 1);\n"
         "\t$MESSAGEWINDOWDRAW[20];\n"
         "\t$MESSAGE[5][][――おしまい。];\n"
         "\t$MESSAGEWINDOWERASE[20];\n"
         "\tcalc(W[10] = 1);\n"
         "}\n";
}

// Suspended from the battle system menu and continued from the title, the battle ends, its result
// and the last message are clicked past, and the script ends at its last brace as it would have
// without the suspend: no box, and the title again.
TEST(SuspendE2e, AContinuedBattleRunsOnToTheStorysEnd) {
  e2e::GameInstall install;
  install.AddScript("T_END", StoryEndScript());
  e2e::QkOptions first;
  first.startScript = "T_END";
  first.seed = 3;
  first.input = kToThePlayersTurn + "240 key Escape\n" + Click(260, kSuspendButton) +
                Click(280, kYes) + "500 quit\n";
  const e2e::QkResult r1 = RunOnX(install, first);
  ASSERT_EQ(r1.exitCode, 1) << r1.stderrText;
  ASSERT_GT(r1.frames.size(), 490u);
  EXPECT_EQ(r1.frames[489].mode, 1) << "suspended, at the title";
  ASSERT_GE(qktest::ReadHostFile(SuspendFile(install)).size(), 188u) << "the suspend file was written";

  e2e::QkOptions second;
  second.seed = 3;
  second.input = Click(240, kContinue);
  // The battle runs to its end on its own; the clicks take the result and the last message past.
  for (int pass = 400; pass < 1200; pass += 20) second.input += Click(pass, "400 300");
  second.input += "1300 quit\n";
  const e2e::QkResult r2 = RunOnX(install, second);
  ASSERT_EQ(r2.exitCode, 1) << r2.stderrText;
  EXPECT_EQ(e2e::BoxTexts(r2.stderrText), "");
  ASSERT_TRUE(r2.End());
  EXPECT_EQ(r2.End()->W[9], 1) << "the battle ended";
  EXPECT_EQ(r2.End()->W[10], 1) << "the last message was clicked past";
  EXPECT_EQ(e2e::ModesOf(r2).back(), 1) << "the script ended: the title again";
}

// A suspend file that cannot be written (a folder of its name stands there): the player is told,
// and the battle goes on: the menu closes with Escape and the leader's move is restarted.
TEST(SuspendE2e, ASuspendThatCannotBeWrittenIsReportedAndTheBattleGoesOn) {
  e2e::GameInstall install;
  install.AddScript("T_SUSPEND", BattleScript());
  std::filesystem::create_directories(SuspendFile(install));
  e2e::QkOptions run;
  run.startScript = "T_SUSPEND";
  run.seed = 17;
  run.input = kToThePlayersTurn + Click(250, kMoveEntry) + "260 move 485 260\n" +
              Click(268, "485 260") + "320 state\n330 key Escape\n" + Click(350, kSuspendButton) + Click(370, kYes) +
              "400 key Escape\n" + Click(420, kRestartEntry) + "490 state\n500 quit\n";
  const e2e::QkResult r = RunOnX(install, run, {"ERROR"});
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  EXPECT_EQ(e2e::BoxTexts(r.stderrText), qktest::U8(u8"ERROR: 中断データの保存に失敗しました。\nＨＤＤの残り容量などをご確認ください。\n"));
  ASSERT_TRUE(r.StateAt(320) && r.StateAt(490));
  EXPECT_EQ(r.StateAt(320)->V[253], 1) << "moved";
  EXPECT_EQ(r.StateAt(490)->V[253], 0) << "after the box the menu closed and the restart ran";
  EXPECT_EQ(r.frames[489].mode, 2) << "still in the battle";
}

// The restart's own road, where the battle's start did without a picture or the restart cannot
// take the script back: a floor texture the radar cannot read (stored as PNG under its BMP name,
// which the floor's loader reads) is no picture the restart makes; a script whose name is longer
// than the state keeps cannot be loaded again by it. Either way the turn goes on: Escape opens the
// battle system menu and the battle is suspended.
TEST(SuspendE2e, ARestartGoesOnWithoutTheRadarPictureAndAfterAFailure) {
  std::vector<uint8_t> rgb(64 * 64 * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = (uint8_t)(i * 7);
  std::string png;
  stbi_write_png_to_func([](void* out, void* data, int size) { static_cast<std::string*>(out)->append((const char*)data, size); },
                         &png, 64, 64, 3, rgb.data(), 64 * 3);
  const std::string longName = "T_SUSPEND_WITH_A_NAME_LONGER_THAN_KEPT";
  struct Case {
    const char* what;
    std::string script;
    bool pngFloor;
    std::vector<std::string> boxes;  // the loader's box, then the restart's
  } cases[] = {{"floor without a radar picture", "T_SUSPEND", true, {}},
               {"script not to be reloaded", longName, false, {"ERROR", qktest::U8(u8"■DataSet")}}};
  for (const Case& c : cases) {
    e2e::GameInstall install;
    install.AddScript(c.script, BattleScript());
    if (c.pngFloor) install.AddFile("Data\\SIMULATION\\MAP_TEXTURE\\TEXTURE_01_F.BMP", png);
    e2e::QkOptions run;
    run.startScript = c.script;
    run.seed = 17;
    run.input = kToThePlayersTurn + Click(250, kMoveEntry) + "260 move 485 260\n" +
                Click(268, "485 260") + "320 state\n" + Click(330, kRestartEntry) + "400 state\n410 key Escape\n" +
                Click(430, kSuspendButton) + Click(450, kYes) + "700 quit\n";
    const e2e::QkResult r = RunOnX(install, run, c.boxes);
    ASSERT_EQ(r.exitCode, 1) << c.what << r.stderrText;
    EXPECT_EQ(e2e::CountOf(r.stderrText, "DataSet"), c.boxes.empty() ? 0u : 1u) << c.what << r.stderrText;
    ASSERT_TRUE(r.StateAt(320) && r.StateAt(400)) << c.what;
    EXPECT_EQ(r.StateAt(320)->V[253], 1) << c.what << ": moved";
    if (c.boxes.empty()) {
      EXPECT_EQ(r.StateAt(400)->V[253], 0) << c.what << ": restarted";
    }
    EXPECT_EQ(r.frames[689].mode, 1) << c.what << ": the turn went on and the battle was suspended";
  }
}

// The game's first script as it was when the battle was suspended, and as an update of the game
// has it since: the same battle on the demo's first map, the leader's turn first, without the
// words it counted before the battle. The suspended script's place lies beyond the end of the new
// text, so a continue of that suspend is refused.
std::string GameScript(bool beforeTheUpdate) {
  std::string counted;
  if (beforeTheUpdate)
    for (int i = 40; i < 80; ++i) counted += "\tcalc(W[" + std::to_string(i) + "] = 1);\n";
  return "#(0)\n{\n" + counted +
         "\tcalc(F[110] = 2);\n\tcalc(F[111] = 2);\n"
         "\t$SIMULATION[5][1][50];\n"
         "\t$SIMULATION[1][1];\n"
         "\t$SIMULATION[6][10][2][6][999][0][0];\n"
         "\t$SIMULATION[2][1];\n"
         "\twhile (1)\n\t{\n\t\t$SIMULATION[3];\n\t}\n"
         "}\n";
}

// Lines written for a battle whose script begins at pass 0, moved to begin at `begin`, the pointer
// in the corner where the command menu then opens, and the battle captured when the leader's menu
// stands.
std::string ToTheLeadersMenu(int begin, const std::string& shot) {
  return std::to_string(begin + 10) + " move 0 0\n" + e2e::Shifted(begin, e2e::kPastTheMapTitle) +
         std::to_string(begin + 245) + " capture " + shot + "\n";
}

// The battle of the shot stands as the first battle of a fresh program stood: its round panel, its
// command menu (where it opened at the same place) and the map's ground around the leader.
void ExpectAsTheFirstBattle(const e2e::GameInstall& install, const std::string& shot, bool menu, const std::string& what) {
  DibSurface first, later;
  ASSERT_TRUE(e2e::LoadBmp(install.file("first.bmp"), first)) << what;
  ASSERT_TRUE(e2e::LoadBmp(install.file(shot), later)) << what;
  EXPECT_GE(qktest::AlikeShare(later, first, 32, 17, 168, 41), 0.95) << what << ": the round panel";
  if (menu) {
    EXPECT_GE(qktest::AlikeShare(later, first, 0, 84, 104, 308), 0.95) << what << ": the command menu";
  }
  EXPECT_GE(qktest::AlikeShare(later, first, 200, 150, 600, 450), 0.95) << what << ": the map's ground";
}

constexpr int kTitleMenu = 228;  // the title's menu answers by then, counted from its coming

// A player's first game of the install: new game, the battle at its leader's menu captured as
// "first.bmp", the battle suspended. Offscreen with sound, or on an X display.
void SuspendTheFirstBattle(const e2e::GameInstall& install, bool onX) {
  const int begin = kTitleMenu + 4;
  e2e::QkOptions options;
  options.seed = 5;
  options.input = "8 await 1\n" + Click(kTitleMenu, kNewGame) + std::to_string(begin) + " await 2\n" +
                  ToTheLeadersMenu(begin, "first.bmp") + std::to_string(begin + 250) + " key Escape\n" +
                  Click(begin + 268, kSuspendButton) + Click(begin + 298, kYes) + std::to_string(begin + 303) +
                  " await 1\n" + std::to_string(begin + 310) + " quit\n";
  if (!onX) options.env = e2e::DiskSound(install);
  const e2e::QkResult r = onX ? RunOnX(install, options) : e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_GE(qktest::ReadHostFile(SuspendFile(install)).size(), 188u) << "the suspend file was written";
}

// A continue refused because the game's script was updated since the suspend leaves nothing of the
// battle it began to build: the title's new game then stands the battle on the same map as a fresh
// program does, its ground textured. Played offscreen and on an X display with the box a window.
TEST(SuspendE2e, ARefusedContinueLeavesTheNextBattleOnItsMapAsAFreshProgramBuildsIt) {
  for (const bool onX : {false, true}) {
    const std::string what = onX ? "on X" : "offscreen";
    e2e::GameInstall install;
    install.AddScript("QK_START", GameScript(true));
    SuspendTheFirstBattle(install, onX);
    if (HasFatalFailure()) return;

    // The update, then continue (refused), the title again and its new game.
    install.AddScript("QK_START", GameScript(false));
    const std::string suspended = qktest::ReadHostFile(SuspendFile(install));
    const int again = kTitleMenu + 240, battle = again + 4;
    e2e::QkOptions options;
    options.seed = 5;
    options.input = "8 await 1\n" + Click(kTitleMenu, kContinue) + Click(again, kNewGame) + std::to_string(battle) +
                    " await 2\n" + ToTheLeadersMenu(battle, "next.bmp") + std::to_string(battle + 250) + " quit\n";
    if (!onX) options.env = e2e::DiskSound(install);
    const e2e::QkResult r = onX ? RunOnX(install, options, {qktest::U8(u8"■DataSet")}) : e2e::RunQk(install, options);
    ASSERT_EQ(r.exitCode, 1) << what << r.stderrText;
    EXPECT_EQ(e2e::CountOf(r.stderrText, "DataSet"), 1u) << what << r.stderrText;
    EXPECT_TRUE(qktest::ReadHostFile(SuspendFile(install)) == suspended) << what << ": the file is kept";
    ASSERT_GE(r.frames.size(), (size_t)battle + 245) << what;
    EXPECT_EQ(r.frames[battle + 244].mode, 2) << what << ": the new game's battle runs";
    ExpectAsTheFirstBattle(install, "next.bmp", true, what);
  }
}

// A continue refused while the script did not match, tried again in the same run once it matches
// (the update taken back while the box is up), stands the battle with its ground textured.
TEST(SuspendE2e, AContinueTriedAgainAfterARefusalStandsTheBattleWhole) {
  e2e::GameInstall install;
  install.AddScript("QK_START", GameScript(true));
  SuspendTheFirstBattle(install, true);
  if (HasFatalFailure()) return;

  install.AddScript("QK_START", GameScript(false));
  const int again = kTitleMenu + 240, battle = again + 4;
  e2e::QkOptions options;
  options.seed = 5;
  options.input = "8 await 1\n" + Click(kTitleMenu, kContinue) + Click(again, kContinue) + std::to_string(battle) +
                  " await 2\n" + std::to_string(battle + 140) + " capture next.bmp\n" +
                  std::to_string(battle + 150) + " quit\n";
  const e2e::QkResult r = RunOnX(install, options, {qktest::U8(u8"■DataSet")},
                                 [&] { install.AddScript("QK_START", GameScript(true)); });
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  EXPECT_TRUE(qktest::ReadHostFile(SuspendFile(install)).empty()) << "the second try stood: its file is gone";
  ASSERT_GE(r.frames.size(), (size_t)battle + 140);
  EXPECT_EQ(r.frames[battle + 139].command, "SIMULATION") << "the continued battle runs";
  // The continued battle's menu opened where the continue was clicked.
  ExpectAsTheFirstBattle(install, "next.bmp", false, "tried again");
}

}  // namespace
