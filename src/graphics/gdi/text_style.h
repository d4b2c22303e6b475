// TextStyle: font, colours, shadow and line spacing of the anti-aliased text drawn onto surfaces.
#pragma once
#include <cstdint>

#include "platform/glyphs.h"

struct TextStyle {
  LogFont font;
  uint32_t colour;        // colour reference (red in bits 0-7)
  uint32_t shadowColour;  // colour reference
  uint32_t shadowOn;
  int32_t lineSpacing;    // pixels between lines
};

// The defaults: a 12 x 24 fixed-pitch Gothic, white text with a black shadow, 4 pixels between lines.
void TextStyleInit(TextStyle* style);
void SetTextStyleSize(TextStyle* style, int32_t width, int32_t height);
// Height as given, width half of it.
void SetTextStyleHeight(TextStyle* style, int32_t height);
