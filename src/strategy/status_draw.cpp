// The status screen's pictures: the figures, the skill rows, the hard-point strip and the draw
// callback that composes the two layouts, the lists and the help box.
#include <cstdio>

#include "base/error_message.h"
#include "battle/skill_table.h"
#include "graphics/d3d/ls_render_states.h"
#include "graphics/d3d/ls_texture.h"
#include "graphics/d3d/texture_list.h"
#include "graphics/gdi/bitmap_font.h"
#include "graphics/gdi/targa_blit.h"
#include "scenario/script_scene.h"
#include "strategy/battle_arithmetic.h"
#include "strategy/chara_list.h"
#include "strategy/dcn_layout.h"
#include "strategy/online_help.h"
#include "strategy/person.h"
#include "strategy/person_growth.h"
#include "strategy/status_mode.h"
#include "strategy/strategy_flags.h"
#include "strategy/strategy_pictures.h"
#include "strategy/subframe_frame.h"
#include "strategy/subframe_save_block.h"
#include "strategy/subframe_tables.h"
#include "base/input.h"

namespace {

// Cells of the strip sheet. Eleven slots of 64 pixels end at x = 704, exactly where the empty-slot
// picture and, after it, the two backgrounds begin, so drawing a slot never overwrites its own
// sources.
constexpr int32_t kSlotW = 64, kSlotH = 144;
constexpr int32_t kEmptySlotX = 704, kSelectedFrameX = 768, kNormalFrameX = 832;
constexpr int32_t kSlotIconX = 8, kSlotIconY = 48;
constexpr int32_t kSkillRowTop = 390, kSkillRowPitch = 41;
constexpr int32_t kSkillLevelTop = 2;
constexpr int32_t kStatPointsCap = 9999, kSkillPointsCap = 999;
constexpr int32_t kPageX = 248, kPageY = 8;
constexpr double kPageFadeStep = 0.4;

// Each stat takes two neighbouring words of the person's row, the limit and then the step: stat 2
// reads words 4 and 5.
int32_t StatLimit(int32_t person, int32_t stat) { return TableWord(kTableStLimit, (uint32_t)person, 2 * stat, 0); }
int32_t StatStep(int32_t person, int32_t stat) { return TableWord(kTableStLimit, (uint32_t)person, 2 * stat + 1, 0); }

// Draws the string twice, black one pixel to the right and white over it. The renderer keeps the
// new size and the white colour, so code that draws afterwards has to set its own.
void ShadowText(GlyphRenderer& text, TargaSurface* dst, int32_t x, int32_t y, int32_t size, const char* s) {
  text.SetFontSize(size);
  text.SetColor(0, 0, 0);
  text.DrawText(dst, x + 1, y, s);
  text.SetColor(255, 255, 255);
  text.DrawText(dst, x, y, s);
}

}  // namespace

// Composes the slots inside the strip picture itself, which is both source and destination. The
// result stays there until the next call, so this has to run again whenever the equipment, the
// chosen slot or the page changes.
void DrawOutfitSlots(int32_t selected) {
  TargaSurface* strip = &gStcLayout.part[1];
  if (!strip->pixels || gStatus.shown < 0) return;
  const Person& p = gPersons[gStatus.shown];
  // The height of the strip decides how many rows are filled, two at most: 288 pixels give both,
  // 144 only the first.
  const int32_t rows = TargaHeight(strip) / kSlotH;
  for (int32_t h = 0; h < kOutfitHardPoints; ++h) {
    for (int32_t r = 0; r < rows && r < 2; ++r) {
      const int32_t x = kSlotW * h, y = kSlotH * r;
      // The background is copied without alpha over the whole cell, which wipes the icon of the
      // item that was there before.
      BlitTargaSurface(strip, strip, x, y, h == selected ? kSelectedFrameX : kNormalFrameX, y, kSlotW, kSlotH,
                       kBlitNoAlpha, 1.0);
      const int32_t item = p.hardPoint[h];
      if (item > 0) {
        DrawItemIcon(0, TableWord(kTableWeaponBase, (uint32_t)item, kWbIcon, 0), strip, x + kSlotIconX, y + kSlotIconY);
      } else {
        BlitTargaSurface(strip, strip, x, y, kEmptySlotX, y, kSlotW, kSlotH, kBlitAlpha, 1.0);
      }
    }
  }
  DcnSetRedraw(1);
}

