// The demo's bitmap font sheets, drawn with the game's glyph renderer.
#pragma once
#include <string>

// Draws the sheet of bitmap-font slot 0..3 and writes it as a TGA file; returns the exit code.
int MakeFontSheet(int slot, const std::string& out);
