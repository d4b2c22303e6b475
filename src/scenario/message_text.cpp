#include "scenario/message_text.h"

#include <cstring>

#include "graphics/gdi/glyph_text.h"
#include "platform/sjis.h"

namespace {

bool IsDoubleByte(const char* p) { return SjisIsLeadByte((unsigned char)p[0]) && p[1] != '\0'; }

// Length of the line break at p (LF, CR LF or the two characters \n), 0 when there is none.
int LineBreakLength(const char* p) {
  if (p[0] == '\n') return 1;
  if (p[0] == '\r' && p[1] == '\n') return 2;
  if (p[0] == '\\' && p[1] == 'n') return 2;
  return 0;
}

// The "}" that closes a ruby group opening at p, searched by whole characters; null when none.
const char* FindRubyClose(const char* p) {
  for (const char* q = p + 1; *q; q += IsDoubleByte(q) ? 2 : 1) {
    if (*q == '}') return q;
  }
  return nullptr;
}

// Draws one character of `length` bytes at the text position and moves the position by `advance`,
// with an optional ruby over it.
void DrawOne(ScriptScene& scene, DibSurface* target, const char* p, int length, int32_t advance,
             const char* ruby) {
  char glyph[3] = {p[0], length == 2 ? p[1] : '\0', '\0'};
  DrawGlyphText(&scene.textStyle, target, scene.textX, scene.textY, glyph);
  if (ruby && *ruby) DrawRubyText(&scene.textStyle, target, scene.textX, scene.textY, ruby);
  scene.textX += advance;
}

}  // namespace

int DrawGlyphStep(ScriptScene& scene, DibSurface* target) {
  const int32_t w = scene.textStyle.font.width, h = scene.textStyle.font.height;
  char ruby[kBacklogTextSize] = {};
  const char* p = scene.messageText;
  int result = 0;
  for (;;) {
    if (*p == '\0' || (p[0] == '\\' && p[1] == '0')) {
      // The text ends here; the pointer stays on the end so that further steps end again.
      scene.textDone = 1;
      result = 1;
      break;
    }
    if (IsDoubleByte(p)) {
      DrawOne(scene, target, p, 2, 2 * w, ruby);
      p += 2;
      break;
    }
    if (int n = LineBreakLength(p)) {
      // A break goes on with the next character in the same step.
      p += n;
      ++scene.lineIndex;
      scene.textX = kMessageTextLeft;
      bool rubyLine = scene.lineIndex < (uint32_t)kRubyLineCount && scene.rubyLines[scene.lineIndex];
      scene.textY += scene.textStyle.lineSpacing + h + (rubyLine ? h / 2 : 4);
      continue;
    }
    if (p[0] == '\t' || (p[0] == '\\' && p[1] == 't')) {
      p += p[0] == '\t' ? 1 : 2;
      scene.textX += 4 * w;
      break;
    }
    if (p[0] == '{') {
      const char* close = FindRubyClose(p);
      if (!close) {
        ++p;
        break;
      }
      // The ruby goes over the character that follows, drawn in the same step.
      size_t n = (size_t)(close - p - 1);
      if (n >= sizeof ruby) n = sizeof ruby - 1;
      std::memcpy(ruby, p + 1, n);
      ruby[n] = '\0';
      p = close + 1;
      continue;
    }
    if (p[0] == '}') {
      ++p;
      break;
    }
    if (p[0] == '\\') {
      if (p[1] == '\\') {
        DrawOne(scene, target, p, 1, w, ruby);
        p += 2;
      } else {
        // An unknown escape is dropped whole; a backslash that ends the text is dropped alone.
        p += p[1] ? 2 : 1;
      }
      break;
    }
    DrawOne(scene, target, p, 1, w, ruby);
    ++p;
    break;
  }
  scene.messageText = p;
  return result;
}

void ScanRubyLines(ScriptScene& scene, const char* text) {
  std::memset(scene.rubyLines, 0, sizeof scene.rubyLines);
  uint32_t line = 0;
  for (const char* p = text; p && *p;) {
    if (IsDoubleByte(p)) {
      p += 2;
    } else if (int n = LineBreakLength(p)) {
      ++line;
      p += n;
    } else if (*p == '{') {
      if (line < (uint32_t)kRubyLineCount) scene.rubyLines[line] = 1;
      ++p;
    } else if (*p == '\\') {
      p += p[1] ? 2 : 1;
    } else {
      ++p;
    }
  }
}

MessageTextState SaveMessageTextState(const ScriptScene& scene) {
  MessageTextState state;
  state.x = scene.textX;
  state.y = scene.textY;
  state.text = scene.messageText;
  state.textDone = scene.textDone;
  state.lineIndex = scene.lineIndex;
  std::memcpy(state.rubyLines, scene.rubyLines, sizeof state.rubyLines);
  return state;
}

void RestoreMessageTextState(ScriptScene& scene, const MessageTextState& state) {
  scene.textX = state.x;
  scene.textY = state.y;
  scene.messageText = state.text;
  scene.textDone = state.textDone;
  scene.lineIndex = state.lineIndex;
  std::memcpy(scene.rubyLines, state.rubyLines, sizeof scene.rubyLines);
}

void DrawMessageTextWhole(ScriptScene& scene, DibSurface* target, const char* text, int32_t x, int32_t y,
                          int32_t fontW, int32_t fontH) {
  MessageTextState saved = SaveMessageTextState(scene);
  scene.textX = x;
  scene.textY = y;
  scene.messageText = text;
  scene.textDone = 0;
  scene.lineIndex = 0;
  ScanRubyLines(scene, text);
  SetTextStyleSize(&scene.textStyle, fontW > 0 ? fontW : scene.defaultFontW,
                   fontH > 0 ? fontH : scene.defaultFontH);
  while (!DrawGlyphStep(scene, target)) {
  }
  SetTextStyleSize(&scene.textStyle, scene.defaultFontW, scene.defaultFontH);
  RestoreMessageTextState(scene, saved);
}
