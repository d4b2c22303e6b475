// Modal message boxes with Shift-JIS title and text.
//
// A box is a small window of its own, drawn by us in the Japanese face the glyph source resolves:
// the text (lines broken at '\n' and where they would not fit), and the buttons of its type (OK,
// OK/Cancel, Yes/No). The first button has the focus and is the default answer: Enter or Space
// takes the focused button, Left/Right/Tab move the focus, Esc or closing the box answers Cancel,
// No (or OK for a plain box), Y and N answer a Yes/No box; a click is a press and release on one
// button. While it is open the game window takes no input and is repainted when uncovered, and
// once more when the box goes.
//
// Every box is echoed to stderr as "title: text" (UTF-8). With QK_HEADLESS=1 set, or when no display
// can be had, a box never blocks: it is printed and answered as nobody agreeing (OK for a plain box,
// Cancel for OK/Cancel, No for Yes/No). Tests install a recorder that captures each box and returns
// a scripted answer.
#pragma once
#include <string>
#include <vector>

// Button sets, icons and modality, combinable as flags.
enum MessageBoxStyle : unsigned {
  kMbOk = 0x0,
  kMbOkCancel = 0x1,
  kMbYesNo = 0x4,
  kMbIconHand = 0x10,
  kMbIconQuestion = 0x20,
  kMbIconExclamation = 0x30,
  kMbIconInformation = 0x40,
  kMbSystemModal = 0x1000,
};

// Answers, numbered as the program expects them.
enum MessageBoxAnswer : int { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

// Shows the box and returns the answer. Title and text are Shift-JIS; a null title shows none.
int ShowMessageBox(const char* sjisText, const char* sjisTitle, unsigned style);

// Writes a line to the debugger output (stderr when QK_DEBUG_OUTPUT=1, else nowhere: the boxes
// themselves always reach stderr).
void DebugOutput(const char* sjisText);

// Test hook for whole programs: QK_TEST_BOX_ANSWERS=yes,no,... (ok, cancel, yes, no) answers the
// boxes in turn without showing them, each box taking the next answer; the boxes after the list
// are answered as headless ones are.
//
// Test hook: while a recorder is installed, boxes are recorded and answered without showing.
struct MessageBoxRecord {
  std::string title;  // Shift-JIS, as passed
  std::string text;   // Shift-JIS, as passed
  unsigned style;
};
void MessageBoxRecorderBegin(int answer);  // answer given to every box; 0 means the default answer
void MessageBoxRecorderEnd();
const std::vector<MessageBoxRecord>& MessageBoxRecorded();
void MessageBoxRecorderClear();
// Test hook: while recording with the echo off, boxes are not written to stderr either (a fuzzing
// run shows millions of them). The echo is on by default.
void MessageBoxRecorderSetEcho(bool on);

// Test hook: while a hook is installed, boxes are shown even under the offscreen driver (not with
// QK_HEADLESS) and the hook gets each picture as drawn into the box, pixels 0x00RRGGBB, rows
// top-down. Keys typed with SendKeyEvent (input.h) before the box answer it.
struct MessageBoxPicture {
  int width, height;
  std::vector<unsigned> pixels;
};
using MessageBoxDrawnHook = void (*)(const MessageBoxPicture& picture);
void MessageBoxTestSetDrawnHook(MessageBoxDrawnHook hook);  // null removes it
