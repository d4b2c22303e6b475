// The glyph renderer on an arbitrary text: markup codes with any arguments, insert strings that
// insert one another, wrapping, and glyphs near the surface's edges. The first byte picks the
// surface depth and the corner the text starts over (top left or bottom right); the rest is the
// text, and also the first insert string.
// fuzz-links: qk_gdi
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "graphics/gdi/glyph_renderer.h"
#include "platform/message_box.h"

QK_FUZZ_SEEDS(dir) {
  FuzzWriteSeed(dir, "colour", "1@MOJI_COLOR[255][0][0]赤い文字@BOLD[1]太字\n@CR[10]次の行");
  FuzzWriteSeed(dir, "insert", "0@INS_STRING[0]@INS_STRING[15]@INS_STRING[16]@LINE_MAX[5]ABCDEFGHあいう");
  FuzzWriteSeed(dir, "corner", "2@BOLD[1]あいうえおかきくけこ\nさしすせそ@MOJI_COLOR[0][0][255]たちつてと");
  FuzzWriteSeed(dir, "faults", "1@SET_FACE[0123456789012345678901234567890123]@CR[1234567@FONT_SIZE[99]@");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    MessageBoxRecorderBegin(0);
    MessageBoxRecorderSetEcho(false);
    return true;
  }();
  (void)quiet;
  const FuzzBoxesForgottenAtReturn boxes;
  if (size < 1) return 0;
  TargaSurface surface;
  CreateTargaSurface(&surface, 0, 0, 96, 48, (data[0] & 1) ? 32 : 24);
  GlyphRenderer renderer;
  // Insert string 0 is the text itself (cut to fit), so inserts nest.
  const std::string text((const char*)data + 1, size - 1);
  const std::string plain = text.substr(0, text.find('\0'));
  std::strncpy(renderer.insertText[0], plain.c_str(), kInsertStringSize - 1);
  // One draw an input: the text is most of an input's cost, and both corners see every shape of it.
  if (data[0] & 2)
    renderer.DrawText(&surface, 90, 40, plain.c_str());
  else
    renderer.DrawText(&surface, -8, -4, plain.c_str());
  return 0;
}
