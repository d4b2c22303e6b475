// The on-line help: a 512x256 text panel that the status and result screens show under the mouse.
// The box picture "StatusInfoBox.tga" holds the working area in its upper half and the clean frame
// in its lower half; the text is drawn there and copied into the texture "Help" that the panel's
// quad shows. A caller keeps the box up by showing it every frame; it hides itself three frames
// after the last call.
#pragma once
#include <cstdint>

struct OnlineHelpStyle {
  uint32_t glyphFormat;
  int32_t x, y;
  int32_t shadow;  // first in black one pixel to the right
  int32_t figureLimit, lineLimit, lineSpacing, fontSize;
  uint32_t bold;
  uint32_t r, g, b;
};

// 1, or 0 (a box when the picture is wider than 512 pixels).
int InitOnlineHelp();
void ReleaseOnlineHelp();
// Keeps the box up for three more frames; a new text is drawn (over the clean frame with
// keepFrame); a null text hides the box.
void ShowOnlineHelp(int keepFrame, const char* text);
void HideOnlineHelp();
void MoveOnlineHelp(int32_t x, int32_t y);
void SetOnlineHelpStyle(uint32_t glyphFormat, int32_t x, int32_t y, int32_t shadow, int32_t figureLimit,
                        int32_t lineLimit, int32_t lineSpacing, int32_t fontSize, uint32_t bold, uint32_t r, uint32_t g,
                        uint32_t b);
// From the owner's draw callback: the quad while the box is shown, counting its life down.
void DrawOnlineHelp();
// 1 while the box is shown.
int OnlineHelpShown();
