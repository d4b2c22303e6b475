// The drawing of the command screens' interface over the battle, once a frame.
#include <cmath>
#include <cstdio>

#include "base/input.h"
#include "base/main_window.h"
#include "battle/battle_menu.h"
#include "battle/battle_message_box.h"
#include "battle/command_menu.h"
#include "battle/command_screens.h"
#include "battle/map_cursor.h"
#include "battle/move_range.h"
#include "battle/sim_state.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/text_texture.h"

TextTexture gCoverText;
TextTexture gConfirmQuestion;

namespace {

constexpr int32_t kMapCursorFrame = 19, kSelectCursorFrame = 17;
constexpr float kApPanelX = 686, kApPanelY = 426;
constexpr uint32_t kConfirmQuestionBack = 0xFF101828u;  // the AP panel's ground

// Up to three of the party bar's large digits, the units digit rightmost, without leading zeros.
int DrawLargeDigits(float x, float y, int32_t value) {
  // A value of 42 draws 2 at x + 28, then 4 at x + 14, and stops. The test comes after the drawing
  // so that 0, and a negative value turned into 0, still shows one digit; 1234 would show as 234.
  if (value < 0) value = 0;
  for (int32_t i = 0; i < 3; ++i) {
    if (!TextureObjectDrawPart(&gPartyBarTexture, x + 14 * (2 - i), y, (float)(170 + 14 * (value % 10)), 267, 14, 23,
                               0xFFFFFFFFu))
      return 0;
    value /= 10;
    if (value == 0) break;
  }
  return 1;
}

// What the confirmation of an act without AP cost asks above its buttons, which say only yes and no;
// none for the acts whose marked cells show what is asked.
const char* ConfirmQuestion() {
  switch (gCommandState) {
    case kCommandWait:
      return "待機しますか？";
    case kCommandEnd:
      return "行動を終了しますか？";
    default:
      return nullptr;
  }
}

// The question on the AP panel's colour, centred over the buttons and ending where they begin.
int DrawConfirmQuestion(const char* question, float x, float y) {
  constexpr int32_t kPad = 12, kGlyphHeight = 14;
  TextTexture* t = &gConfirmQuestion;
  // This runs in each frame of the confirmation, so the font is deleted just when the height
  // really differs.
  if (t->logFont.height != kGlyphHeight) {
    t->logFont.height = kGlyphHeight;
    TextTextureDeleteFont(t);
  }
  t->background = kConfirmQuestionBack;
  if (!TextTextureSetText(t, question, kPad, kPad, 0xFFFFFFFFu)) return 0;
  // 52 is half the 104-pixel button width: a text 180 wide starts at x - 38. The right edge is
  // corrected before the left, so a text wider than the screen keeps its beginning visible.
  float left = x + 52 - t->width / 2.0f;
  if (left + t->width > (float)gScreenWidth) left = (float)gScreenWidth - t->width;
  if (left < 0) left = 0;
  // Rounding down puts the texture on whole pixels, since an odd width would leave a half and blur
  // or drop glyph edges. Its lower edge falls at y + 32, where the cost panel would also end.
  return TextTextureDraw(t, std::floor(left), y + 32 - t->height, 0xFFFFFFFFu);
}

int DrawConfirm() {
  const float x = (float)gConfirmMenu.x, y = (float)gConfirmMenu.y;
  // The cost panel and the question take the same place above the buttons, so a cost other than 0
  // shows the panel and rules the question out.
  if (gActionCost && (!TextureObjectDrawPart(&gPartyBarTexture, x, y, 800, 128, 104, 32, 0xFFFFFFFFu) ||
                      !DrawLargeDigits(x + 38, y + 7, gActionCost)))
    return 0;
  const char* question = gActionCost ? nullptr : ConfirmQuestion();
  if (question && !DrawConfirmQuestion(question, x, y)) return 0;
  return DrawButtonsFrom(&gConfirmMenu, &gPartyBarTexture);
}

int DrawMapCursor(int32_t frame) { return CursorDrawAt(&gMapCursor, frame); }
// The confirmation is drawn second so that it lies over the cursor.
int SelectCursorAndConfirm() { return CursorDrawAt(&gSelectCursor, kSelectCursorFrame) && DrawConfirm(); }

int DrawMoveScreen() {
  // gMoveStep decides what is on screen: a notice in steps 0, 4 and 6, the choice of a cell in
  // step 1, a question in step 3. Other steps draw nothing and count as success.
  switch (gMoveStep) {
    case 0:
    case 4:
    case 6:
      return DrawOkBox();
    case 1: {
      if (!DrawMapCursor(gMouse.leftDown ? kSelectCursorFrame : kMapCursorFrame)) return 0;
      if (!gMapCursor.visible) return 1;
      const Unit* u = UnitInUse(gCurrentUnit);
      // The panel shows the AP that would be left after the move: 7 AP with a cost of 3 shows 4.
      // The digits sit 38 right of and 7 below the panel's corner, as in DrawConfirm.
      return TextureObjectDrawPart(&gPartyBarTexture, kApPanelX, kApPanelY, 800, 128, 104, 32, 0xFFFFFFFFu) &&
             DrawLargeDigits(724, 433, u ? u->ap - gActionCost : 0);
    }
    case 3:
      return DrawYesNoBox();
    default:
      return 1;
  }
}

int DrawCoverWindow() {
  const float ox = 49, oy = 173;
  if (!TextureObjectDrawPart(&gMenuPartTexture, ox, oy, 0, 768, 702, 256, 0xFFFFFFFFu) ||
      !DrawButtonsFrom(&gCoverMenu, &gMenuPartTexture))
    return 0;
  for (int32_t i = 0; i < gCoverCount; ++i) {
    const ButtonRecord& b = gCoverButtons[i];
    // gCoverList holds party slots, and BuildPartyBar put each slot's face at 120 * (slot - 1):
    // slot 3 is read from x 240. Row 504 has the normal face, row 816 the one for a disabled
    // button.
    if (!TextureObjectDrawPart(&gPartyBarTexture, ox + b.x, oy + b.y, (float)(120 * (gCoverList[i] - 1)),
                               b.disabled ? 816.0f : 504.0f, 120, 104, 0xFFFFFFFFu))
      return 0;
  }
  // Linear filtering is for the text alone. The loop below ends through ok instead of returning,
  // so that point sampling is put back even when a text fails.
  Device3DSetTextureStageState(gD3DDevice, 0, TSS_MAGFILTER, TEXF_LINEAR);
  Device3DSetTextureStageState(gD3DDevice, 0, TSS_MINFILTER, TEXF_LINEAR);
  int ok = 1;
  for (int32_t i = 0; ok && i < gCoverCount; ++i) {
    const Unit* m = UnitInUse(gCoverList[i]);
    if (!m) continue;
    const ButtonRecord& b = gCoverButtons[i];
    char text[64];
    // The gauge is kept in tenths: 1000, the amount the specials ask for, shows as 100.
    std::snprintf(text, sizeof text, "交神ＰＴ　%4d", m->gauge / 10);
    ok = TextTextureDrawText(&gCoverText, ox + b.x + 6, oy + b.y + 106, 0xFF000000u, text);
    std::snprintf(text, sizeof text, "ＦＡＶ　　%4d", m->points);
    ok = ok && TextTextureDrawText(&gCoverText, ox + b.x + 6, oy + b.y + 124, 0xFF000000u, text);
  }
  Device3DSetTextureStageState(gD3DDevice, 0, TSS_MAGFILTER, TEXF_POINT);
  Device3DSetTextureStageState(gD3DDevice, 0, TSS_MINFILTER, TEXF_POINT);
  return ok;
}

}  // namespace

