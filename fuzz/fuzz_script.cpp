// The script loader and interpreter on arbitrary texts: the input is stored as a script, loaded and
// run for a bounded number of frames against a command table that knows every command name of the
// game, reads its arguments with the real readers and records the call.
// fuzz-links: qk_scenario
#include <cstring>
#include <string>

#include "base/game_folders.h"
#include "base/game_rand.h"
#include "base/main_window.h"
#include "fuzz_support.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "scenario/script_args.h"
#include "scenario/script_commands.h"
#include "scenario/script_file.h"
#include "scenario/script_scene.h"

namespace {

// Enough frames for a blocking command to be entered again and finish, and a few of them in a row.
constexpr int kFrames = 8;
// A script may loop (or reload itself) forever within a frame; the run is cut there. A reload costs
// a file read and a save snapshot, so the cut comes early: a few dozen statements reach every
// construct of a fuzzed script, and a longer loop only repeats them.
constexpr uint32_t kPassesPerFrame = 32;
constexpr char kScriptFile[] = "Data/Script/FUZZ.cs";

uint32_t gCalls = 0;

// Reads every bracketed argument the way the commands do (keyed texts, numbers, flags, plain texts).
void ReadArguments(const char*& args) {
  char text[320];
  while (*args == '[') {
    const char* before = args;
    ReadKeyedText(args, 'V');
    if (args == before) ReadKeyedInt(args, 'N');
    if (args == before) ReadFlag(args, 'W');
    if (args == before) {
      int32_t value;
      const char* copy = args;
      ReadBracketInt(&value, copy);
      ReadBracketString(text, args, sizeof text);
    }
    if (args == before) break;
  }
}

// Finished at once.
int RecordAndFinish(ScriptScene&, const char*& args) {
  ++gCalls;
  ReadArguments(args);
  return 1;
}

// Running for one frame, finished on the next call.
int RecordAndRun(ScriptScene& scene, const char*& args) {
  ++gCalls;
  ReadArguments(args);
  if (scene.firstCall) {
    scene.firstCall = 0;
    return 0;
  }
  scene.firstCall = 1;
  return 1;
}

constexpr ScriptCommandWay B = kCommandBlocking, I = kCommandImmediate, O = kCommandOnce, C = kCommandContinuing;

ScriptCommand Entry(const char* name, ScriptCommandWay way) {
  return {name, way == B || way == C ? RecordAndRun : RecordAndFinish, way};
}

const ScriptCommand kCommands[] = {
    Entry("MESSAGE", B),           Entry("MESSAGECLEAR", I),       Entry("MESSAGEWINDOWDRAW", B),
    Entry("MESSAGEWINDOWERASE", B), Entry("MESSAGEWINON", I),      Entry("MESSAGEWINOFF", I),
    Entry("PLACESET", I),          Entry("CGLOAD", O),             Entry("BGLOAD", O),
    Entry("BGDRAW", B),            Entry("BGERASE", B),            Entry("BGCHANGE", B),
    Entry("BUSTUPLOAD", O),        Entry("BUSTUPINIT", I),         Entry("BUSTUPDISPFLAG", I),
    Entry("BUSTUPDRAW", B),        Entry("BUSTUPERASE", B),        Entry("BUSTUPMOVEX", B),
    Entry("BUSTUPMOVEY", B),       Entry("BUSTUPCLEAR", I),        Entry("EFFECTDRAW", B),
    Entry("EFFECTSHAKE", B),       Entry("EFFECTFLASH", B),        Entry("EFFECTFLASHOUT", B),
    Entry("EFFECTFADEOUT", B),     Entry("SCREENCLEAR", I),        Entry("DRAW", I),
    Entry("WAIT", B),              Entry("LCLICKWAIT", B),         Entry("SELECTWORD", B),
    Entry("PLAYBGM", I),           Entry("STOPBGM", I),            Entry("PLAYSE", I),
    Entry("STOPSE", I),            Entry("VOICE", I),              Entry("MOVIE", O),
    Entry("COMMAND", I),           Entry("SNOW", I),               Entry("KEYWAIT", C),
    Entry("SCROLL_BG", C),         Entry("SCROLL_CG", C),          Entry("SET_GALLERY_GRAPH", I),
    Entry("SET_GALLERY_SCROLL", I), Entry("SET_GALLERY_SCENE", I), Entry("SET_GALLERY_MUSIC", I),
    Entry("FUNCTION", C),          Entry("SIMULATION", C),
};

void Setup() {
  std::snprintf(gGameDir, sizeof gGameDir, "%s", HostToGamePath(FuzzScratchDir()).c_str());
  std::filesystem::create_directories(FuzzScratchDir() + "/Data/Script");
  SetScriptCommandTable(kCommands, (int)(sizeof kCommands / sizeof kCommands[0]));
  gMainWindow = 1;
  MessageBoxRecorderBegin(0);
  MessageBoxRecorderSetEcho(false);
  ScriptSetStatementLimitForTest(kPassesPerFrame);
}

}  // namespace

QK_FUZZ_SEEDS(dir) {
  FuzzWriteSeed(dir, "control", "#(0){ calc(W[0] = 0); while (W[0] < 3) { calc(W[0] = W[0] + 1); "
                                "if (W[0] == 2) { break; } } gosub(5); $WAIT[100]; }\r\n"
                                "#(5){ if (F[1]) { return; } else { random(1, 0, 9); } }\r\n");
  FuzzWriteSeed(dir, "commands", "#(0){ $MESSAGE[1][name][Vvoice][text]; $BGLOAD[BG01]; "
                                 "$SELECTWORD[100][100][0][2][a][b]; msg_box(\"%d %x\", V[0], ~F[2]); "
                                 "goto(1); }\r\n#(1){ load_txt(\"FUZZ\"); }\r\n");
  FuzzWriteSeed(dir, "expression", "#(0){ calc(F[1] = (1 + 2 * 3 << 2) / -2 >= 4 && W[V[3]] != 5 | C[0] ^ S[1]); }");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (Setup(), true);
  (void)ready;
  // The input is the plain text; it is stored shifted as the game's scripts are.
  std::string stored((const char*)data, size);
  ScriptEncodeBytes((uint8_t*)stored.data(), stored.size());
  FuzzWriteScratch(kScriptFile, (const uint8_t*)stored.data(), stored.size());

  // Every input starts from the same scene, clock and generator, so that a finding replays alone.
  // The scene is made once (its picture layers are many megabytes, which no recorded command
  // touches); what a script can change is set back here and by the load's own reset.
  static ScriptScene* scene = new ScriptScene;
  for (int32_t* words : {scene->F, scene->W, scene->V, scene->C}) std::memset(words, 0, sizeof scene->F);
  std::memset(scene->S, 0, sizeof scene->S);
  scene->firstCall = 1;
  scene->commandIndex = scene->lastCommandIndex = -1;
  scene->stepCounter = 0;
  scene->waitCounter = 0;
  ClockSetManual(true, 0);
  gGameRandSeed = 0;
  if (ScriptLoad(*scene, "FUZZ")) {
    for (int frame = 0; frame < kFrames; ++frame) {
      if (ScriptRun(*scene, 0) == 1) break;
      ClockAdvance(33);
    }
  }
  const FuzzBoxesForgottenAtReturn boxes;
  return 0;
}
