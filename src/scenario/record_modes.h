// The record screen in its save (mode 7) and load (mode 8) forms: 25 slots on 5 pages with their
// thumbnails, place names, dates and party flags, a switch to the other form and a back button.
#pragma once
#include <cstdint>

#include "graphics/gdi/button_group.h"

constexpr int32_t kRecordSlotCount = 25;
constexpr int32_t kRecordSlotsPerPage = 5;
constexpr int32_t kRecordPageCount = 5;

// Buttons: 0..4 the page's slots, 5..9 the page tabs, 10 the switch to the other form, 11 back.
enum RecordButton : int32_t { kRecordFirstSlot = 0, kRecordFirstTab = 5, kRecordSwitch = 10, kRecordBack = 11, kRecordButtonCount = 12 };
enum RecordForm : int32_t { kRecordFormSave = 0, kRecordFormLoad = 1 };
enum RecordState : int32_t { kRecordOpening = 0, kRecordRunning = 1, kRecordConfirming = 2 };

struct RecordScreenState {
  int32_t form;   // RecordForm
  int32_t state;  // RecordState
  int32_t page;   // 0..4, kept between openings
  int32_t slot;   // the chosen slot on the page
};
extern RecordScreenState gRecord;
extern ButtonGroup gRecordGroup;
extern ButtonRecord gRecordButtons[kRecordButtonCount];
extern DibSurface gRecordPart;  // "RecordPart": slot, tab and button pictures, captions, party icons
extern DibSurface gRecordBack;  // "RecordBack": the screen's background with the form's caption

// The place names shown on a slot, by the header's first and second place word (0 a mysterious place).
constexpr int32_t kPlaceNameCount = 10;
extern const char* const gCountryNames[kPlaceNameCount];
extern const char* const gRegionNames[kPlaceNameCount];

// init 1 enters the mode and returns 1; init 0 runs one frame; 0 ends the program.
int SaveMode(int init);
int LoadMode(int init);
// arg 1 opens the save form, 2 the load form, 0 runs a frame.
int RecordScreen(int arg);
// Shows the new page's tab selected, marks the slots for redrawing and, in the load form, disables
// the slots that hold no game.
void RecordPageSelect(int32_t page);
// Draws the dirty buttons with the contents of the page's slots onto target.
int RecordSlotsDraw(DibSurface* target);
// Recounts gUsedSlotCount from the slot headers.
void CountUsedSlots();
