// The yes/no confirmation dialog that the system screens and the battle share: a framed message on
// "SystemMenuBack" with the two buttons of "SystemMenuPart".
#pragma once
#include <cstdint>

#include "graphics/gdi/button_group.h"

// Texts by index: 0 back to title, 1 quit, 2 load a slot, 3 save a slot, 4 end of the scene replay,
// 5 battle interrupted, 6 to 10 battle notices (10 holds a %s for the item's name).
enum ConfirmText : int32_t {
  kConfirmBackToTitle = 0,
  kConfirmQuit = 1,
  kConfirmLoad = 2,
  kConfirmSave = 3,
  kConfirmReplayEnd = 4,
  kConfirmTextCount = 11,
};
extern const char* const gConfirmMessageTable[kConfirmTextCount];

// Results of a dialog frame.
enum ConfirmResult : int32_t { kConfirmNothing = -1, kConfirmYes = 0, kConfirmNo = 1 };

extern ButtonGroup gConfirmGroup;
extern ButtonRecord gConfirmButtons[2];
extern DibSurface gSystemMenuBack;  // "SystemMenuBack": the dialog's full-screen frame
extern DibSurface gSystemMenuPart;  // "SystemMenuPart": the yes and no buttons

// init 1 draws the dialog with text textIndex into gNextScreen over what it holds (*result is left
// alone); init 0 runs one frame on gWorkScreen with gNextScreen behind and sets *result to
// kConfirmNothing, kConfirmYes, or kConfirmNo (also for Esc and a right click). 0 on a missing image
// or a failed draw.
int ConfirmDialog(int32_t* result, int init, int32_t textIndex);
// The dialog's text drawn into target: split at each '\n', one line every 30 pixels from the
// dialog's first line; empty pieces draw nothing but take their line.
int ConfirmTextDraw(DibSurface* target, const char* text);
