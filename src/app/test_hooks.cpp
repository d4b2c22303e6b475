/*
 * Drives and records automated runs, controlled by QK_TEST_ environment variables. TestHookOpen
 * reads the settings and turns the input script into gEvents, sorted by pass. TestHookPassStart
 * counts passes and runs the events that are due, ahead of the message pump, and TestHookPassEnd
 * logs the frame. TestHookLoopStart can wrap the "SIMULATION" command to record units and skills.
 * TestHookEnd writes the final state and closes the files.
 */
#include "app/test_hooks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "base/file_access.h"
#include "base/game_rand.h"
#include "base/main_window.h"
#include "battle/unit.h"
#include "battle/unit_record.h"
#include "graphics/d3d/dx_device.h"
#include "platform/clock.h"
#include "platform/crt_rand.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/window.h"
#include "scenario/bridge_entries.h"
#include "scenario/game_mode.h"
#include "scenario/logo_mode.h"
#include "scenario/script_command_table.h"
#include "scenario/script_commands.h"
#include "scenario/script_scene.h"
#include "scenario/system_screens.h"
#include "scenario/title_mode.h"
#include "strategy/subframe_save_block.h"

namespace {

enum EventKind { kDown, kUp, kMove, kWheel, kKeyDown, kKeyUp, kCapture, kMemory, kState, kQuit, kAwait };

// The kind decides which fields count; for the wheel, x holds the number of notches.
struct InputEvent {
  uint32_t pass;
  EventKind kind;
  int x, y, button;  // button: kVkLButton, kVkRButton or kVkMButton; x: the game mode awaited
  std::string text;  // the key's name, the capture's or the memory line's file
};

bool gOpen = false;
FILE* gFramesFile = nullptr;
FILE* gUnitsFile = nullptr;
FILE* gSkillsFile = nullptr;
int32_t gLastAction[256];  // each unit slot's action after the last "SIMULATION" call
// The command that SimulationCommandWatched stands in for; null until TestHookLoopStart installs
// the wrapper.
int (*gSimulationCommand)(const int32_t args[kSimulationArgCount]) = nullptr;
bool gResultScreenRunning = false;  // operation 4 returned 0 and the script calls it again
std::string gStatePath;
// Points into the environment and is not a copy, so the variable must not be changed before
// TestHookSeed has read it.
const char* gSeed = nullptr;
std::vector<InputEvent> gEvents;
// Index of the first event not yet run; while an "await" is pending, that event is the one just
// before it.
size_t gNextEvent = 0;
uint32_t gPass = 0;
// An "await" holds the events after it until its game mode comes; they then count on from there.
uint32_t gLateBy = 0;     // passes the events run after the passes their lines give
bool gAwaiting = false;

// The program works in the game folder: file names are taken from where it was started.
std::string FromStartFolder(const std::string& path) {
  // With the error code the call reports a failure instead of throwing; the path is then used as
  // given.
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(path, error);
  return error ? path : full.string();
}

// Carriage returns are stripped too, so scripts with Windows line ends read the same. Text of
// blanks alone gives an empty string.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// No name means the left button. The 0 for an unknown name is what the caller tests for.
int ButtonOf(const std::string& name) {
  if (name.empty() || name == "left") return kVkLButton;
  if (name == "right") return kVkRButton;
  if (name == "middle") return kVkMButton;
  return 0;
}

// One line of the input script into events (a click and a key give two). Empty on success, else
// what is wrong.
std::string ParseLine(const std::string& line, std::vector<InputEvent>* out) {
  char word[32] = {};
  unsigned pass = 0;
  int used = 0;
  // The %n does not count towards the result, so 2 means that both the pass and the word were
  // read; used is then where the rest of the line begins.
  if (std::sscanf(line.c_str(), "%u %31s %n", &pass, word, &used) < 2) return "expected <pass> <event>";
  std::string event = word, rest = Trim(line.substr((size_t)used));
  InputEvent e = {pass, kQuit, 0, 0, 0, ""};
  // Reads "X Y" with an optional button into e. Two values leave the button name empty, which
  // ButtonOf takes as left; without a button allowed, a third word is refused.
  auto point = [&](bool withButton) -> std::string {
    char button[16] = {};
    int n = std::sscanf(rest.c_str(), "%d %d %15s", &e.x, &e.y, button);
    if (n < 2 || (!withButton && n > 2)) return "expected X Y";
    e.button = withButton ? ButtonOf(button) : 0;
    return withButton && !e.button ? "unknown button " + std::string(button) : "";
  };
  std::string error;
  if (event == "down" || event == "up" || event == "click") {
    if (!(error = point(true)).empty()) return error;
    e.kind = event == "up" ? kUp : kDown;
    out->push_back(e);
    // The release follows two passes later, so the game sees the button held in between: "10 click
    // 100 200" gives a press at pass 10 and a release at pass 12.
    if (event == "click") out->push_back({pass + 2, kUp, e.x, e.y, e.button, ""});
  } else if (event == "move") {
    if (!(error = point(false)).empty()) return error;
    e.kind = kMove;
    out->push_back(e);
  } else if (event == "wheel") {
    if (std::sscanf(rest.c_str(), "%d", &e.x) != 1) return "expected a number of notches";
    e.kind = kWheel;
    out->push_back(e);
  } else if (event == "key" || event == "keydown" || event == "keyup") {
    if (!NamedKeyKnown(rest.c_str())) return "unknown key name '" + rest + "'";
    e.kind = event == "keyup" ? kKeyUp : kKeyDown;
    e.text = rest;
    out->push_back(e);
    if (event == "key") out->push_back({pass + 2, kKeyUp, 0, 0, 0, rest});
  } else if (event == "capture" || event == "memory") {
    if (rest.empty()) return "expected a file";
    e.kind = event == "capture" ? kCapture : kMemory;
    // Made absolute now, because the file is opened only when the event runs and the working
    // folder has changed by then.
    e.text = FromStartFolder(rest);
    out->push_back(e);
  } else if (event == "await") {
    if (std::sscanf(rest.c_str(), "%d", &e.x) != 1) return "expected a game mode";
    e.kind = kAwait;
    out->push_back(e);
  } else if (event == "state" || event == "quit") {
    if (!rest.empty()) return "nothing expected after " + event;
    e.kind = event == "state" ? kState : kQuit;
    out->push_back(e);
  } else {
    return "unknown event " + event;
  }
  return "";
}

// Stops at the first bad line and reports it with its number, which counts blank and comment lines
// as well. Returns 0 then, or when the script cannot be opened.
int ReadInputScript(const char* path) {
  FILE* in = std::fopen(path, "r");
  if (!in) {
    std::fprintf(stderr, "QK_TEST_INPUT: cannot read %s\n", path);
    return 0;
  }
  char buffer[1024];
  int lineNumber = 0;
  uint32_t lastPass = 0;
  std::string error;
  while (error.empty() && std::fgets(buffer, sizeof buffer, in)) {
    ++lineNumber;
    std::string line = Trim(buffer);
    if (line.empty() || line[0] == '#') continue;
    uint32_t pass = (uint32_t)std::strtoul(line.c_str(), nullptr, 10);
    // Lines may share a pass but not go back. This keeps the order in the script the order of
    // running, apart from the releases added by ParseLine.
    if (pass < lastPass) error = "the lines are not in pass order";
    if (error.empty()) error = ParseLine(line, &gEvents);
    lastPass = pass;
  }
  std::fclose(in);
  if (!error.empty()) {
    std::fprintf(stderr, "QK_TEST_INPUT %s, line %d: %s\n", path, lineNumber, error.c_str());
    return 0;
  }
  // The releases two passes on join their pass; the lines' own order is kept within a pass.
  std::stable_sort(gEvents.begin(), gEvents.end(), [](const InputEvent& a, const InputEvent& b) { return a.pass < b.pass; });
  return 1;
}

// Writes four bytes per pixel, so the surface must be 32 bits deep. Values wrap at 256; the pixel
// at x 3, y 5 gets 6, 5, 26, 255.
void FillPattern(DibSurface* screen) {
  screen->MarkDibWritten();
  for (int32_t y = 0; y < screen->height; ++y) {
    uint8_t* p = screen->ScreenRow(y);
    for (int32_t x = 0; x < screen->width; ++x, p += 4) {
      p[0] = (uint8_t)(x ^ y);
      p[1] = (uint8_t)y;
      p[2] = (uint8_t)(x * 7 + y);
      p[3] = 255;
    }
  }
}

void WriteBmp(const DibSurface& surface, const std::string& hostPath) {
  DibSurface picture;  // 24 bits, whatever the surface holds
  void* image = nullptr;
  uint32_t size = 0;
  // Each step needs the one before it, so any failure means that no file is written. image is
  // still null if saving was never reached, and free accepts that.
  if (picture.CreateDibSurface(surface.width, surface.height, 24) && picture.CopyDibSurface(&surface) &&
      picture.SaveDibSurface(&image, &size, 0))
    FileWrite(HostToGamePath(hostPath).c_str(), image, size);
  std::free(image);
}

// Writes two pictures: "a.bmp" receives the presented frame and "a.bmp.work.bmp" the work screen.
// The second is written even when the back buffer cannot be read.
void WriteCapture(const std::string& path) {
  DibSurface frame;
  if (CaptureBackBuffer(&frame)) WriteBmp(frame, path);
  WriteBmp(gWorkScreen, path + ".work.bmp");
}

void WriteWords(FILE* out, char name, const int32_t* values, uint32_t count) {
  std::fputc(name, out);
  for (uint32_t i = 0; i < count; ++i) std::fprintf(out, " %d", values[i]);
  std::fputc('\n', out);
}

// Appends, so several states collect in one file, even over several runs. A null header, used at
// the end of the run, leaves out the title line.
void WriteState(const char* header) {
  if (gStatePath.empty()) return;
  FILE* out = std::fopen(gStatePath.c_str(), "a");
  if (!out) return;
  if (header) std::fprintf(out, "%s\n", header);
  WriteWords(out, 'F', gScriptScene.F, kScriptVarCount);
  WriteWords(out, 'W', gScriptScene.W, kScriptVarCount);
  WriteWords(out, 'V', gScriptScene.V, kScriptVarCount);
  // The strategy part's save block in the form it is saved in.
  static uint8_t block[kSubFrameSaveBytes];
  static int32_t words[kSubFrameSaveBytes / 4];
  WriteSubFrameSaveBlock(&gSubFrameSave, block);
  // The block is a byte image in little-endian order; reading it word by word gives the same
  // numbers on every machine.
  for (uint32_t i = 0; i < kSubFrameSaveBytes / 4; ++i) words[i] = LoadI32LE(block + 4 * i);
  WriteWords(out, 'S', words, kSubFrameSaveBytes / 4);
  WriteWords(out, 'C', gScriptScene.C, kScriptVarCount);
  std::fclose(out);
}

void RunEvent(const InputEvent& e) {
  int wx = 0, wy = 0;
  switch (e.kind) {
    case kDown:
    case kUp:
    case kMove:
      ClientToWindowPoint(e.x, e.y, &wx, &wy);
      // The pointer is moved first, so a press or release happens with the pointer already at its
      // place.
      InjectMouseMove(wx, wy);
      if (e.kind != kMove) InjectMouseButton(e.button, e.kind == kDown, wx, wy);
      break;
    case kWheel:
      InjectMouseWheel(e.x);
      break;
    case kKeyDown:
    case kKeyUp:
      InjectNamedKey(e.text.c_str(), e.kind == kKeyDown);
      break;
    case kCapture:
      // Events run at the start of a pass, so the picture is what earlier passes left, not the
      // frame this pass will draw.
      WriteCapture(e.text);
      break;
    case kMemory:
      if (FILE* out = std::fopen(e.text.c_str(), "a")) {
        const ProcessMemory m = ProcessMemoryKb();
        std::fprintf(out, "%u %llu %llu %llu\n", gPass, (unsigned long long)m.residentKb,
                     (unsigned long long)m.anonKb, (unsigned long long)m.inUseKb);
        std::fclose(out);
      }
      break;
    case kState:
      WriteState(("pass " + std::to_string(gPass)).c_str());
      break;
    case kQuit:
      // Asks the window to close, so the program leaves by its usual way and does not stop here.
      WindowTestInject(kTestClose);
      break;
    case kAwait:
      // If the mode is already on, nothing is held back and gLateBy stays as it was.
      gAwaiting = gGameMode != e.x;
      break;
  }
}

// Every unit record of the battle, slot 0 on, in their stored form.
void WriteUnits() {
  // Records have a fixed size and empty slots are written too, so within one battle's block slot n
  // starts at n * kUnitRecordBytes.
  uint8_t record[kUnitRecordBytes];
  for (int32_t slot = 0; slot < gUnits.count; ++slot) {
    UnitRecordWrite(record, gUnits.data[slot]);
    std::fwrite(record, 1, sizeof record, gUnitsFile);
  }
  std::fflush(gUnitsFile);
}

// A line for every unit that has entered a skill (4) or an item (5) since the last call.
void WriteSkillStarts() {
  constexpr int32_t kSkillAction = 4, kItemAction = 5;
  // gLastAction has 256 entries, so later slots are not watched.
  const int32_t slots = gUnits.count < 256 ? gUnits.count : 256;
  for (int32_t slot = 1; slot < slots; ++slot) {
    const Unit& u = gUnits.data[slot];
    // An empty slot counts as action 0, so a unit that takes the slot later is seen as starting
    // afresh.
    const int32_t action = u.index ? u.action : 0;
    const bool using_ = action == kSkillAction || action == kItemAction;
    // Only a change is logged: a unit that stays at 4 over many calls gives one line, and going
    // from 4 to 5 gives another. The skill is printed modulo 1000, so 2013 appears as 13.
    if (using_ && gLastAction[slot] != action)
      std::fprintf(gSkillsFile, "%u %d %d %d\n", gPass, slot, u.side, u.skillInUse % 1000);
    gLastAction[slot] = action;
  }
  std::fflush(gSkillsFile);
}

// The script's "SIMULATION": the units are written as operation 4 begins, once per battle; the
// skills started are written after every call.
int SimulationCommandWatched(const int32_t args[kSimulationArgCount]) {
  // Written before the command runs, so the file holds the units as operation 4 finds them. If
  // that operation returns 0, 0 and 1 over three calls, only the first call writes.
  if (gUnitsFile && args[0] == 4 && !gResultScreenRunning) WriteUnits();
  // Operation 1 forgets the earlier actions, so a skill in use after this call counts as a new
  // start.
  if (gSkillsFile && args[0] == 1) std::fill(std::begin(gLastAction), std::end(gLastAction), 0);
  const int finished = gSimulationCommand(args);
  gResultScreenRunning = args[0] == 4 && !finished;
  if (gSkillsFile) WriteSkillStarts();
  return finished;
}

const char* CommandName() {
  int32_t index = gScriptScene.commandIndex;
  return index >= 0 && index < kScriptCommandCount ? kScriptCommandTable[index].name : "-";
}

}  // namespace

