// Anti-aliased Shift-JIS text on surfaces: one line, ruby over a character, and laid-out text with
// tabs and ruby groups. Glyphs are blended through the 32-bit alpha rules of BlitDibSurfaceKey, so
// they suit 24- and 32-bit targets.
#pragma once
#include <cstdint>

#include "graphics/gdi/dib_surface.h"
#include "graphics/gdi/text_style.h"

// One line with (x, y) its top-left; 0 on an empty target, empty text or a glyph that cannot be
// had, leaving the characters drawn so far.
int DrawGlyphText(TextStyle* style, DibSurface* target, int32_t x, int32_t y, const char* text);
// Ruby at half size, centred over the full-width cell that begins at x, above line y.
int DrawRubyText(TextStyle* style, DibSurface* target, int32_t x, int32_t y, const char* ruby);
// Several lines (LF or CR LF), tab stops every 4 full-width cells, "{ruby}" over the next character.
// Always 1; a "}" without its "{" is reported.
int ControlOut(TextStyle* style, DibSurface* target, int32_t x, int32_t y, const char* text);

struct GlyphSize {
  int32_t cx, cy;
};
// The extent of the whole text in the font: the sum of the advances by the cell height.
int MeasureGlyphText(const LogFont* font, const char* text, GlyphSize* out);
