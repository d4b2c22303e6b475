/*
 * Runs scripts against small handlers that log their calls instead of playing anything. SetUp
 * installs them with a manual clock, a box recorder and a fresh scene; Load then stores an encoded
 * script in the temporary game folder and reads it back through the real loader. RunFrames calls
 * ScriptRun once per frame and moves the clock between frames. Handlers that last several frames
 * share scene.firstCall and the counters here, so SetUp resets these and TearDown takes the global
 * hooks out again.
 */
#include "script_fixture.h"

#include <cstring>

#include "base/game_folders.h"
#include "base/main_window.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "scenario/script_args.h"
#include "scenario/script_commands.h"
#include "scenario/script_file.h"

namespace scripttest {

std::vector<std::string> gCalls;
int gSnapshotDirtyCount = 0;

namespace {

// Shared by BLOCK and CONT and set back only when a call finishes, so just one of them can be in
// progress at a time.
int gCallCount = 0;
uint32_t gWaitStart = 0;

// Reads brackets until something else follows, so "[a][b]" is logged as "REC a b" and args ends at
// the ";".
int Rec(ScriptScene& scene, const char*& args, const char* name) {
  std::string call = name;
  char text[64];
  while (*args == '[') {
    ReadBracketString(text, args, sizeof text);
    call += " ";
    call += text;
  }
  gCalls.push_back(call);
  return 1;
}

int RecHandler(ScriptScene& scene, const char*& args) { return Rec(scene, args, "REC"); }
int SimulationHandler(ScriptScene& scene, const char*& args) { return Rec(scene, args, "SIMULATION"); }
int SelectHandler(ScriptScene& scene, const char*& args) { return Rec(scene, args, "SELECTWORD"); }
int OnceHandler(ScriptScene& scene, const char*& args) { return Rec(scene, args, "ONCE"); }

// Returning 0 asks to be called again with the same arguments. With n = 3 the log gets "3 1", "3
// 0", "3 0" and the results are 0, 0, 1. The flag is logged before it is cleared, and set back to
// 1 at the end so that the next command starts as a first call.
int Counted(ScriptScene& scene, const char*& args, const char* name) {
  int32_t n = 0;
  ReadBracketInt(&n, args);
  gCalls.push_back(std::string(name) + " " + std::to_string(n) + " " + std::to_string(scene.firstCall));
  scene.firstCall = 0;
  if (++gCallCount < n) return 0;
  gCallCount = 0;
  scene.firstCall = 1;
  return 1;
}

int BlockHandler(ScriptScene& scene, const char*& args) { return Counted(scene, args, "BLOCK"); }
int ContHandler(ScriptScene& scene, const char*& args) { return Counted(scene, args, "CONT"); }

int WaitHandler(ScriptScene& scene, const char*& args) {
  int32_t ms = 0;
  ReadBracketInt(&ms, args);
  // The first call only notes the time and never finishes, not even for 0 ms.
  if (scene.firstCall) {
    scene.firstCall = 0;
    gWaitStart = ClockMs();
    gCalls.push_back("WAIT");
    return 0;
  }
  // Unsigned subtraction keeps the elapsed time right when the clock wraps around.
  if (ClockMs() - gWaitStart < (uint32_t)ms) return 0;
  scene.firstCall = 1;
  return 1;
}

const ScriptCommand kCommands[] = {
    {"REC", RecHandler, kCommandImmediate},          {"BLOCK", BlockHandler, kCommandBlocking},
    {"CONT", ContHandler, kCommandContinuing},       {"ONCE", OnceHandler, kCommandOnce},
    {"WAIT", WaitHandler, kCommandBlocking},         {"SIMULATION", SimulationHandler, kCommandImmediate},
    {"SELECTWORD", SelectHandler, kCommandImmediate}, {"EMPTY", nullptr, kCommandImmediate},
};

void SnapshotDirty() { ++gSnapshotDirtyCount; }

}  // namespace

void InstallRecordingCommands() {
  SetScriptCommandTable(kCommands, (int)(sizeof kCommands / sizeof kCommands[0]));
  gScriptCommandHooks.simSnapshotDirty = SnapshotDirty;
}

std::string Encode(const std::string& text) {
  std::string stored = text;
  ScriptEncodeBytes((uint8_t*)stored.data(), stored.size());
  return stored;
}

void ScriptTest::SetUp() {
  std::snprintf(gGameDir, sizeof gGameDir, "%s", HostToGamePath(dir_.path()).c_str());
  // Any nonzero value will do; with 0 a run stops after its first immediate command.
  gMainWindow = 1;
  gCalls.clear();
  gSnapshotDirtyCount = 0;
  gCallCount = 0;
  InstallRecordingCommands();
  ClockSetManual(true, 1000);
  MessageBoxRecorderBegin(0);
  scene_ = std::make_unique<ScriptScene>();
}

void ScriptTest::TearDown() {
  MessageBoxRecorderEnd();
  ClockSetManual(false);
  SetScriptCommandTable(nullptr, 0);
  gScriptCommandHooks = {};
  gMainWindow = 0;
}

void ScriptTest::WriteScript(const std::string& name, const std::string& text) {
  ASSERT_TRUE(qktest::WriteHostFile(dir_.file("Data/Script/" + name + ".cs"), Encode(text)));
}

void ScriptTest::Load(const std::string& text) {
  WriteScript("TEST", text);
  ASSERT_EQ(ScriptLoad(*scene_, "TEST"), 1);
}

// A list that does not end in 1 means the script was still running after maxFrames. The clock does
// not move after the final frame.
std::vector<int> ScriptTest::RunFrames(int maxFrames) {
  std::vector<int> results;
  for (int frame = 0; frame < maxFrames; ++frame) {
    int result = ScriptRun(*scene_, 0);
    results.push_back(result);
    if (result == 1) break;
    ClockAdvance(33);
  }
  return results;
}

std::vector<std::string> ScriptTest::BoxTexts() const {
  std::vector<std::string> texts;
  for (const MessageBoxRecord& box : MessageBoxRecorded()) texts.push_back(box.text);
  return texts;
}

std::vector<std::string> ScriptTest::BoxTitles() const {
  std::vector<std::string> titles;
  for (const MessageBoxRecord& box : MessageBoxRecorded()) titles.push_back(box.title);
  return titles;
}

void ExpectBoxes(const std::vector<std::string>& texts, const std::vector<std::string>& pieces) {
  std::string shown;
  for (const std::string& t : texts) shown += "\n  " + SjisToUtf8(t);
  // Ends the function on a mismatch, so the loop below can index both lists. Comparison is on the
  // stored Shift-JIS bytes; UTF-8 is used only for the failure message.
  ASSERT_EQ(texts.size(), pieces.size()) << "boxes shown:" << shown;
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_NE(texts[i].find(pieces[i]), std::string::npos)
        << "box " << i << " is \"" << SjisToUtf8(texts[i]) << "\", expected to hold \"" << SjisToUtf8(pieces[i])
        << "\"";
  }
}

}  // namespace scripttest
