/*
 * Runs the save form and the load form as one screen, stepped through the states in gRecord.
 * SaveMode and LoadMode called with 1 switch the game mode and choose the form; their later calls
 * with 0 open the screen, run it or wait for a confirmation. A chosen slot keeps a copy of the
 * screen, to which a save or a refusal fades back, while a load leaves for the scenario or the
 * title. Slots are redrawn only while their button is dirty, so a change to a header or the page
 * must mark them. A result of 0 means that a step failed.
 */
#include "scenario/record_modes.h"

#include <cstdio>
#include <cstring>

#include "base/error_message.h"
#include "graphics/gdi/glyph_text.h"
#include "scenario/confirm_dialog.h"
#include "scenario/cross_fade_screen.h"
#include "scenario/current_command.h"
#include "scenario/game_mode.h"
#include "scenario/save_file.h"
#include "scenario/scenario_mode.h"
#include "scenario/script_scene.h"
#include "scenario/simulation_entries.h"
#include "scenario/system_screens.h"
#include "scenario/title_mode.h"
#include "sound/sound_play.h"
#include "sound/system_sound.h"

RecordScreenState gRecord = {kRecordFormSave, kRecordOpening, 0, 0};
ButtonGroup gRecordGroup;
ButtonRecord gRecordButtons[kRecordButtonCount];
DibSurface gRecordPart;
DibSurface gRecordBack;

const char* const gCountryNames[kPlaceNameCount] = {
    "？？？？", "北方辺境", "聖王国", "湖水同盟", "砂の帝国", "東方諸島", "雪原公国", "自由都市", "古王朝", "境界領",
};
const char* const gRegionNames[kPlaceNameCount] = {
    "？？？？", "白霧の森", "王都", "港町", "鉱山街", "大聖堂", "国境砦", "氷の湖", "旧街道", "廃墟",
};

