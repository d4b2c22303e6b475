// The result screen: participant cards counted up, the gained items page by page, the money won,
// and OK. Everything is drawn into TgaVram, with a 24-bit copy of the background to restore areas.
#include <cstdio>
#include <iterator>

#include "base/error_message.h"
#include "base/game_folders.h"
#include "base/input.h"
#include "graphics/d3d/draw_callbacks.h"
#include "graphics/d3d/ls_mesh.h"
#include "graphics/d3d/ls_render_states.h"
#include "graphics/d3d/ls_texture.h"
#include "graphics/d3d/texture_list.h"
#include "graphics/gdi/rect_list.h"
#include "graphics/gdi/targa_blit.h"
#include "graphics/gdi/targa_clip.h"
#include "platform/input.h"
#include "platform/sound_device.h"
#include "scenario/script_scene.h"
#include "sound/dx_sound.h"
#include "sound/sound_read.h"
#include "sound/sound_volume.h"
#include "sound/system_sound.h"
#include "strategy/online_help.h"
#include "strategy/person.h"
#include "strategy/person_growth.h"
#include "strategy/result_accounts.h"
#include "strategy/result_mode.h"
#include "strategy/status_mode.h"
#include "strategy/strategy_flags.h"
#include "strategy/strategy_pictures.h"
#include "strategy/subframe_frame.h"
#include "strategy/subframe_save_block.h"
#include "strategy/subframe_tables.h"

