// The glyph stepper of the message window: a message's text drawn one character per step, with its
// control sequences (line breaks, tabs, "{ruby}" groups, backslash escapes).
#pragma once
#include <cstdint>

#include "scenario/script_scene.h"

class DibSurface;

// Left edge of every message line.
constexpr int32_t kMessageTextLeft = 69;
// Top of a message's first line: full-screen line n (n >= 0), or the message window (-1).
inline int32_t MessageLineY(int32_t line) { return line >= 0 ? 50 + 30 * line : 482; }

// Draws the next character at the scene's text position and advances the position and the text
// pointer. 1 when the text has ended (text-done set), 0 after one step.
int DrawGlyphStep(ScriptScene& scene, DibSurface* target);

// Sets the ruby-line flags of the first four lines of text.
void ScanRubyLines(ScriptScene& scene, const char* text);

// The part of the scene that DrawGlyphStep advances, so that a text can be drawn twice (onto the
// window canvas and onto the screen) or another text drawn in between.
struct MessageTextState {
  int32_t x, y;
  const char* text;
  uint32_t textDone;
  uint32_t lineIndex;
  uint32_t rubyLines[kRubyLineCount];
};
MessageTextState SaveMessageTextState(const ScriptScene& scene);
void RestoreMessageTextState(ScriptScene& scene, const MessageTextState& state);

// Draws a whole text at (x, y) with the given font cell (each value <= 0 takes the scene's
// default), leaving the scene's font at its default size afterwards.
void DrawMessageTextWhole(ScriptScene& scene, DibSurface* target, const char* text, int32_t x, int32_t y,
                          int32_t fontW, int32_t fontH);
