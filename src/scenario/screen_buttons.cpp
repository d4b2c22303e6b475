/*
 * Fills button records and then links them; linking has to come second, because filling a record
 * resets its neighbours to -1.
 */
#include "scenario/screen_buttons.h"

void SetScreenButton(ButtonRecord* button, int32_t x, int32_t y, int32_t w, int32_t h,
                     const int32_t (&look)[4][2], DibSurface* source) {
  ButtonRecord& b = *button;
  b = ButtonRecord();
  b.x = x;
  b.y = y;
  b.w = w;
  b.h = h;
  for (int i = 0; i < 4; ++i) {
    b.look[i][0] = look[i][0];
    b.look[i][1] = look[i][1];
  }
  for (int32_t& n : b.neighbour) n = -1;
  b.source = source;
}

void LinkButtonRing(ButtonRecord* buttons, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    // Adding count first keeps the remainder from going negative: with 4 buttons, button 0 goes up
    // to 3.
    buttons[i].neighbour[kButtonUp] = (i + count - 1) % count;
    buttons[i].neighbour[kButtonDown] = (i + 1) % count;
  }
}