namespace {

// Values of gResult.step, which ResultFunc goes through in this order. The start has to be 0,
// because clearing gResult is what returns the screen to it.
enum : int32_t {
  kStepStart = 0,
  kStepFadeIn = 1,
  kStepCards = 2,
  kStepItems = 3,
  kStepMoney = 4,
  kStepInput = 5,
  kStepFadeOutStart = 45,
  kStepFadeOut = 46,
  kStepEnd = 50,
};

constexpr int32_t kCardX[kResultCards] = {32, 280, 528, 32, 280, 528};
constexpr int32_t kCardY[kResultCards] = {64, 64, 64, 200, 200, 200};
// The item rows fill two columns, left before right. The columns are 240 apart and a row is 232
// wide, which leaves a gap of 8 that belongs to no row.
constexpr int32_t kRowX[kResultCards] = {168, 408, 168, 408, 168, 408};
constexpr int32_t kRowY[kResultCards] = {400, 400, 452, 452, 504, 504};
constexpr int32_t kRowW = 232, kRowH = 48;
// In the parts picture, the person number selects the column and the card state the row, both in
// steps of this size.
constexpr int32_t kCardSide = 128;
constexpr int32_t kBestMarkX = 1672, kBestMarkY = 168, kBestMarkSide = 32;
// Covers all six rows: the right column ends at 408 + 232 = 640 = 168 + 472. The height reaches
// beyond the last row, down to 584.
constexpr int32_t kItemAreaX = 168, kItemAreaY = 400, kItemAreaW = 472, kItemAreaH = 184;
// The area ends at 352 + 20 = 372, above the heading at 378, so restoring the amount leaves the
// heading alone.
constexpr int32_t kMoneyX = 168, kMoneyY = 352, kMoneyW = 208, kMoneyH = 20;
constexpr int32_t kItemHeadingY = 378;
constexpr int32_t kItemFrames = 10;
constexpr int32_t kPageAreaX = 328, kPageAreaY = 560, kPageAreaW = 128, kPageAreaH = 24;
constexpr int32_t kPageLabelX = 364, kPageLabelY = 564;
// The sign gives the direction: the fade-in runs down from 255, the fade-out up from 0.
constexpr int32_t kFadeInStep = -20, kFadeOutStep = 20;

const RectListEntry kOkButton[] = {{0, 672, 536, 1904, 8, 104, 48}, {kRectListEnd, 0, 0, 0, 0, 0, 0}};
// The first number is what HitRectList reports to ResultFinalInput: 0 turns a page back, 1 a page
// forward.
const RectListEntry kPageButtons[] = {
    {0, 332, 564, 1672, 128, 24, 16}, {1, 428, 564, 1768, 128, 24, 16}, {kRectListEnd, 0, 0, 0, 0, 0, 0}};

// What the screen must remember between two calls of ResultFunc. ReleaseResult clears all of it.
struct ResultScreen {
  int32_t step;
  int32_t counter;
  int32_t shownMoney;
  int32_t page, lastPage;
  int32_t itemFrame, itemsShown;
  int32_t hoveredRow;  // index on the page, -1 none
  int32_t okHover, pageHover;
};
ResultScreen gResult = {};
// gResultBg stays as loaded. gResultBgCopy also takes the drawings that are to last, such as the
// cards, the headings and the final amount. gTgaVram gets the changing parts, and Restore takes
// them off again by copying from gResultBgCopy.
TargaSurface gResultBg, gResultParts, gResultBgCopy;
// The screen's sounds, loaded with it and released with it; the first is the count-ups' tick.
constexpr const char* kResultSoundNames[] = {"SE_104", "SE_120", "SE_162"};
PcmBuffer* gResultSounds[std::size(kResultSoundNames)] = {};

int Fade(int32_t step, int32_t startAlpha) { return FadeRHWLsMesh(1, gFadeMesh, step, startAlpha, kSubFrameFadeIntervalMs); }

// ResultDraw copies gTgaVram to the texture only after this, so drawing into gTgaVram without
// calling it does not reach the screen by itself.
void Changed() { DcnSetRedraw(1); }

void Tick() { SoundBufferPlay(&gResultSounds[0], SoundSeVolumeGet(), 0, 0); }

void Restore(int32_t x, int32_t y, int32_t w, int32_t h) {
  BlitTargaSurface(&gResultBgCopy, &gTgaVram, x, y, x, y, w, h, kBlitNoAlpha, 1.0);
}

// Ctrl held or a right click: the count-up goes to its end at once.
int Skipped() { return KeyIsDown(kVkControl) || gSubFrameInput.rightPressed; }

// Draw callback of the screen. The redraw flag is cleared only when the mesh exists, so a change
// made earlier is kept until it can be copied. The help box is drawn over the picture and the fade
// mesh last, so that it covers both.
void ResultDraw() {
  Set2DRenderStates();
  if (DcnGetRedraw() && gVMesh) {
    DcnSetRedraw(0);
    BlitTargaToTexture(&gTgaVram, GetTexturePtr(&gTextureList, gVMesh->textureIds[0]), 0, 0, 0, 0,
                       TargaWidth(&gTgaVram), TargaHeight(&gTgaVram), 0);
  }
  DrawLsMesh(0, gVMesh, nullptr, &gSubFrameWorld);
  DrawOnlineHelp();
  if (gFadeMeshVisible) DrawLsMesh(0, gFadeMesh, nullptr, &gSubFrameWorld);
}

// Sets up the one shared text renderer and returns it. Each call sets format, weight, size and
// colour anew, so nothing is left over from earlier text; a reference kept across another call
// would draw with that call's settings.
GlyphRenderer& Text(int32_t size, uint32_t r, uint32_t g, uint32_t b) {
  GlyphRenderer& text = gSubFrameText;
  text.SetGlyphFormat(1);
  text.SetBold(0);
  text.SetFontSize(size);
  text.SetColor(r, g, b);
  return text;
}

// A mark in its colour over a black copy one pixel to the right.
void DrawShadowed(TargaSurface* dst, int32_t x, int32_t y, const char* mark, uint32_t r, uint32_t g, uint32_t b) {
  // The black copy goes first, so the coloured text lies on top of it.
  Text(12, 0, 0, 0).DrawText(dst, x + 1, y, mark);
  Text(12, r, g, b).DrawText(dst, x, y, mark);
}

// LEVEL UP and GET SKILL; the skill is learned at the level before the level-up is applied.
void DrawLevelMarks(TargaSurface* dst, int32_t card) {
  ResultParticipant& c = gResultParticipants[card];
  if (!c.levelUp) return;
  const int32_t x = kCardX[card], y = kCardY[card];
  DrawShadowed(dst, x + 120, y + 80, "LEVEL UP", 255, 0, 0);
  // CheckSkillLearn changes the person, and the marks of a card can be drawn twice, after the
  // count-up and with the final cards. c.skill remembers the success, so the second drawing shows
  // the mark without learning another skill.
  if (!c.skill && CheckSkillLearn(c.person)) c.skill = 1;
  if (c.skill) DrawShadowed(dst, x + 120, y + 96, "GET SKILL", 0, 255, 0);
}

// Draws the cards and headings into the copy and then puts the whole copy on the screen.
// InitResult calls it with final 0 for labels without figures; after the count-up, or when that is
// skipped, final 1 adds the figures, the states and the best mark.
void DrawResultCards(int final) {
  TargaSurface* dst = &gResultBgCopy;
  const int32_t best = final ? FindBestParticipant() : -1;
  for (int32_t i = 0; i < kResultCards; ++i) {
    const ResultParticipant& c = gResultParticipants[i];
    if (c.person < 0) continue;
    const int32_t x = kCardX[i], y = kCardY[i];
    // Level-up and fallen frames appear only with the final figures; until then each card has the
    // normal one.
    const int32_t state = final ? c.state : 0;
    BlitTargaSurface(&gResultParts, dst, x, y, c.person * kCardSide, state * kCardSide, kCardSide, kCardSide,
                     kBlitAlpha, 1.0);
    Text(16, 0, 0, 0).DrawTextF(dst, x + 120, y + 10, "%s", gPersons[c.person].secondName);
    GlyphRenderer& text = Text(12, 0, 0, 0);
    if (!final) {
      text.DrawText(dst, x + 120, y + 32, "獲得PT");
      text.DrawText(dst, x + 120, y + 56, "撃破数");
      continue;
    }
    const BattleResult& result = gSubFrameSave.results[c.person];
    text.DrawTextF(dst, x + 120, y + 32, "獲得PT %4d", result.exp);
    text.DrawTextF(dst, x + 120, y + 56, "撃破数 %4d", result.defeated);
    if (i == best) {
      BlitTargaSurface(&gResultParts, dst, x + 8, y + 8, kBestMarkX, kBestMarkY, kBestMarkSide, kBestMarkSide,
                       kBlitAlpha, 1.0);
    }
    DrawLevelMarks(dst, i);
  }
  GlyphRenderer& text = Text(14, 0, 0, 0);
  // The amount is 0 at this point in both calls; CountUpResultMoney puts the total in its place
  // later.
  text.DrawTextF(dst, kMoneyX, kMoneyY, "獲得金額 %7d zeny", 0);
  text.DrawText(dst, kMoneyX, kItemHeadingY, "獲得アイテム");
  // The full copy also removes the figures that CountUpResultCards drew straight into gTgaVram.
  BlitTargaSurface(&gResultBgCopy, &gTgaVram, 0, 0, 0, 0, kSubFrameScreenW, kSubFrameScreenH, kBlitNoAlpha, 1.0);
  Changed();
}

// One call is one step of a counter shared by all cards; each figure stops at its own value while
// the others go on. With 35 and 12 points and fewer defeated enemies, the second card stands at 12
// from call 12 and the count ends in call 35.
int CountUpResultCards() {
  Tick();
  ++gResult.counter;
  int counting = 0;
  for (int32_t i = 0; i < kResultCards; ++i) {
    const ResultParticipant& c = gResultParticipants[i];
    if (c.person < 0) continue;
    const BattleResult& result = gSubFrameSave.results[c.person];
    const int32_t x = kCardX[i], y = kCardY[i];
    GlyphRenderer& text = Text(12, 0, 0, 0);
    // Three wide spaces stand in for the label, so the figure falls where DrawResultCards prints
    // it after the label.
    text.DrawTextF(&gTgaVram, x + 120, y + 32, "　　　 %4d", gResult.counter < result.exp ? gResult.counter : result.exp);
    text.DrawTextF(&gTgaVram, x + 120, y + 56, "　　　 %4d",
                   gResult.counter < result.defeated ? gResult.counter : result.defeated);
    counting |= ResultCardStillCounting(i, gResult.counter);
  }
  Changed();
  if (counting) return 0;
  for (int32_t i = 0; i < kResultCards; ++i)
    if (gResultParticipants[i].person >= 0) DrawLevelMarks(&gTgaVram, i);
  gResult.counter = 0;
  return 1;
}

const GainedItem& PageItem(int32_t row) {
  static const GainedItem kNone = {0, 0};
  const int32_t index = gResult.page * kResultCards + row;
  // A row past the end of the list reads as item 0, which the callers take as the end of the
  // items.
  return index < kGainedItemCount ? gSubFrameSave.gainedItems[index] : kNone;
}

void DrawResultItem(int32_t row, int hovered) {
  const GainedItem& gained = PageItem(row);
  const int32_t x = kRowX[row], y = kRowY[row];
  FillTargaRect(&gTgaVram, x, y, kRowH, kRowH, hovered ? 96 : 48, hovered ? 128 : 64, hovered ? 192 : 96, 255);
  DrawItemIcon(0, TableWord(kTableWeaponBase, (uint32_t)gained.item, kWbIcon, 0), &gTgaVram, x, y);
  const int32_t* row0 = TableRow(kTableWeaponBase, (uint32_t)gained.item);
  // The name is the start of the table row. The precision stops reading after 40 bytes, even if no
  // terminator is found by then.
  Text(14, 0, 0, hovered ? 255 : 0).DrawTextF(&gTgaVram, x + 56, y + 4, "%.40s", row0 ? reinterpret_cast<const char*>(row0) : "");
  Text(14, 0, 0, 0).DrawTextF(&gTgaVram, x + 56, y + 26, "個数　%2d", gained.count);
}

// animate: one more item every ten frames; 1 when the page's items are all shown.
int DrawResultItems(int animate) {
  int32_t items = 0;
  while (items < kResultCards && PageItem(items).item != 0) ++items;
  // Without animation the whole page appears at once. With it the first item waits its ten calls
  // too, so three items take thirty calls, and the last of these already returns 1.
  if (!animate) {
    gResult.itemsShown = items;
  } else if (gResult.itemsShown < items && ++gResult.itemFrame >= kItemFrames) {
    gResult.itemFrame = 0;
    ++gResult.itemsShown;
    Tick();
  }
  // The whole area is cleared before drawing, so a shorter page keeps no rows of the page before
  // it.
  Restore(kItemAreaX, kItemAreaY, kItemAreaW, kItemAreaH);
  for (int32_t r = 0; r < gResult.itemsShown && r < items; ++r) DrawResultItem(r, r == gResult.hoveredRow);
  Changed();
  return gResult.itemsShown >= items;
}

void DrawMoney(TargaSurface* dst, int32_t amount) {
  Text(14, 0, 0, 0).DrawTextF(dst, kMoneyX, kMoneyY, "獲得金額 %7d zeny", amount);
}

int CountUpResultMoney(int animate) {
  const int32_t total = gScriptScene.F[kFBattleMoney];
  Restore(kMoneyX, kMoneyY, kMoneyW, kMoneyH);
  // The step that reaches the total still returns 0; the next call finds nothing left to count and
  // finishes below.
  if (animate && gResult.shownMoney < total) {
    Tick();
    gResult.shownMoney = NextResultMoney(gResult.shownMoney, total);
    DrawMoney(&gTgaVram, gResult.shownMoney);
    Changed();
    return 0;
  }
  gResult.shownMoney = total;
  // The final amount goes into the copy too, over the clean background.
  BlitTargaSurface(&gResultBg, &gResultBgCopy, kMoneyX, kMoneyY, kMoneyX, kMoneyY, kMoneyW, kMoneyH, kBlitNoAlpha, 1.0);
  // A later Restore of this area now brings back the total instead of the 0 that DrawResultCards
  // wrote.
  DrawMoney(&gResultBgCopy, total);
  Restore(kMoneyX, kMoneyY, kMoneyW, kMoneyH);
  Changed();
  return 1;
}

void DrawOkButton() {
  Restore(kOkButton[0].x, kOkButton[0].y, kOkButton[0].w, kOkButton[0].h);
  BlitRectList(1, gResult.okHover ? 0 : kRectListEnd, 0, 0, &gResultParts, &gTgaVram, kOkButton, kBlitAlpha);
  Changed();
}

void DrawResultPageNumber() {
  Restore(kPageAreaX, kPageAreaY, kPageAreaW, kPageAreaH);
  BlitRectList(1, gResult.pageHover, 0, 0, &gResultParts, &gTgaVram, kPageButtons, kBlitAlpha);
  BlitTargaSurface(&gResultParts, &gTgaVram, kPageLabelX, kPageLabelY, 1704, 129, 56, 16, kBlitAlpha, 1.0);
  GlyphRenderer& text = Text(12, 255, 255, 255);
  // Needs no setting back here, since the next Text call returns the format to 1.
  text.SetGlyphFormat(6);
  text.SetBold(1);
  text.DrawTextF(&gTgaVram, kPageLabelX, 566, "%2d  %2d", gResult.page + 1, gResult.lastPage + 1);
  text.SetBold(0);
  Changed();
}

int32_t ResultRowAt(int32_t x, int32_t y) {
  for (int32_t r = 0; r < kResultCards; ++r) {
    // The items of a page have no gaps, so the first empty row ends the search.
    if (PageItem(r).item == 0) break;
    if (x >= kRowX[r] && x < kRowX[r] + kRowW && y >= kRowY[r] && y < kRowY[r] + kRowH) return r;
  }
  return -1;
}

// 1 when the screen ends.
int ResultFinalInput() {
  // Looks at the OK button first, then the page buttons, then the item rows. A click on a button
  // returns at once, so one call does not act on two targets.
  const SubFrameInput& in = gSubFrameInput;
  const int okHover = HitRectList(in.x, in.y, 0, 0, kOkButton) == 0;
  // The sound belongs to entering the button, not to resting on it, hence the comparison with the
  // last call.
  if (okHover && !gResult.okHover) SoundFocusPlay();
  gResult.okHover = okHover;
  DrawOkButton();
  if (okHover && in.leftPressed) {
    SoundDecisionPlay();
    return 1;
  }
  if (gResult.lastPage > 0) {
    const int32_t hover = HitRectList(in.x, in.y, 0, 0, kPageButtons);
    if (hover != gResult.pageHover) {
      gResult.pageHover = hover;
      DrawResultPageNumber();
      if (hover != kRectListEnd) SoundFocusPlay();
    }
    if (hover != kRectListEnd && in.leftPressed) {
      SoundDecisionPlay();
      // Paging wraps around: with lastPage 2, back from page 0 leads to page 2 and forward from
      // page 2 to page 0.
      if (hover == 0) gResult.page = gResult.page > 0 ? gResult.page - 1 : gResult.lastPage;
      if (hover == 1) gResult.page = gResult.page < gResult.lastPage ? gResult.page + 1 : 0;
      // The row index refers to the page just left, so it is dropped before the new page is drawn.
      gResult.hoveredRow = -1;
      HideOnlineHelp();
      DrawResultItems(0);
      // Has to follow DrawResultItems, whose restored area of 400 to 584 includes the page buttons
      // at 560 to 584.
      DrawResultPageNumber();
      return 0;
    }
  }
  const int32_t row = ResultRowAt(in.x, in.y);
  if (row >= 0) {
    if (row != gResult.hoveredRow) {
      SoundFocusPlay();
      HideOnlineHelp();
      gResult.hoveredRow = row;
      DrawResultItems(0);
    }
    // Placed from the row, not from the pointer: row 0 at 168, 400 puts the help at 152, 260.
    MoveOnlineHelp(kRowX[row] - 16, kRowY[row] - 140);
    ShowItemHelp(PageItem(row).item);
    return 0;
  }
  if (gResult.hoveredRow >= 0) {
    gResult.hoveredRow = -1;
    DrawResultItems(0);
  }
  // Reached only when the pointer is on no item row, so Enter closes the screen only then.
  return KeyIsReleased(kVkReturn);
}

int LoadResultPicture(TargaSurface* surface, const char* name, const char* message) {
  char path[kGamePathSize + 64];
  std::snprintf(path, sizeof path, "%s\\SubFrame\\Frame\\%s", gDataRootPath, name);
  if (LoadTargaImage(0, surface, path)) return 1;
  ErrorMessage("InitResult", "%s", message);
  return 0;
}

}  // namespace