// Recalculates the person before reading any figure, so a change of equipment or a raised stat
// shows at once.
void DrawStatusFigures(TargaSurface* dst, int32_t, int32_t, int32_t person) {
  if (person < 0 || person >= kPersonCount) return;
  CalcPersonParam(person);
  Person& p = gPersons[person];
  const TargaSurface* part = &gStatusLayout.part[0];
  BlitTargaSurface(part, dst, 635, 8, 0, 264, 160, 32, kBlitAlpha, 1.0);
  // The pictures for the faces lie 56 pixels apart: face 3 is cut from y = 3 x 56 + 8 = 176.
  BlitTargaSurface(part, dst, 672, 7, 168, 56 * PersonFace(person) + 8, 120, 32, kBlitAlpha, 1.0);
  GlyphRenderer& text = gSubFrameText;
  text.SetColor(0, 0, 0);
  text.SetGlyphFormat(6);
  text.SetFontSize(16);
  // Levels are stored from 0 and shown from 1.
  text.DrawTextF(dst, 690, 47, "%2d", p.level + 1);
  text.SetFontSize(11);
  if (p.level >= kLevelMax) {
    text.DrawTextF(dst, 742, 50, "------");
  } else {
    // Shows what is still missing: with 500 from GetNextExp and 420 held, 80.
    text.DrawTextF(dst, 742, 50, "%6d", GetNextExp(person) - p.exp);
  }
  char s[32];
  const int32_t bases[3] = {p.hpBase, p.apBase, p.spBase};
  for (int32_t k = 0; k < 3; ++k) {
    // Parameters 0 to 2 match the order of the bases above; the four stats follow from 3, hence
    // the 3 + k further down.
    const int32_t value = GetPersonParam(k, person), y = 71 + 20 * k;
    std::snprintf(s, sizeof s, "%3d", value);
    const RgbaColor colour = value > bases[k] ? RgbaColor{0, 255, 255, 255} : RgbaColor{255, 255, 255, 255};
    DrawFFStringColor(2, dst, 704, y, s, colour);
    std::snprintf(s, sizeof s, "/ %3d", bases[k]);
    DrawFFString(2, dst, 730, y, s);
  }
  text.SetColor(0, 0, 0);
  text.DrawTextF(dst, 684, 172, "%3d", GetAttackVal(person));
  text.DrawTextF(dst, 760, 172, "%3d", GetDefenceVal(person));
  int allAtLimit = 1;
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t value = GetPersonParam(3 + k, person);
    SetCompareColour(&text, p.stat[k].base, value);
    text.DrawTextF(dst, 689, 227 + 15 * k, "%3d", value);
    // The limit is held against the base, not the value from GetPersonParam, so a bonus on top
    // does not make a stat look finished.
    if (p.stat[k].base >= StatLimit(person, k)) {
      DrawFFString(0, dst, 721, 227 + 14 * k, " ---");
    } else {
      allAtLimit = 0;
      std::snprintf(s, sizeof s, "%2d/ %2d", p.stat[k].progress, StatStep(person, k));
      DrawFFString(0, dst, 721, 227 + 14 * k, s);
    }
  }
  text.SetColor(0, 0, 0);
  text.DrawTextF(dst, 689, 287, "%3d", gScriptScene.F[kFTrust + person]);
  // The caps are written back to the person's record: drawing the screen is enough to turn 1005
  // skill points into 999.
  if (p.statPoints > kStatPointsCap) p.statPoints = kStatPointsCap;
  if (p.skillPoints > kSkillPointsCap) p.skillPoints = kSkillPointsCap;
  // With all four stats at their limit the display shows 0, while the person keeps the points.
  if (allAtLimit) {
    text.DrawTextF(dst, 760, 211, "  0");
  } else {
    text.DrawTextF(dst, 760, 211, "%3d", p.statPoints);
  }
  text.DrawTextF(dst, 760, 322, "%3d", p.skillPoints);
}

