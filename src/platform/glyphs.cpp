// The glyph source on FreeType, with faces found through fontconfig.
#include "platform/glyphs.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/sjis.h"

// One character as GlyphGetOutline gives it: what it returned, its metrics and its bitmap.
struct CachedGlyph {
  int32_t result;
  GlyphMetrics metrics;
  std::vector<uint8_t> bits;
};

struct GlyphFont {
  FT_Face face;  // null once FreeType has been shut down
  FT_Size size;
  FT_Pos emboldenStrength;  // 26.6 pixels; 0 = the face's own weight
  GlyphTextMetrics metrics;
  // The size and weight it was made for, and how many hold it.
  int32_t height, width, weight;
  int users;
  // Characters already rendered, by code and format: a character is asked for twice (its size, then
  // its bitmap) and texts are drawn over and over, while a render runs the face's hinting program.
  std::unordered_map<uint64_t, CachedGlyph> glyphs;
};

namespace {

FT_Library gLibrary = nullptr;

// A face name already looked up, with the file it resolved to (empty: none found); by the name
// asked for, after a letter for its weight (every font made asks, so the lookup must not grow with
// the names seen).
struct ResolvedFace {
  std::string file;
  int index;
  bool fileIsBold;
};
std::unordered_map<std::string, ResolvedFace> gResolved;

// Opened faces, one per file and index, kept for the program's life.
struct OpenFace {
  std::string file;
  int index;
  FT_Face face;
};
std::vector<OpenFace> gOpenFaces;

// Fonts made, one per installed face, size and weight: setting a size up is costly (the face's hinting
// program runs), and text is drawn with a few fonts over and over. Those nobody holds are kept up to
// kKeptFonts, the oldest let go first.
std::vector<GlyphFont*> gFonts;
constexpr size_t kKeptFonts = 32;

void FreeFont(GlyphFont* font) {
  if (font->size) FT_Done_Size(font->size);
  delete font;
}

void TrimFonts() {
  size_t unused = 0;
  for (GlyphFont* f : gFonts) unused += f->users == 0;
  for (size_t i = 0; unused > kKeptFonts && i < gFonts.size();) {
    if (gFonts[i]->users == 0) {
      FreeFont(gFonts[i]);
      gFonts.erase(gFonts.begin() + (ptrdiff_t)i);
      --unused;
    } else {
      ++i;
    }
  }
}

// At exit: the fonts, the open faces, FreeType, and fontconfig's own process-wide state. A font
// still held is only cut loose (it draws nothing more) and freed when its holder lets it go.
void ReleaseAll() {
  for (GlyphFont* f : gFonts) {
    if (f->users == 0) {
      FreeFont(f);
    } else {
      FT_Done_Size(f->size);
      f->face = nullptr;
      f->size = nullptr;
    }
  }
  gFonts.clear();
  for (OpenFace& f : gOpenFaces) FT_Done_Face(f.face);
  gOpenFaces.clear();
  FT_Done_FreeType(gLibrary);
  gLibrary = nullptr;
  FcFini();
}

bool Init() {
  if (gLibrary) return true;
  if (FT_Init_FreeType(&gLibrary) != 0) {
    gLibrary = nullptr;
    fprintf(stderr, "glyphs: FreeType could not be started\n");
    return false;
  }
  atexit(ReleaseAll);
  return true;
}

bool CoversJapanese(FcPattern* p) {
  FcCharSet* cs = nullptr;
  if (FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) != FcResultMatch || !cs) return false;
  // Hiragana a, katakana a, the kanji for "kan", the full-width space.
  return FcCharSetHasChar(cs, 0x3042) && FcCharSetHasChar(cs, 0x30A2) && FcCharSetHasChar(cs, 0x6F22) &&
         FcCharSetHasChar(cs, 0x3000);
}

bool FixedPitch(FcPattern* p) {
  int spacing = FC_PROPORTIONAL;
  if (FcPatternGetInteger(p, FC_SPACING, 0, &spacing) != FcResultMatch) return false;
  return spacing >= FC_DUAL;
}