// Loads what the screen needs and draws its first state. The results must be complete by now,
// because SetupResultParticipants reads them, and the cards and the copy must exist before
// DrawResultCards uses them. After a failure, the parts loaded so far stay until the caller runs
// ReleaseResult.
int InitResult() {
  SetClipRect(0, 0, kSubFrameScreenW, kSubFrameScreenH);
  if (!InitToFunc()) return 0;
  for (size_t i = 0; i < std::size(kResultSoundNames); ++i)
    SoundSeLoad(kResultSoundNames[i], &gResultSounds[i]);
  if (!LoadResultPicture(&gResultBg, "ResultBg00.tga", "ResultBg.tga Read Error")) return 0;
  if (!LoadResultPicture(&gResultParts, "ResultParts.tga", "ResultParts.tga Read Error")) return 0;
  CreateTargaSurface(&gResultBgCopy, 0, 0, kSubFrameScreenW, kSubFrameScreenH, 24);
  BlitTargaSurface(&gResultBg, &gResultBgCopy, 0, 0, 0, 0, TargaWidth(&gResultBg), TargaHeight(&gResultBg),
                   kBlitNoAlpha, 1.0);
  SetupResultParticipants();
  gResult.lastPage = ResultItemLastPage();
  gResult.page = 0;
  gResult.hoveredRow = -1;
  gResult.pageHover = kRectListEnd;
  DrawResultCards(0);
  gResult.counter = 0;
  InitOnlineHelp();
  SetOnlineHelpStyle(1, 14, 12, 1, 30, 30, 4, 14, 1, 255, 255, 255);
  AddDrawCallback(ResultDraw);
  return 1;
}