// Has to run before the program changes its working folder, since relative paths are resolved or
// opened here. A frames file that cannot be opened just leaves that log off, whereas a failing
// units or skills file, or a bad input script, returns 0.
int TestHookOpen() {
  gOpen = true;
  if (const char* path = std::getenv("QK_TEST_FRAMES_FILE")) gFramesFile = std::fopen(path, "w");
  if (const char* path = std::getenv("QK_TEST_STATE_FILE")) gStatePath = FromStartFolder(path);
  gSeed = std::getenv("QK_TEST_SEED");
  if (const char* path = std::getenv("QK_TEST_UNITS_FILE"); path && !(gUnitsFile = std::fopen(path, "wb"))) {
    std::fprintf(stderr, "QK_TEST_UNITS_FILE: cannot write %s\n", path);
    return 0;
  }
  if (const char* path = std::getenv("QK_TEST_SKILLS_FILE"); path && !(gSkillsFile = std::fopen(path, "w"))) {
    std::fprintf(stderr, "QK_TEST_SKILLS_FILE: cannot write %s\n", path);
    return 0;
  }
  if (const char* path = std::getenv("QK_TEST_INPUT")) return ReadInputScript(path);
  return 1;
}

// Seeds both random generators, the C library style one and the game's own, so that a run can be
// repeated.
void TestHookSeed() {
  if (!gSeed) return;
  uint32_t seed = (uint32_t)std::strtoul(gSeed, nullptr, 10);
  CrtSrand(seed);
  gGameRandSeed = seed;
}

