// The run loop, the control words and the command dispatch, on small scripts over the recording
// command table.
#include <gtest/gtest.h>

#include <utility>

#include "base/main_window.h"
#include "platform/message_box.h"
#include "scenario/game_mode.h"
#include "scenario/script_commands.h"
#include "scenario/script_scene.h"
#include "script_fixture.h"

namespace scripttest {
namespace {

struct Box {
  const char* title;
  const char* piece;  // found in the box text
};

// One script and everything it should leave behind. The scene starts with W at 0, which the
// counting loops in the scripts depend on.
struct RunCase {
  const char* name;
  const char* script;              // loaded as "TEST"
  // 0 is a frame that ended with the script still going, 1 the final stop. For WAIT[100] at 33 ms
  // a frame, the first call starts the wait, 33, 66 and 99 ms are too short, and 132 ms finishes
  // it. A blocking command ends its frame even when done, so a sixth frame returns the 1.
  std::vector<int> results;        // ScriptRun, frame by frame
  std::vector<std::string> calls;  // the recording commands' calls
  std::vector<Box> boxes;
  std::vector<std::pair<int, int>> work = {};  // W[index] == value afterwards
  const char* next = nullptr;                  // a second script, "NEXT"
  bool stoppedByStatement = false;             // a statement's -1: the next run does not start afresh
};

const char kNp[] = "np err";
const char kError[] = "ERROR";

// Many scripts end in a marker such as $REC[end] or $REC[after], which shows whether the run went
// on behind the statement under test and exactly once. For errors this separates the mild ones,
// which show a box and continue, from those that end the script.
const RunCase kRunCases[] = {
    {"gosub returns behind its statement",
     "#(0){ $REC[a]; gosub(5); $REC[c]; }\n#(5){ $REC[b]; }",
     {1}, {"REC a", "REC b", "REC c"}, {}},
    {"return leaves the gosub at once",
     "#(0){ gosub(5); $REC[c]; }\n#(5){ $REC[b]; return; $REC[x]; }",
     {1}, {"REC b", "REC c"}, {}},
    {"a return right before the line's brace returns once",
     "#(0){ gosub(1); $REC[back0]; }\n#(1){ gosub(2); $REC[back1]; }\n#(2){ $REC[two]; return; }",
     {1}, {"REC two", "REC back1", "REC back0"}, {}},
    {"if true runs the block and skips the else block",
     "#(0){ calc(F[1] = 1); if (F[1] == 1) { $REC[yes]; } else { $REC[no]; } $REC[end]; }",
     {1}, {"REC yes", "REC end"}, {}},
    {"if false runs the else block",
     "#(0){ if (F[1] == 1) { $REC[yes]; } else { $REC[no]; } $REC[end]; }",
     {1}, {"REC no", "REC end"}, {}},
    {"single-statement if, true",
     "#(0){ calc(F[1] = 1); if (F[1] == 1) $REC[yes]; else { $REC[no]; } $REC[end]; }",
     {1}, {"REC yes", "REC end"}, {}},
    {"single-statement if, false, never runs its else",
     "#(0){ if (F[1] == 1) $REC[yes]; else { $REC[no]; } $REC[end]; }",
     {1}, {"REC end"}, {}},
    {"else if picks the first true condition",
     "#(0){ if (0) { $REC[a]; } else if (1) { $REC[b]; } else { $REC[c]; } $REC[end]; }",
     {1}, {"REC b", "REC end"}, {}},
    {"else if after a taken branch still tests its condition",
     "#(0){ if (1) { $REC[a]; } else if (1) { $REC[b]; } else { $REC[c]; } $REC[end]; }",
     {1}, {"REC a", "REC b", "REC end"}, {}},
    {"while runs until its condition fails",
     "#(0){ while (W[0] < 3) { calc(W[0] = W[0] + 1); $REC[loop]; } $REC[end]; }",
     {1}, {"REC loop", "REC loop", "REC loop", "REC end"}, {}, {{0, 3}}},
    {"break leaves the inner of two loops at its depth",
     "#(0){ while (W[0] < 2) { calc(W[0] = W[0] + 1); calc(W[1] = 0);\n"
     "  while (1) { calc(W[1] = W[1] + 1); if (W[1] == 3) { break; } $REC[inner]; }\n"
     "  $REC[outer]; } $REC[end]; }",
     {1}, {"REC inner", "REC inner", "REC outer", "REC inner", "REC inner", "REC outer", "REC end"}, {},
     {{0, 2}, {1, 3}}},
    {"return from loops inside a gosub closes them, and the caller's loop runs on",
     "#(0){ while (W[0] < 3) { calc(W[0] = W[0] + 1); gosub(1); $REC[back]; } $REC[end]; }\n"
     "#(1){ while (1) { while (1) { return; } } }",
     {1}, {"REC back", "REC back", "REC back", "REC end"}, {}, {{0, 3}}},
    {"goto from a loop inside a gosub clears both stacks",
     "#(0){ gosub(1); $REC[never]; }\n#(1){ while (1) { goto(7); } }\n#(7){ $REC[seven]; }",
     {1}, {"REC seven"}, {}},
    {"exit ends the script from inside a gosub",
     "#(0){ gosub(1); $REC[no]; }\n#(1){ $REC[one]; exit; $REC[no]; }",
     {1}, {"REC one"}, {}},
    {"WAIT stops every frame until its time has passed",
     "#(0){ $WAIT[100]; }",
     {0, 0, 0, 0, 0, 1}, {"WAIT"}, {}},
    {"a blocking command is entered again each frame with its arguments",
     "#(0){ $BLOCK[3]; $REC[after]; }",
     {0, 0, 0, 1}, {"BLOCK 3 1", "BLOCK 3 0", "BLOCK 3 0", "REC after"}, {}},
    {"a continuing command goes on in the frame it ends",
     "#(0){ $CONT[2]; $REC[after]; }",
     {0, 1}, {"CONT 2 1", "CONT 2 0", "REC after"}, {}},
    {"a once command ends the frame",
     "#(0){ $ONCE; $REC[after]; }",
     {0, 1}, {"ONCE", "REC after"}, {}},
    {"an unknown command shows its box, skips to ';' and stops the frame",
     "#(0){ $NOPE[1][2]; $REC[after]; }",
     {0, 1}, {"REC after"}, {{"スクリプトエラー", "TEST\n制御コードではありません\n$NOPE"}}},
    {"a command without a handler shows the unknown command's box",
     "#(0){ $EMPTY[1][2]; $REC[after]; }",
     {0, 1}, {"REC after"}, {{"スクリプトエラー", "TEST\n制御コードではありません\n$EMPTY"}}},
    {"a double-byte statement ends the script",
     "#(0){ $REC[a]; あ; $REC[b]; }",
     {1}, {"REC a"}, {{kNp, "コントロールで全角文字が使用されています\nfile = TEST\nあ;"}}},
    {"an unknown control word ends the script",
     "#(0){ foo; $REC[b]; }",
     {1}, {}, {{kNp, "TEST\n0　行 [foo] 制御命令ではありません"}}, {}, nullptr, true},
    {"a stray character skips the rest of its line",
     "#(0){ @@ $REC[x];\n $REC[y]; }",
     {1}, {"REC y"}, {{kNp, "制御命令でありません\nfile = TEST\n@@ $REC[x];"}}},
    {"a missing line 0",
     "#(1){ }",
     {1}, {}, {{kNp, "TEST\n0　行 は存在しません"}}},
    {"a line whose brace is not within 16 bytes",
     "#(0)                    { }",
     {1}, {}, {{kNp, "TEST\n0　行　{ がみつかりません"}}},
    {"an open bracket fails the line check",
     "#(0){ $REC[a; }",
     {1}, {}, {{kNp, "TEST\nChkLine 0　行 [ : 1括弧の数が一致しません。"}}},
    {"a close without an open fails the line check",
     "#(0){ $REC[a]]; }",
     {1}, {}, {{kNp, "TEST\nChkLine 0　行 ] : 0閉じ括弧の数が一致しません。"}}},
    {"a block that runs into the next line",
     "#(0){ $REC[a]; // }\n#(1){ }",
     {1}, {"REC a"}, {{kNp, "TEST\n0　行 括弧の数があっていません。1 次の行に行き着きました"}}},
    {"gosub to a missing line goes on behind its argument",
     "#(0){ gosub(9); $REC[after]; }",
     {1}, {"REC after"}, {{kError, "gosub\n0 行 9 行は存在しません"}}},
    {"goto to a missing line goes on behind its argument",
     "#(0){ goto(9); $REC[after]; }",
     {1}, {"REC after"}, {{kError, "goto\n0 行 9 行は存在しません"}}},
    {"switch is refused and only its word is passed",
     "#(0){ switch\n $REC[after]; }",
     {1}, {"REC after"}, {{kError, "switch 使用禁止"}}},
    {"case compares with the empty case stack",
     "#(0){ case (0) { $REC[zero]; } case (1) { $REC[one]; } $REC[end]; }",
     {1}, {"REC zero", "REC end"},
     {{kError, "CASE 0 行　RESULT = 0です"}, {kError, "不正なcaseです"},
      {kError, "CASE 0 行　RESULT = 1です"}, {kError, "不正なcaseです"}}},
    {"while without a brace",
     "#(0){ while (0) $REC[x];\n $REC[after]; }",
     {1}, {"REC after"},
     {{kError, "0 行　while には｛　が必要です。設計仕様"}, {kNp, "制御命令でありません"}}},
    {"break outside a loop",
     "#(0){ break; $REC[after]; }",
     {1}, {"REC after"}, {{kError, "0 行　不正なbreakです.counter < 0"}}},
    {"the gosub stack holds 512 entries; a further gosub is refused",
     "#(0){ gosub(1); $REC[end]; }\n#(1){ calc(W[0] = W[0] + 1); gosub(1); }",
     {1}, {"REC end"},
     {{kError, "簡易言語スタックオーバーフロー"}, {kError, "簡易言語スタックオーバーフロー"},
      {kError, "簡易言語スタックオーバーフロー"}, {kError, "簡易言語スタックオーバーフロー"}},
     {{0, 512}}},
    {"the while slots hold 256 loops; a further loop is not entered",
     "#(0){ gosub(1); $REC[end]; }\n#(1){ while (1) { calc(W[0] = W[0] + 1); gosub(1); break; } }",
     {1}, {"REC end"},
     {{kError, "簡易言語ネストスタックオーバーフロー"}, {kError, "簡易言語ネストスタックオーバーフロー"},
      {kError, "簡易言語ネストスタックオーバーフロー"}},
     {{0, 256}}},
    {"load_txt enters the new script at line 0",
     "#(0){ $REC[a]; load_txt(\"NEXT\"); $REC[no]; }",
     {1}, {"REC a", "REC next"}, {}, {}, "#(0){ $REC[next]; }"},
    {"load_txt of a missing script stops the run",
     "#(0){ $REC[a]; load_txt(\"NONE\"); $REC[no]; }",
     {1}, {"REC a"}, {{kError, "スクリプトの読み込みに失敗しました。"}}, {}, nullptr, true},
    {"msg_box fills integer conversions only",
     "#(0){ msg_box(\"v=%d h=%X c=%c s=%s n=%n w=%5d%%\", 12, 255, 65, 7); msg_box(\"plain\"); $REC[after]; }",
     {1}, {"REC after"}, {{kError, "v=12 h=FF c=A s=%s n=%n w=    7%"}, {kError, "plain"}}},
    {"random writes its work variable, within its bounds",
     "#(0){ random(3, 5, 5); random(300, 1, 2); random(4, 9, 2); random(5, 1, 3); }",
     {1}, {}, {}, {{3, 5}, {4, 9}}},
};

// Each case gets a new scene and empty logs, but the temporary folder is shared by the whole
// table. A "NEXT" script written for one case therefore stays on disk for later ones, and the
// missing-script case has to ask for another name.
TEST_F(ScriptTest, RunsTheCaseTable) {
  for (const RunCase& c : kRunCases) {
    SCOPED_TRACE(c.name);
    scene_ = std::make_unique<ScriptScene>();
    gCalls.clear();
    MessageBoxRecorderClear();
    if (c.next) WriteScript("NEXT", c.next);
    Load(c.script);
    EXPECT_EQ(RunFrames(), c.results);
    EXPECT_EQ(gCalls, c.calls);
    std::vector<std::string> pieces;
    for (const Box& b : c.boxes) pieces.push_back(b.piece);
    ExpectBoxes(BoxTexts(), pieces);
    std::vector<std::string> titles = BoxTitles();
    // Bounded by both lists because a count mismatch in ExpectBoxes returns only from that
    // function, and this loop still runs.
    for (size_t i = 0; i < c.boxes.size() && i < titles.size(); ++i) EXPECT_EQ(titles[i], c.boxes[i].title);
    for (auto [index, value] : c.work) EXPECT_EQ(scene_->W[index], value) << "W[" << index << "]";
    // Both stacks have to be empty after every kind of ending: a normal end, an exit inside a
    // gosub, an error, or a refused push.
    EXPECT_EQ(scene_->gosubDepth, 0u);
    EXPECT_EQ(scene_->whileDepth, 0u);
    // 1 means the next ScriptRun enters the script afresh at its start line; a statement that
    // stopped the run with -1 leaves it 0.
    EXPECT_EQ(scene_->needsEntry, c.stoppedByStatement ? 0u : 1u);
  }
}

// REC runs only when a draw falls outside 3 to 6, so an empty log means that all 200 draws were in
// range. Both bounds are allowed values.
TEST_F(ScriptTest, RandomStaysWithinItsRange) {
  Load("#(0){ while (W[0] < 200) { random(1, 3, 6); if (W[1] < 3 || W[1] > 6) { $REC[out]; } calc(W[0] = W[0] + 1); } }");
  EXPECT_EQ(RunFrames(), std::vector<int>{1});
  EXPECT_TRUE(gCalls.empty());
}

// The goto fails, so the run goes on behind it, yet the gosub entry and the open loop have already
// been dropped. BLOCK[1] finishes on its first call but still ends the frame, which lets the test
// look at the stacks before the script ends.
TEST_F(ScriptTest, GotoClearsTheStacksEvenWhenItsTargetIsMissing) {
  Load("#(0){ gosub(1); }\n#(1){ while (1) { goto(9); $BLOCK[1]; } }");
  EXPECT_EQ(ScriptRun(*scene_, 0), 0);  // stopped at BLOCK, inside the loop of line 1
  EXPECT_EQ(scene_->gosubDepth, 0u);
  EXPECT_EQ(scene_->whileDepth, 0u);
  ExpectBoxes(BoxTexts(), {"goto\n1 行 9 行は存在しません"});
}

TEST_F(ScriptTest, LoadTxtIsSkippedInTheSceneReplay) {
  // The mode is a global that the fixture does not reset, so it is put back for the tests that
  // follow.
  int32_t mode = gGameMode;
  gGameMode = kModeSceneReplay;
  WriteScript("NEXT", "#(0){ $REC[next]; }");
  Load("#(0){ load_txt(\"NEXT\"); $REC[stay]; }");
  // The skipped load_txt still costs a frame: the first returns 0, and "REC stay" runs in the
  // second, in the old script.
  EXPECT_EQ(RunFrames(), (std::vector<int>{0, 1}));
  gGameMode = mode;
  EXPECT_EQ(gCalls, std::vector<std::string>{"REC stay"});
  EXPECT_STREQ(scene_->scriptName, "TEST");
}

TEST_F(ScriptTest, ImmediateAndContinuingCommandsStopOnceTheWindowHasGone) {
  Load("#(0){ $REC[a]; $REC[b]; }");
  // Cleared only after loading. The window is looked at once a command has run, so "REC a" is
  // still logged and the run then stops for good with 1.
  gMainWindow = 0;
  EXPECT_EQ(RunFrames(), std::vector<int>{1});
  EXPECT_EQ(gCalls, std::vector<std::string>{"REC a"});
}

// Indexes refer to the recording table, where BLOCK is 1. The snapshot count follows the
// dispatches: REC and BLOCK in the first frame, BLOCK again in the second and the unknown command
// in the third make 4, with SIMULATION left out.
TEST_F(ScriptTest, DispatcherTracksTheCommandAndTheBattleSnapshot) {
  Load("#(0){ $REC[a]; $SIMULATION; $BLOCK[2]; $NOPE; }");
  EXPECT_EQ(ScriptRun(*scene_, 0), 0);  // BLOCK, first call
  EXPECT_EQ(scene_->commandIndex, 1);
  EXPECT_EQ(scene_->lastCommandIndex, 1);
  EXPECT_EQ(gSnapshotDirtyCount, 2);  // REC and BLOCK, not SIMULATION
  EXPECT_EQ(ScriptRun(*scene_, 0), 0);  // BLOCK ends the frame
  // BLOCK has set the flag back, so whichever command follows begins as a first call.
  EXPECT_EQ(scene_->firstCall, 1u);
  EXPECT_EQ(ScriptRun(*scene_, 0), 0);  // the unknown command
  // An unknown name leaves -1 rather than the index of the command before it.
  EXPECT_EQ(scene_->commandIndex, -1);
  EXPECT_EQ(gSnapshotDirtyCount, 4);
  EXPECT_EQ(ScriptRun(*scene_, 0), 1);
}

// A battle snapshot or a save taken while a command runs holds the scene's position and brace
// depth: the command itself, with every brace before it counted once, wherever it stands.
std::vector<std::pair<std::string, uint32_t>> gPlaces;
// The hook takes no arguments, so the scene reaches it through this pointer. It does not own the
// scene and has to be set before the script runs.
ScriptScene* gWatched = nullptr;
// Copies 7 bytes, exactly the length of "$REC[a]", so a position that is off by even one character
// changes the recorded text.
void RecordPlace() { gPlaces.push_back({std::string(gWatched->textPos, 7), gWatched->braceDepth}); }

// The line's own brace counts 1 and an open while or if block adds 1, hence 2 inside the blocks
// and 1 for $REC[c] after both have closed. A brace counted twice on re-entering the loop or
// skipped on leaving it would show in these numbers.
TEST_F(ScriptTest, ACommandRunsAtItsOwnPositionAndBraceDepth) {
  Load("#(0){ while (W[0] < 1) { $REC[a]; calc(W[0] = W[0] + 1); } if (1) { $REC[b]; } $REC[c]; }");
  gWatched = scene_.get();
  gPlaces.clear();
  // Replaces the counting hook that SetUp installed. The dispatcher calls it before REC moves on,
  // so the scene still stands at the command.
  gScriptCommandHooks.simSnapshotDirty = RecordPlace;
  EXPECT_EQ(RunFrames(), std::vector<int>{1});
  const std::vector<std::pair<std::string, uint32_t>> expected = {{"$REC[a]", 2}, {"$REC[b]", 2}, {"$REC[c]", 1}};
  EXPECT_EQ(gPlaces, expected);
}

// A refresh can be seen only as a change, so the item states are zeroed before each frame. The
// first frame runs both choices and ONCE, which ends it, and the save item must come back enabled.
// The second frame runs REC with no choice before it and must leave the zeros alone.
TEST_F(ScriptTest, LeavingAChoiceRefreshesTheMenuItems) {
  int32_t mode = gGameMode;
  gGameMode = kModeScenario;
  gSystemMenuEnabled = 1;
  Load("#(0){ $SELECTWORD; $SELECTWORD; $ONCE; $REC[a]; }");
  for (uint32_t& item : gMenuItemState) item = 0;
  EXPECT_EQ(ScriptRun(*scene_, 0), 0);  // refreshed when ONCE follows the choices, not between them
  EXPECT_EQ(gMenuItemState[kItemSave], kMenuItemEnabled);
  for (uint32_t& item : gMenuItemState) item = 0;
  EXPECT_EQ(ScriptRun(*scene_, 0), 1);
  EXPECT_EQ(gMenuItemState[kItemSave], 0u);  // REC after ONCE: no choice was left
  gGameMode = mode;
}

TEST_F(ScriptTest, LoadTxtResumesAfterAFrameStopInTheNewScript) {
  WriteScript("NEXT", "#(0){ $BLOCK[2]; $REC[done]; }");
  Load("#(0){ load_txt(\"NEXT\"); }");
  EXPECT_EQ(RunFrames(), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"BLOCK 2 1", "BLOCK 2 0", "REC done"}));
}

}  // namespace
}  // namespace scripttest