// Finds the installed face that stands in for a face name: the best fontconfig match that is
// fixed-pitch and covers Japanese.
const ResolvedFace& Resolve(const char* sjisName, bool wantBold) {
  std::string key = std::string(1, wantBold ? 'b' : 'r') + sjisName;
  if (auto found = gResolved.find(key); found != gResolved.end()) return found->second;
  ResolvedFace r{"", 0, false};
  std::string utf8Name = SjisToUtf8(sjisName);
  FcPattern* pattern = FcPatternCreate();
  if (!utf8Name.empty()) FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)utf8Name.c_str());
  FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)"monospace");
  FcPatternAddString(pattern, FC_LANG, (const FcChar8*)"ja");
  FcPatternAddInteger(pattern, FC_SPACING, FC_DUAL);
  FcPatternAddInteger(pattern, FC_WEIGHT, wantBold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  std::string family;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* p = set->fonts[i];
    FcChar8* file = nullptr;
    if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
    if (!CoversJapanese(p) || !FixedPitch(p)) continue;
    r.file = (const char*)file;
    FcPatternGetInteger(p, FC_INDEX, 0, &r.index);
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
    r.fileIsBold = weight >= FC_WEIGHT_DEMIBOLD;
    FcChar8* fam = nullptr;
    if (FcPatternGetString(p, FC_FAMILY, 0, &fam) == FcResultMatch && fam) family = (const char*)fam;
    break;
  }
  if (set) FcFontSetDestroy(set);
  FcPatternDestroy(pattern);
  if (r.file.empty())
    fprintf(stderr,
            "glyphs: no fixed-pitch Japanese font found for \"%s\"%s; text will not be drawn "
            "(install fonts-ipafont-gothic)\n",
            utf8Name.c_str(), wantBold ? " (bold)" : "");
  else
    fprintf(stderr, "glyphs: \"%s\"%s -> %s (%s)%s\n", utf8Name.c_str(), wantBold ? " bold" : "",
            r.file.c_str(), family.c_str(), wantBold && !r.fileIsBold ? ", emboldened" : "");
  return gResolved.emplace(std::move(key), std::move(r)).first->second;
}

FT_Face OpenFile(const std::string& file, int index) {
  for (const OpenFace& f : gOpenFaces)
    if (f.file == file && f.index == index) return f.face;
  FT_Face face = nullptr;
  if (FT_New_Face(gLibrary, file.c_str(), index, &face) != 0) {
    fprintf(stderr, "glyphs: cannot open %s\n", file.c_str());
    return nullptr;
  }
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  gOpenFaces.push_back({file, index, face});
  return face;
}