int TestHookLoopStart() {
  if (const char* mode = std::getenv("QK_TEST_GAME_MODE")) gGameMode = (int32_t)std::strtol(mode, nullptr, 10);
  if (const char* minimise = std::getenv("QK_TEST_MINIMISE"); minimise && *minimise == '1')
    WindowShow(kSwMinimise);
  if (const char* pattern = std::getenv("QK_TEST_PATTERN"); pattern && *pattern == '1') FillPattern(&gWorkScreen);
  // The entry must already be registered, and this may run only once: a second time would save the
  // wrapper as the command it calls, which would then call itself without end.
  if ((gUnitsFile || gSkillsFile) && gScriptBridgeEntries.simulationCommand) {
    gSimulationCommand = gScriptBridgeEntries.simulationCommand;
    gScriptBridgeEntries.simulationCommand = SimulationCommandWatched;
  }
  if (const char* script = std::getenv("QK_TEST_START_SCRIPT"))
    return LogoLoadGameData() && TitleStartScript(script);
  return 1;
}

void TestHookPassStart() {
  if (!gOpen) return;
  ++gPass;
  if (gAwaiting) {
    // The awaited event is the last one run: the events after it move on by the passes waited.
    if (gGameMode != gEvents[gNextEvent - 1].x) return;
    gAwaiting = false;
    // Set anew, not added up, because the lines keep their own pass numbers. An await at pass 100
    // whose mode comes at pass 130 gives 30, so an event written for pass 110 runs at 140.
    gLateBy = gPass - gEvents[gNextEvent - 1].pass;
  }
  // Several events may fall due in one pass. An await among them ends the loop at once, leaving
  // the later ones for when its mode comes.
  while (!gAwaiting && gNextEvent < gEvents.size() && gEvents[gNextEvent].pass + gLateBy <= gPass)
    RunEvent(gEvents[gNextEvent++]);
}

void TestHookPassEnd() {
  if (!gFramesFile) return;
  // One line per pass: clock in milliseconds, window active, game mode, full screen and the
  // current script command. The flush keeps the log complete up to the last pass if the program
  // stops abruptly.
  std::fprintf(gFramesFile, "%u %u %d %u %s\n", ClockMs(), gWindowActive, gGameMode, gFullScreen, CommandName());
  std::fflush(gFramesFile);
}

// The state is written while the script's variables can still be read, so call this before they
// are released. Clearing gOpen and the file pointers makes a second call do nothing.
void TestHookEnd() {
  if (!gOpen) return;
  WriteState(nullptr);
  if (gFramesFile) std::fclose(gFramesFile);
  if (gUnitsFile) std::fclose(gUnitsFile);
  if (gSkillsFile) std::fclose(gSkillsFile);
  gFramesFile = gUnitsFile = gSkillsFile = nullptr;
  gOpen = false;
}
