// The "@" markup of the glyph renderer: key lookup, bracketed arguments and the effect of each key.
#include <cstdlib>
#include <cstring>

#include "graphics/gdi/glyph_renderer.h"
#include "platform/message_box.h"

namespace {

constexpr int kKeyMax = 16;
constexpr int kNumberMax = 6;
constexpr int kFaceMax = 30;
constexpr int32_t kMarkupLineMax = 80;
constexpr int32_t kMarkupFigureMax = 40;
// Insert strings may insert others; a string that inserts itself must not recurse without end, and
// strings that each insert several others must not grow the text without bound (the renderer's
// insert budget: all insertions of one text together add at most kGlyphTextMaxBytes).
constexpr int32_t kInsertNestMax = 8;

void Warn(const char* text) { ShowMessageBox(text, "Error !!", kMbIconExclamation); }

// A bracketed argument at p of at most `max` characters into out (max + 1 bytes). A missing "["
// is warned about and the character there taken as if it were one; more than `max` characters
// before the "]" (or the text ending first) is warned about, the characters read so far are kept
// and *complete is 0. Returns where reading goes on; never past the text's end.
const char* ReadArgument(const char* p, int max, char* out, int* complete) {
  if (*p == '[') {
    ++p;
  } else {
    Warn("[　が有りません。");
    if (*p) ++p;
  }
  int n = 0;
  while (n < max && p[n] && p[n] != ']') {
    out[n] = p[n];
    ++n;
  }
  out[n] = 0;
  if (p[n] == ']') {
    *complete = 1;
    return p + n + 1;
  }
  Warn("]　が見あたりません。");
  *complete = 0;
  return p + n;
}

const char* ReadNumber(const char* p, int32_t* value) {
  char digits[kNumberMax + 1];
  int complete;
  p = ReadArgument(p, kNumberMax, digits, &complete);
  *value = atoi(digits);
  return p;
}

typedef const char* (*MarkupHandler)(GlyphRenderer* r, TargaSurface* surface, const char* p, int32_t* advance);

const char* MojiColor(GlyphRenderer* r, TargaSurface*, const char* p, int32_t*) {
  int32_t red, green, blue;
  p = ReadNumber(p, &red);
  p = ReadNumber(p, &green);
  p = ReadNumber(p, &blue);
  r->SetColor((uint32_t)red & 0xFF, (uint32_t)green & 0xFF, (uint32_t)blue & 0xFF);
  return p;
}

const char* SetFaceKey(GlyphRenderer* r, TargaSurface*, const char* p, int32_t*) {
  char name[kFaceMax + 1];
  int complete;
  p = ReadArgument(p, kFaceMax, name, &complete);
  if (complete)
    r->SetFace(name);
  else
    Warn("フォント設定で失敗した");
  return p;
}

const char* LineMaxKey(GlyphRenderer* r, TargaSurface*, const char* p, int32_t*) {
  int32_t n;
  p = ReadNumber(p, &n);
  if (n <= kMarkupLineMax) r->lineMax = n;
  return p;
}

const char* FigureMaxKey(GlyphRenderer* r, TargaSurface*, const char* p, int32_t*) {
  int32_t n;
  p = ReadNumber(p, &n);
  if (n <= kMarkupFigureMax) r->figureMax = n;
  return p;
}

const char* BoldKey(GlyphRenderer* r, TargaSurface*, const char* p, int32_t*) {
  int32_t n;
  p = ReadNumber(p, &n);
  r->SetBold(n != 0);
  return p;
}

const char* FontSizeKey(GlyphRenderer* r, TargaSurface*, const char* p, int32_t*) {
  int32_t n;
  p = ReadNumber(p, &n);
  r->SetFontSize(n);
  return p;
}

const char* LineSpaceKey(GlyphRenderer* r, TargaSurface*, const char* p, int32_t*) {
  int32_t n;
  p = ReadNumber(p, &n);
  r->linePitch += n - r->extraLineSpace;
  r->SetLineSpace(n);
  return p;
}

const char* InsertKey(GlyphRenderer* r, TargaSurface* surface, const char* p, int32_t* advance) {
  int32_t i;
  p = ReadNumber(p, &i);
  const char* fault = nullptr;
  const char* text = i >= 0 && i < kInsertStringCount ? r->insert[i] : nullptr;
  if (i < 0 || i >= kInsertStringCount)
    fault = "挿入番号が範囲を越えている";
  else if (!text || !*text)
    fault = "挿入文字が入っていない";
  else if (strlen(text) > (size_t)kInsertStringSize)
    fault = "挿入文字数が範囲を越えている";
  if (fault) Warn(fault);
  if (fault || r->insertDepth >= kInsertNestMax || (int32_t)strlen(text) > r->insertBudget) {
    Warn("文字列挿入ミス");
    return p;
  }
  r->insertBudget -= (int32_t)strlen(text);
  ++r->insertDepth;
  *advance += r->DrawText(surface, r->penX, r->penY - r->ascent, text);
  --r->insertDepth;
  return p;
}

struct MarkupKey {
  const char* key;
  MarkupHandler handler;
};
const MarkupKey kMarkupKeys[] = {
    {"MOJI_COLOR", MojiColor},     {"SET_FACE", SetFaceKey}, {"LINE_MAX", LineMaxKey},
    {"FIGURE_MAX", FigureMaxKey},  {"BOLD", BoldKey},        {"FONT_SIZE", FontSizeKey},
    {"CR", LineSpaceKey},          {"INS_STRING", InsertKey},
};

}  // namespace

const char* GlyphRenderer::ApplyMarkup(TargaSurface* surface, const char* at, int32_t* advance) {
  const uint32_t wasApplying = applying;
  applying = 1;
  const char* key = at + 1;
  int n = 0;
  while (n < kKeyMax && key[n] && key[n] != '[') ++n;
  if (key[n] != '[') Warn("括弧が見あたらない。");
  const char* p = key + n;
  MarkupHandler handler = nullptr;
  for (const MarkupKey& k : kMarkupKeys)
    if ((int)strlen(k.key) == n && memcmp(k.key, key, (size_t)n) == 0) handler = k.handler;
  if (handler)
    p = handler(this, surface, p, advance);
  else
    Warn("制御コードがありません");
  applying = wasApplying;
  return p;
}
