// qk-image: draws an image from a short text description and writes it as a TGA or BMP file with
// the game's own surface code.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "font_sheet.h"
#include "graphics/gdi/dib_surface.h"
#include "graphics/gdi/glyph_text.h"
#include "graphics/gdi/text_style.h"
#include "platform/sjis.h"
#include "graphics/gdi/glyph_text.h"
#include "graphics/gdi/text_style.h"
#include "platform/sjis.h"
#include "tool_files.h"

namespace {

const char kTool[] = "qk-image";

int Usage(FILE* to) {
  std::fprintf(to,
               "usage: qk-image DESCRIPTION OUT.tga|OUT.bmp\n"
               "       qk-image --font-sheet SLOT OUT.tga   the bitmap font sheet of slot 0..3\n"
               "The description is a text file of commands, one a line ('#' starts a comment):\n"
               "  image W H BPP               first: a W x H surface of 8, 16, 24 or 32 bits, all zero\n"
               "  fill X0 Y0 X1 Y1 COLOUR     a rectangle, corners included\n"
               "  line X0 Y0 X1 Y1 COLOUR     a line, both ends drawn\n"
               "  repeat N DX DY COMMAND...   the command N times, moved by DX, DY each time\n"
               "  label CX CY SIZE COLOUR TEXT  the text (UTF-8) in the game's face, SIZE pixels high,\n"
               "                              centred on CX, CY\n"
               "  text X Y HEIGHT RRGGBB WORDS...  a line of text (UTF-8) with the game's glyphs, its\n"
               "                              top-left at X, Y, HEIGHT pixels high\n"
               "Coordinates count from the top-left corner. COLOUR is the pixel's raw value in hex:\n"
               "RRGGBB at 24 bits, AARRGGBB at 32 bits, a palette index at 8 bits.\n");
  return to == stderr ? 2 : 0;
}

struct Command {
  std::string name;
  std::vector<std::string> words;  // the arguments, the repeated command's words included
};

bool Number(const std::string& word, long& out, int base = 10) {
  char* end = nullptr;
  out = std::strtol(word.c_str(), &end, base);
  return !word.empty() && *end == 0;
}

// A label or a text: the words after the colour, drawn with the game's glyph renderer without a
// shadow, centred on (X, Y) for a label, from its top-left corner (X, Y) for a text.
std::string DrawWords(DibSurface& image, const std::vector<std::string>& words, size_t at, long dx, long dy,
                      bool centred) {
  long v[3], colour;
  if (words.size() < at + 6) return centred ? "label CX CY SIZE COLOUR TEXT" : "text X Y HEIGHT RRGGBB WORDS...";
  for (int i = 0; i < 3; ++i)
    if (!Number(words[at + 1 + i], v[i])) return "'" + words[at + 1 + i] + "' is no number";
  if (!Number(words[at + 4], colour, 16)) return "'" + words[at + 4] + "' is no hex colour";
  if (v[2] < 6 || v[2] > 200) return "a text is 6 to 200 pixels high";
  std::string text = words[at + 5];
  for (size_t i = at + 6; i < words.size(); ++i) text += " " + words[i];
  std::string sjis;
  if (!Utf8ToSjis(text, sjis)) return "'" + text + "' has characters without a Shift-JIS form";
  TextStyle style;
  TextStyleInit(&style);
  SetTextStyleHeight(&style, (int32_t)v[2]);
  style.shadowOn = 0;
  // RRGGBB to the colour reference's red-first order.
  style.colour = (uint32_t)((colour >> 16 & 0xFF) | (colour & 0xFF00) | (colour & 0xFF) << 16);
  int32_t x = (int32_t)(v[0] + dx), y = (int32_t)(v[1] + dy);
  if (centred) {
    GlyphSize size = {};
    if (!MeasureGlyphText(&style.font, sjis.c_str(), &size)) return "no glyphs for '" + text + "'";
    x -= size.cx / 2;
    y -= size.cy / 2;
  }
  if (!DrawGlyphText(&style, &image, x, y, sjis.c_str())) return "cannot draw '" + text + "'";
  return "";
}

// Draws one command at offset (dx, dy); an error text when it is malformed.
std::string Draw(DibSurface& image, const std::vector<std::string>& words, size_t at, long dx, long dy) {
  if (at >= words.size()) return "a command is missing";
  const std::string& name = words[at];
  if (name == "repeat") {
    long n, stepX, stepY;
    if (words.size() < at + 5 || !Number(words[at + 1], n) || !Number(words[at + 2], stepX) ||
        !Number(words[at + 3], stepY) || n < 0)
      return "repeat N DX DY COMMAND...";
    for (long i = 0; i < n; ++i) {
      std::string error = Draw(image, words, at + 4, dx + i * stepX, dy + i * stepY);
      if (!error.empty()) return error;
    }
    return "";
  }
  if (name == "text") return DrawWords(image, words, at, dx, dy, false);
  if (name == "label") return DrawWords(image, words, at, dx, dy, true);
  if (name != "fill" && name != "line") return "unknown command '" + name + "'";
  long v[4], colour;
  if (words.size() != at + 6) return name + " X0 Y0 X1 Y1 COLOUR";
  for (int i = 0; i < 4; ++i)
    if (!Number(words[at + 1 + i], v[i])) return "'" + words[at + 1 + i] + "' is no number";
  if (!Number(words[at + 5], colour, 16)) return "'" + words[at + 5] + "' is no hex colour";
  int32_t x0 = (int32_t)(v[0] + dx), y0 = (int32_t)(v[1] + dy), x1 = (int32_t)(v[2] + dx), y1 = (int32_t)(v[3] + dy);
  if (name == "fill") image.FillDibRect(x0, y0, x1, y1, (uint32_t)colour);
  else image.DrawDibLine(x0, y0, x1, y1, (uint32_t)colour);
  return "";
}

int Make(const std::string& in, const std::string& out) {
  // The game names some of its pictures in capitals ("TEXTURE_01_F.BMP").
  std::string extension = out.size() > 4 ? out.substr(out.size() - 4) : "";
  for (char& c : extension) c = (char)std::tolower((unsigned char)c);
  bool asTga = extension == ".tga";
  bool asBmp = extension == ".bmp";
  if (!asTga && !asBmp) return ToolFail(kTool, out + ": the name must end in .tga or .bmp");
  std::string text;
  if (!ReadToolFile(in, text)) return ToolFail(kTool, "cannot read " + in);
  DibSurface image;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    line = line.substr(0, line.find('#'));
    std::istringstream s(line);
    std::vector<std::string> words;
    for (std::string w; s >> w;) words.push_back(w);
    if (words.empty()) continue;
    std::string where = in + ":" + std::to_string(number) + ": ";
    if (words[0] == "image") {
      long w, h, bpp;
      if (words.size() != 4 || !Number(words[1], w) || !Number(words[2], h) || !Number(words[3], bpp) ||
          !image.CreateDibSurface((int32_t)w, (int32_t)h, (uint32_t)bpp))
        return ToolFail(kTool, where + "image W H BPP: a size of 1 to 16384 and 8, 16, 24 or 32 bits");
      continue;
    }
    if (image.IsEmpty()) return ToolFail(kTool, where + "the first command must be 'image'");
    std::string error = Draw(image, words, 0, 0, 0);
    if (!error.empty()) return ToolFail(kTool, where + error);
  }
  if (image.IsEmpty()) return ToolFail(kTool, in + ": no image");
  void* block = nullptr;
  uint32_t size = 0;
  if (!image.SaveDibSurface(&block, &size, asTga)) return ToolFail(kTool, "cannot encode " + out);
  bool written = WriteToolFile(out, std::string((const char*)block, size));
  std::free(block);
  return written ? 0 : ToolFail(kTool, "cannot write " + out);
}

}  // namespace

int main(int argc, char** argv) {
  ToolInit();
  if (argc == 2 && std::string(argv[1]) == "--help") return Usage(stdout);
  if (argc == 4 && std::string(argv[1]) == "--font-sheet") return MakeFontSheet(std::atoi(argv[2]), argv[3]);
  if (argc != 3) return Usage(stderr);
  return Make(argv[1], argv[2]);
}
