/*
 * Shows a two-button question in two phases. The init call loads the images on first use, builds
 * the dialog in gNextScreen and sets up the buttons; later calls step them on gWorkScreen and
 * report the answer through result. The caller fills gNextScreen before the init call and leaves
 * it alone while the dialog is open, since it serves as the background.
 */
#include "scenario/confirm_dialog.h"

#include <cstring>

#include "base/main_window.h"
#include "graphics/gdi/glyph_text.h"
#include "scenario/system_screens.h"

// A leading line break moves a short text down one line. No text may end in a line break, because
// ConfirmTextDraw then returns 0. ConfirmDialog does not fill in the %s.
const char* const gConfirmMessageTable[kConfirmTextCount] = {
    "\n 　　タイトルに戻ります。　　 ",
    "\n 　　ゲームを終了します。　　 ",
    "\n　　データをロードします。　　",
    "\n　　データをセーブします。　　",
    "\n　　　　終了しますか？　　　　",
    "戦闘を中断します。\nよろしいですか？",
    "\n移動可能な場所がありません！",
    "宝箱を開けますか？\n罠に引っかかるかもしれません…。\n※ＡＰ１消費します。",
    "\n　　　罠を解除しました！　　　",
    "\n　　　罠が発動しました！　　　",
    "宝箱から\n『%s』を\n見つけました！",
};

ButtonGroup gConfirmGroup;
ButtonRecord gConfirmButtons[2];
DibSurface gSystemMenuBack;
DibSurface gSystemMenuPart;

namespace {

constexpr int32_t kDialogWidth = 408, kDialogHeight = 176;
constexpr int32_t kLineAdvance = 30;
constexpr int32_t kPieceMax = 256;

// Yes and no, each the other's every neighbour.
void SetUpButtons() {
  // The button index doubles as the answer: 0 is kConfirmYes and 1 is kConfirmNo.
  for (int32_t i = 0; i < 2; ++i) {
    ButtonRecord& b = gConfirmButtons[i];
    b = ButtonRecord{};
    b.x = i == 0 ? 245 : 435;
    b.y = 336;
    b.w = 120;
    b.h = 40;
    for (int32_t look = 0; look < 4; ++look) {
      b.look[look][0] = 120 * look;
      b.look[look][1] = 40 * i;
    }
    for (int32_t d = 0; d < 4; ++d) b.neighbour[d] = 1 - i;
    b.source = &gSystemMenuPart;
  }
}

}  // namespace

int ConfirmTextDraw(DibSurface* target, const char* text) {
  TextStyle style;
  TextStyleInit(&style);
  SetTextStyleHeight(&style, 24);
  style.colour = 0;
  style.shadowColour = 0xFFC0C0;
  style.shadowOn = 1;
  // On an 800 x 600 screen the text starts at (228, 243), and its second line at y 273.
  int32_t x = ((int32_t)gScreenWidth - kDialogWidth) / 2 + 32;
  int32_t y = ((int32_t)gScreenHeight - kDialogHeight) / 2 + 31;
  for (const char* p = text;; y += kLineAdvance) {
    const char* end = std::strchr(p, '\n');
    size_t n = end ? (size_t)(end - p) : std::strlen(p);
    if (n > 0) {
      char piece[kPieceMax];
      // An overlong line is cut at 255 bytes and its rest is dropped, as p goes on behind the line
      // break.
      if (n >= sizeof piece) n = sizeof piece - 1;
      std::memcpy(piece, p, n);
      piece[n] = 0;
      if (!DrawGlyphText(&style, target, x, y, piece)) return 0;
    } else if (!end) {
      return 0;  // a text must end in a line of its own
    }
    if (!end) return 1;
    p = end + 1;
  }
}

int ConfirmDialog(int32_t* result, int init, int32_t textIndex) {
  if (init) {
    if (gSystemMenuBack.IsEmpty() && !LoadSystemImage(&gSystemMenuBack, "SystemMenuBack")) return 0;
    if (gSystemMenuPart.IsEmpty() && !LoadSystemImage(&gSystemMenuPart, "SystemMenuPart")) return 0;
    // Checked before anything is drawn, so a bad index leaves gNextScreen as it was.
    if (textIndex < 0 || textIndex >= kConfirmTextCount) return 0;
    if (!gNextScreen.BlitDibSurfaceKey(&gSystemMenuBack, 0, 0, {0, 0, gSystemMenuBack.width - 1, gSystemMenuBack.height - 1}))
      return 0;
    if (!ConfirmTextDraw(&gNextScreen, gConfirmMessageTable[textIndex])) return 0;
    SetUpButtons();
    return ButtonGroupInitDraw(ButtonGroupEnableSound(&gConfirmGroup), gConfirmButtons, 2, &gNextScreen, nullptr);
  }
  int update = kButtonNothing;
  if (!ButtonGroupStep(&gConfirmGroup, &gWorkScreen, &gNextScreen, nullptr, &update)) return 0;
  *result = kConfirmNothing;
  // Cancel is tested first, so it wins over a decision made in the same frame.
  if (ButtonGroupCheckCancel(&gConfirmGroup, kConfirmNo))
    *result = kConfirmNo;
  else if (update == kButtonDecided)
    *result = gConfirmGroup.decided;
  return 1;
}
