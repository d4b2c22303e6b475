// Laid-out glyph text: lines, tab stops and ruby groups.
#include <cstring>

#include "base/error_message.h"
#include "graphics/gdi/glyph_text.h"
#include "platform/sjis.h"

namespace {

constexpr int kRubyLines = 4;   // lines whose ruby flag is known
constexpr int kMaxRun = 255;    // double-byte characters drawn in one piece
constexpr int kMaxRuby = 23;    // bytes of one ruby group

bool IsDoubleByte(const char* p) { return SjisIsLeadByte((unsigned char)p[0]) && p[1] != 0; }

// Which of the first lines hold a ruby group: they need room above them.
void ScanRubyLines(const char* text, bool flags[kRubyLines]) {
  for (int i = 0; i < kRubyLines; ++i) flags[i] = false;
  int line = 0;
  for (const char* p = text; *p; ++p) {
    if (IsDoubleByte(p)) {
      ++p;
    } else if (*p == '\n') {
      ++line;
    } else if (*p == '{' && line < kRubyLines) {
      flags[line] = true;
    }
  }
}

// The closing brace of a ruby group that opens at p, or null.
const char* FindRubyEnd(const char* p) {
  for (++p; *p; ++p) {
    if (*p == '}') return p;
    if (IsDoubleByte(p)) ++p;
  }
  return nullptr;
}

}  // namespace

int ControlOut(TextStyle* style, DibSurface* target, int32_t x, int32_t y, const char* text) {
  if (!style || !text) return 1;
  bool rubyLine[kRubyLines];
  ScanRubyLines(text, rubyLine);
  const int32_t w = style->font.width, h = style->font.height;
  const int32_t lineStart = x;
  int32_t penX = x;
  int line = 0;
  char ruby[kMaxRuby + 1] = "";
  char run[2 * kMaxRun + 2];
  const char* p = text;
  while (*p) {
    int32_t runX = penX;
    int runChars = 0, runBytes = 0;
    bool lineEnded = false;
    while (runChars < kMaxRun && IsDoubleByte(p)) {
      run[runBytes++] = p[0];
      run[runBytes++] = p[1];
      p += 2;
      penX += 2 * w;
      ++runChars;
    }
    if (runChars < kMaxRun && *p) {
      char c = *p++;
      if (c == '\t') {
        int32_t cell = 2 * w > 0 ? (penX - lineStart) / (2 * w) : 0;
        penX = lineStart + (cell / 4 * 4 + 4) * 2 * w;
      } else if (c == '\n') {
        penX = lineStart;
        lineEnded = true;
      } else if (c == '{') {
        const char* close = FindRubyEnd(p - 1);
        if (close) {
          size_t n = (size_t)(close - p);
          if (n > kMaxRuby) n = kMaxRuby;
          memcpy(ruby, p, n);
          ruby[n] = 0;
          p = close + 1;
        }
      } else if (c == '}') {
        ErrorMessage("ControlOut", "ERROR : }");
      } else if (c != '\r') {
        run[runBytes++] = c;
        penX += w;
      }
    }
    run[runBytes] = 0;
    if (runBytes) DrawGlyphText(style, target, runX, y, run);
    if (ruby[0]) {
      DrawRubyText(style, target, penX, y, ruby);
      ruby[0] = 0;
    }
    if (lineEnded) {
      ++line;
      y += style->lineSpacing + h;
      if (line < kRubyLines && rubyLine[line]) y += h / 2;
    }
  }
  return 1;
}
