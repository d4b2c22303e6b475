// Glyph bitmaps and metrics for the text code: a font is asked for by a Windows-style font record
// (face name in Shift-JIS, cell height, average width, weight), and each character, given as its
// Shift-JIS code, comes back as a coverage bitmap with the metrics the text layout needs.
//
// Faces are looked up by name with fontconfig, preferring fixed-pitch faces that cover Japanese (the
// program's faces are fixed-pitch Gothics); the first lookup of each name says on stderr which font
// file it took, or that none was found. A bold or heavier weight asked of a face that has no bold
// style is emboldened. Not thread-safe: the text is drawn on one thread.
#pragma once
#include <cstdint>

// The font request, field for field as the program keeps it.
struct LogFont {
  int32_t height;       // > 0 cell height (ascent + descent), < 0 character height, 0 default
  int32_t width;        // average character width; 0 keeps the face's proportions
  int32_t escapement;   // not used: text runs left to right
  int32_t orientation;  // not used
  int32_t weight;       // 400 normal, 700 bold
  uint8_t italic, underline, strikeOut, charSet;
  uint8_t outPrecision, clipPrecision, quality, pitchAndFamily;
  char faceName[32];    // Shift-JIS, NUL-terminated
};

struct GlyphTextMetrics {
  int32_t height;  // ascent + descent
  int32_t ascent;
  int32_t descent;
  int32_t internalLeading;
  int32_t externalLeading;
  int32_t aveCharWidth;
  int32_t maxCharWidth;
};

struct GlyphMetrics {
  uint32_t blackBoxX, blackBoxY;  // size of the bitmap's inked box
  int32_t originX;                // left of the box relative to the pen
  int32_t originY;                // top of the box above the baseline
  int16_t cellIncX, cellIncY;     // pen advance
};

// Bitmap formats: one bit a pixel (most significant bit leftmost), or one byte a pixel with 5, 17 or
// 65 coverage levels (0..4, 0..16, 0..64). Rows are top-down, each padded to 4 bytes.
enum GlyphFormat : uint32_t {
  kGlyphBitmap = 1,
  kGlyphGray2 = 4,
  kGlyphGray4 = 5,
  kGlyphGray8 = 6,
};

constexpr int32_t kGlyphError = -1;

struct GlyphFont;

// A font for the request; null when no usable face is installed. A font is made once per face
// name, size and weight: asking again for the same gives the same font, and GlyphFontDelete lets
// go of it (a few fonts nobody holds are kept for the next request).
GlyphFont* GlyphFontCreate(const LogFont* request);
void GlyphFontDelete(GlyphFont* font);
void GlyphFontGetMetrics(const GlyphFont* font, GlyphTextMetrics* out);

// One character (a single byte, or lead << 8 | trail). Returns the bitmap's size in bytes (0 for a
// blank, which still has its advance in *metrics) or kGlyphError. With a null buffer only the size
// and metrics are given; otherwise bufferSize must hold the bitmap.
int32_t GlyphGetOutline(GlyphFont* font, uint32_t code, uint32_t format, GlyphMetrics* metrics,
                        uint32_t bufferSize, void* buffer);