// A tab shows four slots in a row, so tab 2 covers slots 8 to 11. The hover test compares this
// absolute slot number, not the row.
void DrawSkillList(TargaSurface* dst, int32_t person, int32_t tab) {
  if (person < 0 || person >= kPersonCount || tab < 0 || tab > 2) return;
  const Person& p = gPersons[person];
  const TargaSurface* part = &gStatusLayout.part[0];
  GlyphRenderer& text = gSubFrameText;
  text.SetGlyphFormat(1);
  char s[64];
  for (int32_t r = 0; r < 4; ++r) {
    const int32_t slot = tab * 4 + r;
    const PersonSkill& skill = p.skill[slot];
    // An empty slot leaves its row blank; the rows below keep their places.
    if (skill.id == 0) continue;
    const int32_t y = kSkillRowTop + kSkillRowPitch * r;
    const int hovered = slot == gStatus.skillHover;
    BlitTargaSurface(part, dst, 640, y - 22, 8, hovered ? 216 : 176, 152, 40, kBlitAlpha, 1.0);
    BlitTargaSurface(part, dst, 768, y, 104, hovered && gStatus.raiseHover ? 24 : 8, 16, 16, kBlitAlpha, 1.0);
    const SkillData* data = gSkillTable.At(skill.id);
    // The row frame and the raise button are already drawn here, so a skill without data keeps
    // them but gets no text, and the remaining rows still follow.
    if (!data) {
      ErrorMessage("DrawSkillList", "SkillDataList Ptr Error");
      continue;
    }
    const char* name = SkillText(data, kSkillName);
    // Three lines of 12-pixel glyphs, the smallest that reads at 800x600: the name, the AP and SP
    // costs beside the labels the row frame carries, then the level with its progress.
    ShadowText(text, dst, 648, y - 21, kSmallestGlyphSize, name ? name : "");
    std::snprintf(s, sizeof s, "%2d", data->word[kSkillApCost]);
    ShadowText(text, dst, 664, y - 8, kSmallestGlyphSize, s);
    std::snprintf(s, sizeof s, "%2d", data->word[kSkillSpCost]);
    ShadowText(text, dst, 704, y - 8, kSmallestGlyphSize, s);
    std::snprintf(s, sizeof s, "LV. %d", skill.level + 1);
    ShadowText(text, dst, 654, y + 5, 11, s);
    text.SetFontSize(kSmallestGlyphSize);
    text.SetColor(255, 255, 255);
    // Levels count from 0, so the top level 2 reads "LV. 3" and has dashes in place of the
    // progress and the cost of the next level.
    if (skill.level < kSkillLevelTop) {
      text.DrawTextF(dst, 716, y + 5, "%2d", skill.progress);
      text.DrawTextF(dst, 746, y + 5, "%2d", GetSkillLevelCost(skill.id, skill.level));
    } else {
      text.DrawTextF(dst, 716, y + 5, "---");
      text.DrawTextF(dst, 744, y + 5, "---");
    }
  }
}

// Composes the picture only after a redraw request or during the cross-fade. On other frames the
// mesh shows the texture as it was last filled.
void StatusDraw() {
  Set2DRenderStates();
  if (DcnGetRedraw() || gStatus.fadeLevel > 0.0) {
    // Cleared before composing, so a request made during the drawing below stays for the next
    // frame.
    DcnSetRedraw(0);
    DcnRender(&gStatusLayout, &gTgaVram);
    DcnRender(&gStcLayout, &gTgaVram);
    if (gStatus.fadeLevel > 0.0) {
      // From 1.0 the level falls to 0.6, 0.2 and then below 0: the old page shows through on two
      // frames and is gone on the third.
      gStatus.fadeLevel -= kPageFadeStep;
      if (gStatus.fadeLevel > 0.0) {
        BlitTargaSurface(&gStatusPagePicture, &gTgaVram, kPageX, kPageY, 0, 0, TargaWidth(&gStatusPagePicture),
                         TargaHeight(&gStatusPagePicture), kBlitNoAlpha, gStatus.fadeLevel);
      }
    }
    // Drawn after the old page, so the figures and lists are not covered by it.
    DrawStatusFigures(&gTgaVram, 632, 0, gStatus.shown);
    DrawSkillList(&gTgaVram, gStatus.shown, gStatus.tab);
    if (gStatus.equipping) {
      DrawOutfitList(&gTgaVram, gStatus.outfitPage);
    } else {
      DrawCharaListPage(&gTgaVram, 1, 2, gStatus.listHover, gStatus.listPage);
    }
    if (gVMesh) {
      BlitTargaToTexture(&gTgaVram, GetTexturePtr(&gTextureList, gVMesh->textureIds[0]), 0, 0, 0, 0,
                         TargaWidth(&gTgaVram), TargaHeight(&gTgaVram), 0);
    }
  }
  DrawLsMesh(0, gVMesh, nullptr, &gSubFrameWorld);
  DrawOnlineHelp();
  // Comes last, so the screen fade covers the help box as well.
  if (gFadeMeshVisible) DrawLsMesh(0, gFadeMesh, nullptr, &gSubFrameWorld);
}