namespace {

constexpr int32_t kTabX[kRecordPageCount] = {328, 418, 505, 598, 685};
constexpr int32_t kTabLookY[4] = {352, 384, 416, 448};
constexpr int32_t kSwitchLoadOffset = 112;  // the load form's switch shows "to save"
constexpr int32_t kCaptionX = 43, kCaptionY = 6;
constexpr DibRect kSaveCaption = {0, 480, 127, 517};
constexpr DibRect kLoadCaption = {128, 480, 255, 517};
// Caption colours by the slot's look (normal, hovered, hovered and pressed).
constexpr uint32_t kPlaceColour[3] = {0xC0C0C0, 0xFFFFFF, 0xC0C0FF};
constexpr uint32_t kDateColour[3] = {0x3ED2E8, 0x214D58, 0x4C1F26};
// The party-flag icons relative to the slot, seven on each of two rows.
constexpr int32_t kFlagIconX[7] = {399, 436, 474, 511, 549, 586, 623};
constexpr int32_t kFlagIconY[2] = {13, 45};

constexpr char kDamagedSlotText[] = "ファイルが壊れています。";

constexpr int32_t kCompositionLayer = 7;  // the scene layer that holds the next complete picture

DibSurface gSlotThumbnail;  // one slot's thumbnail on its way to the screen

void SetUpButtons() {
  for (int32_t i = 0; i < kRecordButtonCount; ++i) {
    ButtonRecord& b = gRecordButtons[i];
    // Clears what the last visit left in the record, such as the load form's picture offset on the
    // switch.
    b = ButtonRecord{};
    b.source = &gRecordPart;
    // Up and down run through all buttons in one ring; adding the count before the modulo keeps
    // button 0 from giving -1.
    b.neighbour[kButtonUp] = (i + kRecordButtonCount - 1) % kRecordButtonCount;
    b.neighbour[kButtonDown] = (i + 1) % kRecordButtonCount;
    b.neighbour[kButtonLeft] = b.neighbour[kButtonRight] = -1;
    int32_t sourceX = 0;
    if (i < kRecordFirstTab) {
      b.x = 51, b.y = 64 + 96 * i, b.w = 698, b.h = 88;
      for (int32_t look = 0; look < 4; ++look) b.look[look][0] = 0, b.look[look][1] = 88 * look;
      continue;
    }
    if (i < kRecordSwitch) {
      int32_t tab = i - kRecordFirstTab;
      b.x = kTabX[tab], b.y = 5, b.w = 64, b.h = 32;
      sourceX = 64 * tab;
      // The five tabs form a ring of their own: left of tab 0 is (0 + 5 - 1) % 5 = 4.
      b.neighbour[kButtonLeft] = kRecordFirstTab + (tab + kRecordPageCount - 1) % kRecordPageCount;
      b.neighbour[kButtonRight] = kRecordFirstTab + (tab + 1) % kRecordPageCount;
    } else {
      b.x = i == kRecordSwitch ? 40 : 653, b.y = 566, b.w = 112, b.h = 32;
      sourceX = i == kRecordSwitch ? 432 : 320;
      b.neighbour[kButtonLeft] = b.neighbour[kButtonRight] = i == kRecordSwitch ? kRecordBack : kRecordSwitch;
    }
    for (int32_t look = 0; look < 4; ++look) b.look[look][0] = sourceX, b.look[look][1] = kTabLookY[look];
  }
}

int32_t AbsoluteSlot(int32_t onPage) { return gRecord.page * kRecordSlotsPerPage + onPage; }

const SaveSlotHeader& HeaderOf(int32_t onPage) { return gSaveSlotHeaders[AbsoluteSlot(onPage)]; }

// The save form's switch leads to the load form, of no use while no slot holds a game.
void RefreshSwitch() {
  // Does nothing in the load form, where OpenRecordScreen decides about the switch by the game
  // mode.
  if (gRecord.form == kRecordFormSave) ButtonGroupSetDisabled(&gRecordGroup, kRecordSwitch, gUsedSlotCount == 0);
}

// A place word from a file may hold anything; an unknown place shows as the mysterious one.
const char* PlaceName(const char* const* names, uint32_t word) { return names[word < (uint32_t)kPlaceNameCount ? word : 0]; }

// Draws a slot's thumbnail, place, date and party icons over its button picture, so the button
// must be drawn first. Positions are relative to the button, and the colours follow its look.
int DrawSlotContents(DibSurface* target, int32_t onPage) {
  const ButtonRecord& b = gRecordButtons[onPage];
  const SaveSlotHeader& h = HeaderOf(onPage);
  int32_t x = gRecordGroup.x + b.x, y = gRecordGroup.y + b.y;
  // A press counts only while the slot is hovered; pressed alone gives the normal colours.
  int32_t look = b.hovered && b.pressed ? 2 : b.hovered ? 1 : 0;
  TextStyle style;
  TextStyleInit(&style);
  SetTextStyleHeight(&style, 14);
  style.shadowOn = 1;
  style.colour = kPlaceColour[look];
  if (gSlotThumbnail.IsEmpty() && !gSlotThumbnail.CreateDibSurface(kThumbnailWidth, kThumbnailHeight, 24)) return 0;
  // A header a save cannot have written: its thumbnail and numbers would be noise. A blank picture
  // stands in, so the slot picture's own words for an empty slot stay covered as under a thumbnail.
  const int intact = SlotHeaderIntact(h);
  if (intact) {
    // The pixels are written straight into the surface's memory, so the surface has to be told
    // before it is drawn.
    std::memcpy(gSlotThumbnail.bits, h.thumbnail, kThumbnailBytes);
    gSlotThumbnail.MarkDibWritten();
  } else {
    gSlotThumbnail.ClearDibSurface(0);
  }
  if (!target->BlitDibSurfaceAll(&gSlotThumbnail, x + 46, y + 7)) return 0;
  // The message takes the country's place and ends the drawing, so no word, date or flag of a
  // damaged header is used.
  if (!intact) return DrawGlyphText(&style, target, x + 157, y + 24, kDamagedSlotText);
  if (!DrawGlyphText(&style, target, x + 157, y + 24, PlaceName(gCountryNames, h.placeWords[0]))) return 0;
  if (!DrawGlyphText(&style, target, x + 269, y + 24, PlaceName(gRegionNames, h.placeWords[1]))) return 0;

  SetTextStyleHeight(&style, 16);
  style.shadowOn = 0;
  style.colour = kDateColour[look];
  char text[64];
  std::snprintf(text, sizeof text, "%d/ %2d/ %2d", (int)h.year, (int)h.month, (int)h.day);
  if (!DrawGlyphText(&style, target, x + 221, y + 64, text)) return 0;
  std::snprintf(text, sizeof text, "%2d:%02d", (int)h.hour, (int)h.minute);
  if (!DrawGlyphText(&style, target, x + 333, y + 64, text)) return 0;

  for (int32_t k = 0; k < kPartyFlagCount; ++k) {
    if (!h.partyFlags[k]) continue;
    DibRect icon = {32 * k, 520, 32 * k + 31, 547};
    // Flag 9 falls in column 2 of row 1, at x + 474, y + 45, with its picture at source x 288. The
    // tables hold 14 places, so more flags would need another row.
    if (!target->BlitDibSurfaceKey(&gRecordPart, x + kFlagIconX[k % 7], y + kFlagIconY[k / 7], icon)) return 0;
  }
  return 1;
}

int OpenRecordScreen() {
  if (gRecordPart.IsEmpty() && !LoadSystemImage(&gRecordPart, "RecordPart")) return 0;
  if (gRecordBack.IsEmpty() && !LoadSystemImage(&gRecordBack, "RecordBack")) return 0;
  SetUpButtons();
  ButtonGroupInit(ButtonGroupEnableSound(&gRecordGroup), gRecordButtons, kRecordButtonCount, 0, 0);
  DibRect caption = kSaveCaption;
  if (gRecord.form == kRecordFormSave) {
    RefreshSwitch();
  } else {
    caption = kLoadCaption;
    gRecordButtons[kRecordSwitch].offsetX = kSwitchLoadOffset;
    // Saving is only for a game in progress, not from the title nor in the middle of a battle.
    int noSave = gBaseMode == kModeTitle || (gBaseMode == kModeScenario && SceneCommandIs(gScriptScene, "SIMULATION"));
    ButtonGroupSetDisabled(&gRecordGroup, kRecordSwitch, noSave);
  }
  // The caption goes into the kept background itself. Both captions are 128 by 38 pixels at the
  // same spot, so each opening fully covers the one of the other form.
  if (!gRecordBack.BlitDibSurface(&gRecordPart, kCaptionX, kCaptionY, caption)) return 0;
  if (!gNextScreen.CopyDibSurface(&gRecordBack)) return 0;
  // The page of the last visit is kept. Selecting it again also marks its slots dirty and, in the
  // load form, disables the empty ones, so it must come before the drawing.
  RecordPageSelect(gRecord.page);
  if (!RecordSlotsDraw(&gNextScreen) || !CrossFadeScreen(64)) return 0;
  gRecord.state = kRecordRunning;
  return 1;
}

int RunRecordScreen() {
  int update = ButtonGroupUpdate(&gRecordGroup);
  if (ButtonGroupCheckCancel(&gRecordGroup, kRecordBack)) {
    if (!CrossFadeScreen(64, gBackScreen)) return 0;
    ReturnGameMode();
    return 1;
  }
  int32_t decided = update == kButtonDecided ? gRecordGroup.decided : -1;
  if (decided >= kRecordFirstSlot && decided < kRecordFirstTab) {
    // Pending changes are drawn first so that both copies are current: gRecordBackScreen is the
    // picture to return to, gNextScreen the one the dialog fades in on.
    if (!RecordSlotsDraw(&gWorkScreen)) return 0;
    if (!gRecordBackScreen.CopyDibSurface(&gWorkScreen) || !gNextScreen.CopyDibSurface(&gWorkScreen)) return 0;
    if (!ConfirmDialog(nullptr, 1, gRecord.form == kRecordFormSave ? kConfirmSave : kConfirmLoad)) return 0;
    if (!CrossFadeScreen(64)) return 0;
    // The slot is kept relative to the page, which cannot change while the confirmation runs;
    // AbsoluteSlot joins the two later.
    gRecord.slot = decided;
    gRecord.state = kRecordConfirming;
    return 1;
  }
  if (decided >= kRecordFirstTab && decided < kRecordSwitch) RecordPageSelect(decided - kRecordFirstTab);
  if (!RecordSlotsDraw(&gWorkScreen)) return 0;
  // Only sets up the other form: its state goes back to opening, so the next step rebuilds the
  // buttons and fades over on the same page.
  if (decided == kRecordSwitch) return gRecord.form == kRecordFormSave ? LoadMode(1) : SaveMode(1);
  return 1;
}

// The running script's name and the battle are given up before the file is read, so there is no
// game to go back to when reading fails, and the way out is the title.
int LoadChosenSlot() {
  gScriptScene.scriptName[0] = 0;
  gNextScreen.ClearDibSurface(0);
  if (!CrossFadeScreen(32)) return 0;
  SoundBgmStop(0);
  // Loaded from a battle's system menu, the game leaves that battle for good, as its other exits do.
  SimulationRelease();
  if (!SaveLoadSlot(kSlotLoad, AbsoluteSlot(gRecord.slot))) {
    ErrorMessage("Load Error!", "ファイルが壊れています。\n読み込みに失敗しました。\n\nタイトルに戻ります。");
    return TitleMode(1);
  }
  SetSkipMode(1, 0);
  if (!CrossFadeScreen(32, gScriptScene.layerPtr[kCompositionLayer])) return 0;
  EnableSystemMenuKeepSkip(1);
  if (!ScenarioMode(1)) return 0;
  SoundSystemVoicePlay(4);
  return 1;
}

void SaveChosenSlot() {
  SoundSystemVoicePlay(3);
  int32_t slot = AbsoluteSlot(gRecord.slot);
  if (!SaveLoadSlot(kSlotSave, slot)) return;  // the slot table stays as it was
  // The table takes the header of the record just saved, so the slot shows its new contents
  // without the file being read again.
  gSaveSlotHeaders[slot] = gSaveRecord.header;
  // The count must come before RefreshSwitch, which reads it: the first save raises it from 0 to 1
  // and opens the way to the load form.
  CountUsedSlots();
  RefreshSwitch();
  // The fade back still shows the picture from before the save; this mark makes the next running
  // step draw the new contents.
  gRecordButtons[gRecord.slot].dirty = 1;
  RefreshMenuItems();
}

int RunConfirmation() {
  int32_t answer = kConfirmNothing;
  if (!ConfirmDialog(&answer, 0, 0)) return 0;
  // No answer yet: the state stays at confirming and the dialog is asked again next step.
  if (answer == kConfirmNothing) return 1;
  if (answer == kConfirmYes) {
    if (gRecord.form == kRecordFormLoad) return LoadChosenSlot();
    SaveChosenSlot();
  }
  if (!CrossFadeScreen(64, &gRecordBackScreen)) return 0;
  gRecord.state = kRecordRunning;
  return 1;
}

}  // namespace

