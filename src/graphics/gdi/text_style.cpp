/*
 * Fills a caller's TextStyle with defaults; the two setters then change only the font's size.
 */
#include "graphics/gdi/text_style.h"

#include <cstring>

void TextStyleInit(TextStyle* style) {
  // Font fields not set below stay zero.
  memset(style, 0, sizeof *style);
  LogFont& f = style->font;
  f.height = 24;
  f.width = 12;
  f.weight = 400;
  f.charSet = 128;  // Shift-JIS
  f.quality = 1;
  f.pitchAndFamily = 0x20;
  strcpy(f.faceName, "ＭＳ ゴシック");
  style->colour = 0x00FFFFFF;
  style->shadowColour = 0;
  style->shadowOn = 1;
  style->lineSpacing = 4;
}

void SetTextStyleSize(TextStyle* style, int32_t width, int32_t height) {
  style->font.width = width;
  style->font.height = height;
}

void SetTextStyleHeight(TextStyle* style, int32_t height) {
  style->font.height = height;
  // Halving drops a remainder: height 25 gives width 12.
  style->font.width = height >> 1;
}