void CoverTextFont() {
  // Leaves early when the font already has this height and weight, so repeated calls do not throw
  // it away.
  if (gCoverText.logFont.height == 13 && gCoverText.logFont.weight == 900) return;
  gCoverText.logFont.height = 13;
  gCoverText.logFont.weight = 900;
  TextTextureDeleteFont(&gCoverText);
}

int DrawCommandScreen() {
  // The command state picks the screen and that screen's own step picks its part. Steps past the
  // ones named here have no interface and return 1, because 0 means that drawing failed.
  switch (gCommandState) {
    case kCommandMenu:
      return DrawActionMenu();
    case kCommandMove:
      return DrawMoveScreen();
    case kCommandAttack:
      if (gAttackStep == 0) return DrawMapCursor(kMapCursorFrame);
      return gAttackStep == 1 ? SelectCursorAndConfirm() : 1;
    case kCommandSkill:
      if (gSkillStep == 0) return DrawSkillWindow();
      if (gSkillStep == 1) return DrawMapCursor(kMapCursorFrame);
      return gSkillStep == 2 ? SelectCursorAndConfirm() : 1;
    case kCommandItem:
      if (gItemStep == 0) return DrawItemWindow();
      if (gItemStep == 1) return DrawMapCursor(kMapCursorFrame);
      return gItemStep == 2 ? SelectCursorAndConfirm() : 1;
    case kCommandWait:
      return gWaitStep == 0 ? DrawConfirm() : 1;
    case kCommandJoint:
      return gJointStep == 0 ? DrawConfirm() : 1;
    case kCommandOwnSpecial:
      if (gOwnSpecialStep == 0) return DrawMapCursor(kMapCursorFrame);
      return gOwnSpecialStep == 1 ? SelectCursorAndConfirm() : 1;
    case kCommandCover:
      return DrawCoverWindow();
    case kCommandEnd:
      return DrawConfirm();
    default:
      return 1;
  }
}