// Shift-JIS code to Unicode through the program's one conversion, remembered per code.
uint32_t CodeToUnicode(uint32_t code) {
  static std::vector<uint32_t> cache(65536, 0xFFFFFFFFu);
  code &= 0xFFFF;
  if (cache[code] != 0xFFFFFFFFu) return cache[code];
  char bytes[2];
  size_t n = 0;
  if (code > 0xFF) bytes[n++] = (char)(code >> 8);
  bytes[n++] = (char)code;
  std::string u = SjisToUtf8(std::string_view(bytes, n));
  const unsigned char* p = (const unsigned char*)u.data();
  uint32_t cp = 0xFFFD;
  if (u.size() >= 1 && p[0] < 0x80) cp = p[0];
  else if (u.size() >= 2 && (p[0] & 0xE0) == 0xC0) cp = ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
  else if (u.size() >= 3 && (p[0] & 0xF0) == 0xE0)
    cp = ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
  else if (u.size() >= 4 && (p[0] & 0xF8) == 0xF0)
    cp = ((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
  // A lone byte of two-byte character, or a pair with no Unicode form, has no glyph of its own.
  if (u.size() > 4 || (code > 0xFF && u.size() < 2)) cp = 0xFFFD;
  cache[code] = cp;
  return cp;
}

int32_t Round(double v) { return (int32_t)std::floor(v + 0.5); }

}  // namespace

GlyphFont* GlyphFontCreate(const LogFont* request) {
  if (!request || !Init()) return nullptr;
  char name[33];
  memcpy(name, request->faceName, 32);
  name[32] = 0;
  bool wantBold = request->weight >= 600;
  const ResolvedFace& resolved = Resolve(name, wantBold);
  if (resolved.file.empty()) return nullptr;
  FT_Face face = OpenFile(resolved.file, resolved.index);
  if (!face || !face->units_per_EM) return nullptr;
  // A font is made once for an installed face, size and weight: names that stand for the same face
  // share it and the characters it rendered.
  for (GlyphFont* f : gFonts) {
    if (f->face == face && f->height == request->height && f->width == request->width &&
        f->weight == request->weight) {
      ++f->users;
      return f;
    }
  }

  // Vertical metrics in the Windows manner: a positive height is the cell (win ascent + descent).
  double upem = face->units_per_EM;
  double winAscent = face->ascender, winDescent = -face->descender;
  TT_OS2* os2 = (TT_OS2*)FT_Get_Sfnt_Table(face, FT_SFNT_OS2);
  if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    winAscent = os2->usWinAscent;
    winDescent = os2->usWinDescent;
  }
  double cellUnits = winAscent + winDescent;
  if (cellUnits <= 0) cellUnits = upem;
  GlyphTextMetrics m{};
  double emPx;
  if (request->height > 0) {
    emPx = request->height * upem / cellUnits;
    m.height = request->height;
    m.ascent = Round(winAscent * request->height / cellUnits);
  } else {
    emPx = request->height < 0 ? -request->height : 16.0;
    m.ascent = Round(winAscent * emPx / upem);
    m.height = m.ascent + Round(winDescent * emPx / upem);
  }
  m.descent = m.height - m.ascent;
  m.internalLeading = m.height - Round(emPx);
  if (m.internalLeading < 0) m.internalLeading = 0;
  TT_HoriHeader* hhea = (TT_HoriHeader*)FT_Get_Sfnt_Table(face, FT_SFNT_HHEA);
  if (hhea) {
    double gap = hhea->Line_Gap - (cellUnits - (hhea->Ascender - hhea->Descender));
    m.externalLeading = gap > 0 ? Round(gap * emPx / upem) : 0;
  }

  // Horizontal: the average width is that of a half-width character (the space of a fixed-pitch
  // face); a requested width stretches the glyphs to it.
  double naturalAverage = upem / 2;
  FT_UInt space = FT_Get_Char_Index(face, ' ');
  if (space && FT_Load_Glyph(face, space, FT_LOAD_NO_SCALE) == 0 && face->glyph->advance.x > 0)
    naturalAverage = face->glyph->advance.x;
  double emPxX = emPx;
  if (request->width > 0) emPxX = request->width * upem / naturalAverage;
  m.aveCharWidth = request->width > 0 ? request->width : Round(naturalAverage * emPx / upem);
  double maxAdvance = hhea ? hhea->advance_Width_Max : upem;
  m.maxCharWidth = Round(maxAdvance * emPxX / upem);
  if (m.maxCharWidth < 2 * m.aveCharWidth) m.maxCharWidth = 2 * m.aveCharWidth;

  FT_Size size = nullptr;
  if (FT_New_Size(face, &size) != 0) return nullptr;
  FT_Activate_Size(size);
  if (FT_Set_Char_Size(face, (FT_F26Dot6)std::lround(emPxX * 64), (FT_F26Dot6)std::lround(emPx * 64), 72,
                       72) != 0) {
    FT_Done_Size(size);
    return nullptr;
  }
  GlyphFont* font = new GlyphFont{face, size, 0, m, request->height, request->width, request->weight, 1};
  if (wantBold && !resolved.fileIsBold)
    font->emboldenStrength = (FT_Pos)std::lround(emPx * 64 / (request->weight >= 800 ? 16 : 24));
  gFonts.push_back(font);
  TrimFonts();
  return font;
}

void GlyphFontDelete(GlyphFont* font) {
  if (!font || font->users <= 0) return;
  --font->users;
  if (!font->face) {  // cut loose at exit
    if (font->users == 0) delete font;
    return;
  }
  TrimFonts();
}

