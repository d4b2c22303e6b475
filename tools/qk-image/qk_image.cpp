// qk-image: draws an image from a short text description and writes it as a TGA or BMP file with
// the game's own surface code.
#include <algorithm>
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
#include "tool_files.h"

namespace {

const char kTool[] = "qk-image";

int Usage(FILE* to) {
  std::fprintf(to,
               "usage: qk-image DESCRIPTION OUT.tga|OUT.bmp\n"
               "       qk-image --font-sheet SLOT OUT.tga   the bitmap font sheet of slot 0..3\n"
               "       qk-image --check DESCRIPTION...      lists each text lower than 12 pixels or running\n"
               "                              out of its box (the last fill under its middle at least as\n"
               "                              high as the text, else the picture); 1 when there is one\n"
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

// The least height of a text that reads on the 800x600 screen.
constexpr int32_t kLeastTextHeight = 12;

struct Rect {
  int32_t x0, y0, x1, y1;  // corners included
};

bool Holds(const Rect& outer, const Rect& inner) {
  return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

// What a description drew, for the check of its texts: the rectangles filled and each text's place.
struct Placed {
  Rect at;
  int32_t height;
  std::string text;
  int line;
  size_t fillsBefore;  // the fills drawn before it
};
struct Drawn {
  int line = 0;  // of the command being drawn
  std::vector<Rect> fills;
  std::vector<Placed> texts;
};

bool Number(const std::string& word, long& out, int base = 10) {
  char* end = nullptr;
  out = std::strtol(word.c_str(), &end, base);
  return !word.empty() && *end == 0;
}

// A label or a text: the words after the colour, drawn with the game's glyph renderer without a
// shadow, centred on (X, Y) for a label, from its top-left corner (X, Y) for a text.
std::string DrawWords(DibSurface& image, const std::vector<std::string>& words, size_t at, long dx, long dy,
                      bool centred, Drawn& drawn) {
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
  GlyphSize size = {};
  if (!MeasureGlyphText(&style.font, sjis.c_str(), &size)) return "no glyphs for '" + text + "'";
  if (centred) {
    x -= size.cx / 2;
    y -= size.cy / 2;
  }
  if (!DrawGlyphText(&style, &image, x, y, sjis.c_str())) return "cannot draw '" + text + "'";
  drawn.texts.push_back({{x, y, x + size.cx - 1, y + size.cy - 1}, (int32_t)v[2], text, drawn.line,
                         drawn.fills.size()});
  return "";
}

// Draws one command at offset (dx, dy); an error text when it is malformed.
std::string Draw(DibSurface& image, const std::vector<std::string>& words, size_t at, long dx, long dy,
                 Drawn& drawn) {
  if (at >= words.size()) return "a command is missing";
  const std::string& name = words[at];
  if (name == "repeat") {
    long n, stepX, stepY;
    if (words.size() < at + 5 || !Number(words[at + 1], n) || !Number(words[at + 2], stepX) ||
        !Number(words[at + 3], stepY) || n < 0)
      return "repeat N DX DY COMMAND...";
    for (long i = 0; i < n; ++i) {
      std::string error = Draw(image, words, at + 4, dx + i * stepX, dy + i * stepY, drawn);
      if (!error.empty()) return error;
    }
    return "";
  }
  if (name == "text") return DrawWords(image, words, at, dx, dy, false, drawn);
  if (name == "label") return DrawWords(image, words, at, dx, dy, true, drawn);
  if (name != "fill" && name != "line") return "unknown command '" + name + "'";
  long v[4], colour;
  if (words.size() != at + 6) return name + " X0 Y0 X1 Y1 COLOUR";
  for (int i = 0; i < 4; ++i)
    if (!Number(words[at + 1 + i], v[i])) return "'" + words[at + 1 + i] + "' is no number";
  if (!Number(words[at + 5], colour, 16)) return "'" + words[at + 5] + "' is no hex colour";
  int32_t x0 = (int32_t)(v[0] + dx), y0 = (int32_t)(v[1] + dy), x1 = (int32_t)(v[2] + dx), y1 = (int32_t)(v[3] + dy);
  if (name == "fill") {
    image.FillDibRect(x0, y0, x1, y1, (uint32_t)colour);
    drawn.fills.push_back({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
  }
  else image.DrawDibLine(x0, y0, x1, y1, (uint32_t)colour);
  return "";
}

// Draws the description in into image; an error text when it cannot.
std::string Describe(const std::string& in, DibSurface& image, Drawn& drawn) {
  std::string text;
  if (!ReadToolFile(in, text)) return "cannot read " + in;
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
        return where + "image W H BPP: a size of 1 to 16384 and 8, 16, 24 or 32 bits";
      continue;
    }
    if (image.IsEmpty()) return where + "the first command must be 'image'";
    drawn.line = number;
    std::string error = Draw(image, words, 0, 0, 0, drawn);
    if (!error.empty()) return where + error;
  }
  if (image.IsEmpty()) return in + ": no image";
  return "";
}

int Make(const std::string& in, const std::string& out) {
  // The game names some of its pictures in capitals ("TEXTURE_01_F.BMP").
  std::string extension = out.size() > 4 ? out.substr(out.size() - 4) : "";
  for (char& c : extension) c = (char)std::tolower((unsigned char)c);
  bool asTga = extension == ".tga";
  bool asBmp = extension == ".bmp";
  if (!asTga && !asBmp) return ToolFail(kTool, out + ": the name must end in .tga or .bmp");
  DibSurface image;
  Drawn drawn;
  std::string error = Describe(in, image, drawn);
  if (!error.empty()) return ToolFail(kTool, error);
  void* block = nullptr;
  uint32_t size = 0;
  if (!image.SaveDibSurface(&block, &size, asTga)) return ToolFail(kTool, "cannot encode " + out);
  bool written = WriteToolFile(out, std::string((const char*)block, size));
  std::free(block);
  return written ? 0 : ToolFail(kTool, "cannot write " + out);
}

// The texts of the description that are too low to read or stand out of their box, a line each.
std::string CheckTexts(const std::string& in, const DibSurface& image, const Drawn& drawn) {
  std::string found;
  const Rect picture = {0, 0, image.width - 1, image.height - 1};
  for (const Placed& t : drawn.texts) {
    const std::string where = in + ":" + std::to_string(t.line) + ": '" + t.text + "' ";
    if (t.height < kLeastTextHeight)
      found += where + "is " + std::to_string(t.height) + " pixels high, below " + std::to_string(kLeastTextHeight) + "\n";
    // Its box: the last fill drawn before it under its middle that is as high as the text (lower
    // ones are rims and stripes), else the whole picture.
    const int32_t mx = (t.at.x0 + t.at.x1) / 2, my = (t.at.y0 + t.at.y1) / 2;
    Rect box = picture;
    for (size_t i = 0; i < t.fillsBefore; ++i) {
      const Rect& f = drawn.fills[i];
      if (mx >= f.x0 && mx <= f.x1 && my >= f.y0 && my <= f.y1 && f.y1 - f.y0 + 1 >= t.height) box = f;
    }
    if (!Holds(box, t.at))
      found += where + "at " + std::to_string(t.at.x0) + "," + std::to_string(t.at.y0) + "-" + std::to_string(t.at.x1) +
               "," + std::to_string(t.at.y1) + " runs out of its box " + std::to_string(box.x0) + "," +
               std::to_string(box.y0) + "-" + std::to_string(box.x1) + "," + std::to_string(box.y1) + "\n";
  }
  return found;
}

// Checks each description's texts; 1 when any is too low or out of its box, 2 when one cannot be drawn.
int Check(int count, char** names) {
  int result = 0;
  for (int i = 0; i < count; ++i) {
    DibSurface image;
    Drawn drawn;
    std::string error = Describe(names[i], image, drawn);
    if (!error.empty()) {
      ToolFail(kTool, error);
      return 2;
    }
    std::string found = CheckTexts(names[i], image, drawn);
    std::fputs(found.c_str(), stdout);
    if (!found.empty()) result = 1;
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  ToolInit();
  if (argc == 2 && std::string(argv[1]) == "--help") return Usage(stdout);
  if (argc == 4 && std::string(argv[1]) == "--font-sheet") return MakeFontSheet(std::atoi(argv[2]), argv[3]);
  if (argc >= 3 && std::string(argv[1]) == "--check") return Check(argc - 2, argv + 2);
  if (argc != 3) return Usage(stderr);
  return Make(argv[1], argv[2]);
}
