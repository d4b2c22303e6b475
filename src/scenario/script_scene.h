// The scene object: the scenario script's variables, the loaded script text with its line index, and
// the interpreter's stacks and counters. One global instance, gScriptScene, lives for the whole
// program; the strategy screens and the battle read and write F, W and V directly between statements.
//
// Later parts of the scene (message window, backlog, layers, bust-ups, choices) join this structure
// as their own fields; the script part below keeps its shape.
#pragma once
#include <cstdint>

constexpr int kScriptVarCount = 256;      // F, W, V and C
constexpr int kScriptSysFlagCount = 16;   // S
constexpr int kScriptLineCount = 5120;    // numbered lines "#(n)", n below this
constexpr int kScriptStackSize = 512;     // gosub entries; while slots (two per open loop)

struct ScriptScene {
  ScriptScene();
  ~ScriptScene();
  ScriptScene(const ScriptScene&) = delete;
  ScriptScene& operator=(const ScriptScene&) = delete;

  char scriptName[32] = {};            // the loaded script, at most 31 characters
  int32_t F[kScriptVarCount] = {};     // story flags, shared with the strategy part and the battle
  int32_t W[kScriptVarCount] = {};     // work variables
  int32_t V[kScriptVarCount] = {};     // array variables; strategy screens and battle report here
  int32_t C[kScriptVarCount] = {};     // survive scene starts
  uint32_t pendingInvert = 0;          // the evaluator's "~" before the next variable

  const char* lineTable[kScriptLineCount] = {};  // line n's entry (behind its "#(n)"), or null
  char* textBlock = nullptr;           // owned: the unshifted script text plus a terminating NUL
  const char* textStart = nullptr;     // offsets in stacks and saves count from here
  const char* textEnd = nullptr;       // the terminating NUL
  uint32_t textSize = 0;               // bytes, without the NUL

  uint32_t needsEntry = 1;             // the next run enters a line (after a load, reset or the end)
  uint32_t returnFlag = 0;             // set by "return" and "exit"
  uint32_t gosubReturn[kScriptStackSize] = {};   // offset behind each pending "gosub"
  uint32_t whileSlots[kScriptStackSize] = {};    // per loop: offset of "while", offset behind block
  uint32_t gosubDepths[kScriptStackSize] = {};   // brace depth at each "gosub"
  uint32_t whileDepths[kScriptStackSize] = {};   // brace depth at each loop (at its second slot)
  uint32_t caseValues[kScriptStackSize] = {};    // compared by "case"; nothing fills them
  uint32_t caseCount = 0;              // entries of caseValues in use
  uint32_t whileDepth = 0;             // while slots in use
  uint32_t gosubDepth = 0;             // gosub entries in use
  uint32_t braceDepth = 0;             // "{" minus "}" since the current line's entry

  char messageBuffer[256] = {};        // the evaluator's warning text
  uint32_t currentLine = 0;            // the line being run, for messages
  const char* textPos = nullptr;       // the statement being run
  char quotedText[1024] = {};          // the last quoted string of "load_txt" or "msg_box"

  int32_t stepCounter = 0;             // of the running command; 0 idle
  uint32_t waitCounter = 0;            // of the running command; 0 idle
  int32_t commandIndex = -1;           // the command that ran last; -1 after a reset
  uint32_t firstCall = 1;              // set when a command of another index starts

  uint32_t skipAllowed = 0;            // skipping of messages allowed (game-mode control)
  uint32_t skipMode = 0;               // 0 none, 1..4 (see the message window)

  int32_t lastCommandIndex = -1;       // the last command started; -1 after a reset
  int32_t S[kScriptSysFlagCount] = {}; // system flags, kept in System.dat; S[0] game completed once
};

extern ScriptScene gScriptScene;

// Reads "<game>\Data\Script\<name>.cs" (loose file first, else the SCRIPT archive), undoes the byte
// shift, indexes the numbered lines and resets the interpreter. 1 on success; 0 after a box, with the
// scene unchanged when the file could not be read.
int ScriptLoad(ScriptScene& scene, const char* name);

// Clears the interpreter state: the next run enters a line afresh.
void ScriptReset(ScriptScene& scene);

// Runs statements until one stops the frame. 0: stopped for this frame (a command blocks or a frame
// ends); 1: stopped for good (the script ended, "exit", a fatal statement or an error). Callers pass
// line 0.
int ScriptRun(ScriptScene& scene, int line);

// Test hook: at most this many passes of the run loop per ScriptRun (0, the default: no limit). A
// run cut short stops for the frame and goes on from the same statement at the next call.
void ScriptSetStatementLimitForTest(uint32_t limit);

// One statement at pos (control word or "$" command): 0 go on in this frame, 1 stop for this frame,
// -1 stop the script. pos moves behind what ran.
int ExecStatement(ScriptScene& scene, const char*& pos);
int ExecCommand(ScriptScene& scene, const char*& pos);

// Offset of a position in the script text, and back.
uint32_t ScriptOffset(const ScriptScene& scene, const char* pos);
const char* ScriptAt(const ScriptScene& scene, uint32_t offset);