void GlyphFontGetMetrics(const GlyphFont* font, GlyphTextMetrics* out) {
  if (font && out) *out = font->metrics;
}

namespace {

// Renders one character for the cache: the result GlyphGetOutline gives, with metrics and bitmap.
CachedGlyph RenderGlyph(GlyphFont* font, uint32_t code, uint32_t format) {
  CachedGlyph g{kGlyphError, {}, {}};
  FT_Face face = font->face;
  FT_Activate_Size(font->size);
  FT_UInt index = FT_Get_Char_Index(face, CodeToUnicode(code));
  bool mono = format == kGlyphBitmap;
  // The outline is grid-fitted across and down, as the Windows rasteriser does before it shades the
  // grey levels: stems fall on whole pixels, which keeps the small sizes of the battle windows and
  // the figures readable (a fit in height only leaves every upright stroke a blur).
  FT_Int32 flags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO;
  if (FT_Load_Glyph(face, index, flags) != 0) return g;
  FT_GlyphSlot slot = face->glyph;
  FT_Pos advance = slot->advance.x;
  if (font->emboldenStrength && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Outline_EmboldenXY(&slot->outline, font->emboldenStrength, font->emboldenStrength / 2);
    advance += font->emboldenStrength;
  }
  if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return g;
  const FT_Bitmap& bm = slot->bitmap;
  GlyphMetrics* metrics = &g.metrics;
  metrics->cellIncX = (int16_t)((advance + 32) >> 6);
  metrics->cellIncY = 0;
  if (bm.width == 0 || bm.rows == 0) {
    metrics->blackBoxX = metrics->blackBoxY = 1;
    metrics->originX = metrics->originY = 0;
    g.result = 0;
    return g;
  }
  metrics->blackBoxX = bm.width;
  metrics->blackBoxY = bm.rows;
  metrics->originX = slot->bitmap_left;
  metrics->originY = slot->bitmap_top;
  uint32_t rowBytes = mono ? (bm.width + 7) / 8 : bm.width;
  uint32_t pitch = (rowBytes + 3) & ~3u;
  g.bits.assign((size_t)pitch * bm.rows, 0);
  uint32_t levels = format == kGlyphGray8 ? 64 : format == kGlyphGray4 ? 16 : 4;
  for (uint32_t y = 0; y < bm.rows; ++y) {
    const uint8_t* src = bm.buffer + (bm.pitch >= 0 ? (int64_t)y * bm.pitch : (int64_t)(bm.rows - 1 - y) * -bm.pitch);
    uint8_t* dst = g.bits.data() + y * pitch;
    if (mono) {
      memcpy(dst, src, rowBytes);
    } else {
      for (uint32_t x = 0; x < bm.width; ++x) dst[x] = (uint8_t)((src[x] * levels + 127) / 255);
    }
  }
  g.result = (int32_t)g.bits.size();
  return g;
}

// Characters kept a font; past it the font starts its cache afresh (a text of arbitrary codes must
// not grow it without end).
constexpr size_t kCachedGlyphs = 4096;

}  // namespace

int32_t GlyphGetOutline(GlyphFont* font, uint32_t code, uint32_t format, GlyphMetrics* metrics,
                        uint32_t bufferSize, void* buffer) {
  if (!font || !font->face || !metrics) return kGlyphError;
  if (format != kGlyphBitmap && format != kGlyphGray2 && format != kGlyphGray4 && format != kGlyphGray8)
    return kGlyphError;
  const uint64_t key = (uint64_t)code << 8 | format;
  auto found = font->glyphs.find(key);
  if (found == font->glyphs.end()) {
    if (font->glyphs.size() >= kCachedGlyphs) font->glyphs.clear();
    found = font->glyphs.emplace(key, RenderGlyph(font, code, format)).first;
  }
  const CachedGlyph& g = found->second;
  if (g.result == kGlyphError) return kGlyphError;
  *metrics = g.metrics;
  if (g.result == 0 || !buffer) return g.result;
  if (bufferSize < (uint32_t)g.result) return kGlyphError;
  memcpy(buffer, g.bits.data(), g.bits.size());
  return g.result;
}
