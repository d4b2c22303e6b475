// GlyphRenderer: Shift-JIS text drawn glyph by glyph into TargaSurface images, with in-line markup.
//
// Markup is "@", a key, and arguments in square brackets:
//   @MOJI_COLOR[r][g][b]  @SET_FACE[name]  @LINE_MAX[n]  @FIGURE_MAX[n]  @BOLD[n]  @FONT_SIZE[n]
//   @CR[n] (extra line space)  @INS_STRING[i] (draws prepared string i, 0..15, at the pen)
// A faulty code shows a warning box and the text goes on behind it. Changes made by markup stay in
// the renderer after the call, until changed again.
//
// A line wraps when its width in half-width cells would pass LINE_MAX; LF and the two characters
// backslash "n" start a new line. Each glyph advance has one pixel of gap unless the no-gap flag is
// set. Text is plotted in the text colour, blended by the glyph's coverage, onto 24- and 32-bit
// surfaces; a 32-bit target's alpha is raised to the coverage.
#pragma once
#include <cstdint>

#include "graphics/gdi/targa_surface.h"
#include "platform/glyphs.h"

constexpr int kInsertStringCount = 16;
constexpr int kInsertStringSize = 384;
constexpr int32_t kGlyphTextMaxBytes = 5112;  // longer texts are refused; no more may insertions add to one
constexpr int32_t kDefaultLineMax = 80;
constexpr int32_t kDefaultFigureMax = 38;
constexpr int32_t kFontSizeMax = 50;
constexpr uint32_t kPlatformWin9x = 1;  // the platform ids that pick the FONT_SIZE column
constexpr uint32_t kPlatformOther = 2;

struct GlyphRenderer {
  uint32_t platformId;      // kPlatformOther here; kPlatformWin9x picks the 9x sizes
  uint32_t glyphFormat;     // a GlyphFormat: 1, 4, 5 or 6
  int32_t charWidth;        // average character width of the current font
  int32_t ascent;           // of the current font
  int32_t linePitch;        // extra line space + external leading + height of the current font
  int32_t extraLineSpace;
  uint32_t applying;        // 1 while markup is being applied
  int32_t lineMax;          // a line wraps when its cell count would pass this
  int32_t figureMax;        // kept for the screens; the drawing does not use it
  uint32_t bold;            // every plotted pixel plotted again one to the right
  uint32_t textColor[4];    // r, g, b, and the alpha of the pixel being plotted
  int32_t penX, penY;       // where the next run goes (penY is the baseline while drawing)
  uint32_t noGlyphGap;      // 1: no extra pixel after each glyph advance
  const char* defaultFace;
  char insertText[kInsertStringCount][kInsertStringSize];  // filled by the screens
  const char* insert[kInsertStringCount];                  // the strings INS_STRING draws
  LogFont font;
  int32_t insertDepth;      // how deep INS_STRING calls are nested at the moment
  int32_t insertBudget;     // bytes the insertions of the text being drawn may still add

  GlyphRenderer();
  GlyphRenderer(const GlyphRenderer&) = delete;
  GlyphRenderer& operator=(const GlyphRenderer&) = delete;

  // The font record's defaults: 16 high, 8 wide, weight 400, Shift-JIS, the default face.
  void InitLogFont();
  void SetColor(uint32_t r, uint32_t g, uint32_t b);
  void SetNoGlyphGap(uint32_t flag);
  // Ignored unless 1, 4, 5 or 6.
  void SetGlyphFormat(uint32_t format);
  void SetBold(uint32_t flag);
  // LINE_MAX when lineMax > 4, FIGURE_MAX when figureMax > 1.
  void SetTextLimits(int32_t figureMax, int32_t lineMax);
  void SetLineSpace(int32_t n);
  // At most 31 bytes of the name are kept.
  void SetFace(const char* name);
  // Font height and width of size n (clamped to 0..50) by the size table.
  void SetFontSize(int32_t n);

  // Draws text with (x, y) the top-left of its first line; returns the sum of the glyph advances
  // drawn. A text of more than kGlyphTextMaxBytes bytes is refused with a box (result 0).
  int32_t DrawText(TargaSurface* surface, int32_t x, int32_t y, const char* text);
  // printf-style into a 1024-character buffer, then DrawText. Returns 1.
  int DrawTextF(TargaSurface* surface, int32_t x, int32_t y, const char* format, ...)
      __attribute__((format(printf, 5, 6)));
  // One run of character codes (a byte, or lead << 8 | trail) on the baseline; returns its advance,
  // or 0 when a glyph cannot be had (the run ends there).
  int32_t DrawGlyphLine(GlyphFont* glyphFont, TargaSurface* surface, int32_t x, int32_t baselineY,
                        const uint16_t* codes, int32_t count);
  // A glyph bitmap of the given format with its top-left at (x, y).
  void PutGlyph(TargaSurface* surface, int32_t x, int32_t y, uint32_t w, uint32_t h, uint32_t format,
                const uint8_t* bits);
  // One pixel (y from the top) in the text colour with alpha textColor[3]; outside the surface
  // nothing is drawn.
  void PlotPixel(TargaSurface* surface, int32_t x, int32_t y);

  // Applies the markup whose "@" is at `at` and returns where reading goes on. Glyph advances of
  // inserted strings are added to *advance.
  const char* ApplyMarkup(TargaSurface* surface, const char* at, int32_t* advance);
  // Char width, ascent and line pitch from the font.
  void TakeMetrics(GlyphFont* glyphFont);
};