void CountUsedSlots() {
  gUsedSlotCount = 0;
  for (const SaveSlotHeader& h : gSaveSlotHeaders) gUsedSlotCount += h.valid != 0;
}

void RecordPageSelect(int32_t page) {
  // The old tab is enabled before the new one is disabled. When both are the same, as on opening,
  // the other order would leave the current tab enabled.
  ButtonGroupSetDisabled(&gRecordGroup, kRecordFirstTab + gRecord.page, 0);
  ButtonGroupSetDisabled(&gRecordGroup, kRecordFirstTab + page, 1);
  gRecord.page = page;
  for (int32_t i = 0; i < kRecordSlotsPerPage; ++i) {
    gRecordButtons[i].dirty = 1;
    // In the save form an empty slot stays open to choice, as a save may go there.
    if (gRecord.form == kRecordFormLoad) ButtonGroupSetDisabled(&gRecordGroup, i, !HeaderOf(i).valid);
  }
}

int RecordSlotsDraw(DibSurface* target) {
  for (int32_t i = 0; i < kRecordSlotsPerPage; ++i) {
    // A clean slot is skipped along with its contents, because drawing the button alone would wipe
    // out the thumbnail and text.
    if (!gRecordButtons[i].dirty) continue;
    if (!ButtonGroupDrawButton(&gRecordGroup, i, target, &gRecordBack, nullptr)) return 0;
    if (!gRecordButtons[i].disabled && HeaderOf(i).valid && !DrawSlotContents(target, i)) return 0;
  }
  for (int32_t i = kRecordFirstTab; i < kRecordButtonCount; ++i)
    if (!ButtonGroupDrawButton(&gRecordGroup, i, target, &gRecordBack, nullptr)) return 0;
  return 1;
}

int RecordScreen(int arg) {
  // A nonzero argument only records the form and the opening state; pictures are loaded and drawn
  // by the next call with 0.
  if (arg) {
    gRecord.form = arg == 1 ? kRecordFormSave : kRecordFormLoad;
    gRecord.state = kRecordOpening;
    return 1;
  }
  switch (gRecord.state) {
    case kRecordOpening: return OpenRecordScreen();
    case kRecordConfirming: return RunConfirmation();
  }
  return RunRecordScreen();
}

int SaveMode(int init) {
  if (!init) return RecordScreen(0);
  // When the mode change is refused, the form is left as it was and the call still returns 1, so a
  // refusal does not count as a failure.
  return SetGameMode(kModeSave) ? RecordScreen(1) : 1;
}

int LoadMode(int init) {
  if (!init) return RecordScreen(0);
  return SetGameMode(kModeLoad) ? RecordScreen(2) : 1;
}
