/*
 * Builds and runs the yes/no box and the one-button box. Opening draws the text into a picture and
 * sets up the buttons; calls with open 0 then poll them once a frame. Both boxes share
 * gMessageBoxTexture, so opening one replaces the picture of the other.
 */
#include "battle/battle_message_box.h"

#include <cstring>

#include "base/main_window.h"
#include "battle/command_menu.h"
#include "battle/window_picture.h"

ButtonGroup gYesNoBox, gOkBox;
TextureObject gMessageBoxTexture;

namespace {

constexpr int32_t kBoxW = 408, kBoxH = 176;
constexpr int32_t kTextHeight = 22, kTextX = 32, kTextY = 24, kLineAdvance = 27;
constexpr int32_t kLineBytes = 256;

DibSurface gBoxSource;

ButtonRecord BoxButton(int32_t x, int32_t sy, int32_t left, int32_t right) {
  ButtonRecord b{};
  b.x = x, b.y = 117, b.w = 112, b.h = 32;
  for (int k = 0; k < 3; ++k) b.look[k][0] = 112 * k, b.look[k][1] = sy;
  // The disabled look has no column of its own and uses the one at 224.
  b.look[kLookDisabled][0] = 224, b.look[kLookDisabled][1] = sy;
  b.neighbour[kButtonUp] = b.neighbour[kButtonDown] = -1;
  b.neighbour[kButtonLeft] = left, b.neighbour[kButtonRight] = right;
  return b;
}

// Each button names the other as both its left and right neighbour, so either key switches between
// them.
ButtonRecord gYesNoButtons[2] = {BoxButton(63, 400, 1, 1), BoxButton(230, 432, 0, 0)};
ButtonRecord gOkButtons[1] = {BoxButton(148, 464, -1, -1)};

}  // namespace

int MessageBoxBuild(int32_t* x, int32_t* y, const char* text) {
  if (!WindowPictureOnce(&gBoxSource, "SYSTEM\\YES_NO_OK.tga")) return 0;
  // The text goes onto a copy, because gBoxSource is used again for later boxes and must stay free
  // of text.
  DibSurface work;
  if (!work.CreateDibSurface(gBoxSource.width, gBoxSource.height, 32) || !work.CopyDibSurface(&gBoxSource)) return 0;
  int32_t line = 0;
  // Each newline starts a row 27 pixels lower: "\nA" leaves the row at y 24 empty and puts A at y
  // 51. A null text draws no rows.
  for (const char* p = text; p;) {
    const char* end = std::strchr(p, '\n');
    size_t n = end ? (size_t)(end - p) : std::strlen(p);
    char piece[kLineBytes];
    // A longer line is cut to 255 bytes, leaving room for the terminator.
    if (n >= sizeof piece) n = sizeof piece - 1;
    std::memcpy(piece, p, n);
    piece[n] = 0;
    if (!DrawWindowText(&work, kTextX, kTextY + kLineAdvance * line, kTextHeight, 0xFFFFFF, piece)) return 0;
    ++line;
    p = end ? end + 1 : nullptr;
  }
  if (!WindowTextureFrom(&gMessageBoxTexture, &work, "YES_NO_OK")) return 0;
  *x = ((int32_t)gScreenWidth - kBoxW) / 2;
  *y = ((int32_t)gScreenHeight - kBoxH) / 2 + 7;
  return 1;
}

// The result depends on the call: when opening, 0 is a failure; when polling, 0 means no decision
// yet. gBoxAnswer is written only on a decision, and a cancel is left to the caller.
int YesNoBox(int32_t open, const char* text) {
  if (open) {
    int32_t x, y;
    if (!MessageBoxBuild(&x, &y, text)) return 0;
    ButtonGroupInit(&gYesNoBox, gYesNoButtons, 2, x, y);
    ButtonGroupEnableSound(&gYesNoBox);
    return 1;
  }
  if (ButtonGroupUpdate(&gYesNoBox) != kButtonDecided) return 0;
  gBoxAnswer = gYesNoBox.decided;
  return 1;
}

int OkBox(int32_t open, const char* text) {
  if (open) {
    int32_t x, y;
    if (!MessageBoxBuild(&x, &y, text)) return 0;
    ButtonGroupInit(&gOkBox, gOkButtons, 1, x, y);
    ButtonGroupEnableSound(&gOkBox);
    return 1;
  }
  const int result = ButtonGroupUpdate(&gOkBox);
  // With a single button, a cancel ends the box just as the button does, and gBoxAnswer stays
  // untouched.
  return result == kButtonDecided || MenuCancelled(&gOkBox, -1);
}

int DrawMessageBoxPicture(const ButtonGroup* box) {
  return TextureObjectDrawPart(&gMessageBoxTexture, (float)box->x, (float)box->y, 0, 0, kBoxW, kBoxH, 0xFFFFFFFFu);
}

int DrawYesNoBox() { return DrawMessageBoxPicture(&gYesNoBox) && DrawButtonsFrom(&gYesNoBox, &gMessageBoxTexture); }

int DrawOkBox() { return DrawMessageBoxPicture(&gOkBox) && DrawButtonsFrom(&gOkBox, &gMessageBoxTexture); }