// The callback is removed first, so ResultDraw is no longer registered while its resources go.
// Sounds that were not loaded are passed over, which lets this run after an InitResult that
// stopped early. Clearing gResult sets the step back to the start for the next battle.
void ReleaseResult() {
  RemoveDrawCallback(ResultDraw);
  ReleaseOnlineHelp();
  ReleaseTargaSurface(&gResultBg);
  ReleaseTargaSurface(&gResultParts);
  ReleaseTargaSurface(&gResultBgCopy);
  for (PcmBuffer*& sound : gResultSounds) {
    if (sound) PcmBufferRelease(sound);
    sound = nullptr;
  }
  gFadeMeshVisible = 0;
  gResult = {};
}

// Called again and again until it returns 1; a call moves on by one step at most. The three
// count-up steps share a pattern: one animated call at a time until it finishes or is skipped,
// then a drawing of the final state.
int ResultFunc(int32_t show) {
  switch (gResult.step) {
    case kStepStart:
      // Done in the start step only, since AddSortieBonus would add the bonus again on each
      // further call.
      ResultStartAccounts();
      if (!show) {
        SetBattleExp();
        return 1;
      }
      if (!InitResult()) {
        ReleaseResult();
        return 1;
      }
      Fade(kFadeInStep, 255);
      gFadeMeshVisible = 1;
      gResult.step = kStepFadeIn;
      return 0;
    case kStepFadeIn:
      if (!Fade(kFadeInStep, 255)) return 0;
      gFadeMeshVisible = 0;
      gResult.step = kStepCards;
      return 0;
    case kStepCards:
      // Skipping leaves out the counting call entirely, and DrawResultCards then writes the final
      // figures. With Ctrl held, the item and money steps are passed the same way, one in each
      // call.
      if (!Skipped() && !CountUpResultCards()) return 0;
      DrawResultCards(1);
      gResult.step = kStepItems;
      return 0;
    case kStepItems:
      if (!Skipped() && !DrawResultItems(1)) return 0;
      // After a skip this shows the items that had not appeared yet.
      DrawResultItems(0);
      if (gResult.lastPage > 0) DrawResultPageNumber();
      gResult.step = kStepMoney;
      return 0;
    case kStepMoney:
      if (!Skipped() && !CountUpResultMoney(1)) return 0;
      CountUpResultMoney(0);
      DrawOkButton();
      gResult.step = kStepInput;
      return 0;
    case kStepInput:
      if (ResultFinalInput()) gResult.step = kStepFadeOutStart;
      return 0;
    case kStepFadeOutStart:
      HideOnlineHelp();
      Fade(kFadeOutStep, 0);
      gFadeMeshVisible = 1;
      gResult.step = kStepFadeOut;
      return 0;
    case kStepFadeOut:
      if (!Fade(kFadeOutStep, 0)) return 0;
      gResult.step = kStepEnd;
      return 0;
    case kStepEnd:
      // The results reach the persons only here, at the end: the best card and the skill check
      // read levels and EXP as they were before the battle's gains. It also comes before
      // ReleaseResult, so the screen is closed last.
      SetBattleExp();
      ReleaseResult();
      return 1;
    default:
      return 0;
  }
}
