// The scene object: the scenario script's variables, the loaded script text with its line index, and
// the interpreter's stacks and counters. One global instance, gScriptScene, lives for the whole
// program; the strategy screens and the battle read and write F, W and V directly between statements.
//
// It also holds the message window with its backlog and read flags, the picture layers and the
// bust-up slots and the open choice.
#pragma once
#include <cstdint>

#include "graphics/gdi/dib_surface.h"
#include "graphics/gdi/text_style.h"

constexpr int kScriptVarCount = 256;      // F, W, V and C
constexpr int kScriptSysFlagCount = 16;   // S
constexpr int kScriptLineCount = 5120;    // numbered lines "#(n)", n below this
constexpr int kScriptStackSize = 512;     // gosub entries; while slots (two per open loop)

constexpr int kBacklogSize = 100;         // messages kept for the backlog screen
constexpr int kBacklogTextSize = 320;     // a message's text, at most 319 characters
constexpr int kBacklogNameSize = 24;      // a speaker name, at most 23 characters
constexpr int kBacklogVoiceSize = 40;     // a voice name, at most 39 characters
constexpr int kReadFlagCount = 50000;     // message numbers with a read flag
constexpr int kRubyLineCount = 4;         // lines of a message whose ruby is tracked
constexpr int kSceneLayerCount = 10;      // layer 0 is the work screen, 1..9 the scene's surfaces
constexpr int kLayerNameSize = 24;
constexpr int kBustupSlotCount = 3;
constexpr int kChoiceMax = 9;            // texts of one "SELECTWORD"
constexpr int kChoiceTextSize = 48;      // a choice's text, at most 47 characters

struct ScriptScene {
  ScriptScene();
  ~ScriptScene();
  ScriptScene(const ScriptScene&) = delete;
  ScriptScene& operator=(const ScriptScene&) = delete;

  TextStyle textStyle;                 // the message text; font cell 12 x 24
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

  // The message window.
  uint32_t windowOn = 0;               // the window is drawn with the scene
  uint32_t messageActive = 0;          // "MESSAGE" has started and not yet finished
  uint32_t messageShown = 0;           // the window holds a message
  uint32_t textDone = 0;               // every glyph of the message is drawn
  int32_t messageFontW = 12, messageFontH = 24;  // the current message's font cell
  int32_t textX = 0, textY = 0;        // where the next glyph goes, screen pixels
  int32_t defaultFontW = 12, defaultFontH = 24;
  int32_t glyphDelay = 0;              // frames left before the next glyph
  const char* messageText = nullptr;   // the next glyph of the message (in its backlog entry)

  uint32_t placeWords[3] = {};         // shown by the save screens
  uint32_t bustupShown[kBustupSlotCount] = {};
  uint32_t backgroundLayer = 0;        // 0 none (black), else the layer drawn as background
  uint32_t reservedWords[32] = {};     // read by nothing; carried through the saves as they are

  int32_t stepCounter = 0;             // of the running command; 0 idle
  uint32_t waitCounter = 0;            // of the running command; 0 idle
  int32_t commandIndex = -1;           // the command that ran last; -1 after a reset
  uint32_t firstCall = 1;              // set when a command of another index starts
  uint32_t hideRequest = 0;            // the message bar asks to hide the window
  uint32_t hidden = 0;                 // the window is hidden while the message waits
  uint32_t fast = 0;                   // the message is drawn at once unless its voice plays

  uint32_t skipAllowed = 0;            // skipping of messages allowed (game-mode control)
  uint32_t skipMode = 0;               // 0 none, 1..4 (see the message window)

  // The backlog ring of the last messages; writeIndex is the next entry written.
  char backlogText[kBacklogSize][kBacklogTextSize] = {};
  char backlogName[kBacklogSize][kBacklogNameSize] = {};
  char backlogVoice[kBacklogSize][kBacklogVoiceSize] = {};
  uint32_t backlogFade[kBacklogSize] = {};     // the voice fade flag
  int32_t backlogLine[kBacklogSize] = {};      // the full-screen line position, -1 the window
  int32_t backlogFontW[kBacklogSize] = {};     // the message's font cell, -1 the default
  int32_t backlogFontH[kBacklogSize] = {};
  uint32_t backlogWriteIndex = 0;              // 0..99
  uint32_t backlogCount = 0;                   // 0..99
  uint32_t dimmed = 0;                 // the screen is darkened for full-screen text

  int32_t lastCommandIndex = -1;       // the last command started; -1 after a reset
  int32_t S[kScriptSysFlagCount] = {}; // system flags, kept in System.dat; S[0] game completed once
  uint8_t readFlags[kReadFlagCount] = {};  // by message number: 1 once shown to its end

  DibSurface* layerPtr[kSceneLayerCount] = {};   // 0 the work screen, 1..9 the layer surfaces
  char layerNames[kSceneLayerCount][kLayerNameSize] = {};
  uint32_t layerKinds[kSceneLayerCount] = {};    // 1 background picture, 0 CG picture
  uint32_t layerReserved[kSceneLayerCount] = {};
  DibSurface layers[kSceneLayerCount - 1];       // layers 1..9: 800x600, 24 bits
  DibSurface* workScreen = nullptr;    // the visible screen
  DibSurface* composeLayer = nullptr;  // layer 7: the next complete scene picture
  DibSurface* oldLayer = nullptr;      // layer 8: the screen as a transition starts
  DibSurface* dimLayer = nullptr;      // layer 9: the scene under the darkening

  uint32_t lineIndex = 0;              // of the message being drawn, 0 at its start
  uint32_t rubyLines[kRubyLineCount] = {};  // 1 when that line of the message holds ruby

  // The bust-up slots (their shown flags are above). x is the picture's centre on the screen, y its
  // top; the rectangle (inclusive) is the picture's part of the slot surface.
  int32_t bustupX[kBustupSlotCount] = {};
  int32_t bustupY[kBustupSlotCount] = {};
  int32_t bustupRed[kBustupSlotCount] = {100, 100, 100};    // colour percentages, 100 unchanged
  int32_t bustupGreen[kBustupSlotCount] = {100, 100, 100};
  int32_t bustupBlue[kBustupSlotCount] = {100, 100, 100};
  char bustupNames[kBustupSlotCount][kLayerNameSize] = {};
  DibRect bustupRects[kBustupSlotCount] = {};
  DibSurface bustupSurfaces[kBustupSlotCount];  // 800x600, 32 bits with alpha
  DibSurface ruleSurface;              // the rule image of the rule-image wipe
  // 24 bits, the work screen's size: the blended transitions draw here when the work screen is not
  // 24-bit (their blenders take 24-bit surfaces), and each frame is copied onto it.
  DibSurface transitionScreen;
  // 24 bits, the work screen's size: a transition's picture of another size or depth, placed as the
  // background shows it (the blends take 24-bit pictures of the screen's size).
  DibSurface placedPicture;

  // The open choice ("SELECTWORD"): its position, the V variable that receives the choice and the
  // texts, read afresh every frame.
  int32_t choiceX = 0, choiceY = 0;
  int32_t choiceVariable = 0;
  int32_t choiceCount = 0;
  char choiceTexts[kChoiceMax][kChoiceTextSize] = {};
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
