// The status and outfit screen (screen 21, and nested in the organisation screen): one party
// member's figures, skills and eleven hard points; stat and skill points are spent here and items
// put on and taken off, with the on-line help describing what lies under the mouse.
#pragma once
#include <cstdint>

#include "graphics/gdi/targa_surface.h"

constexpr int32_t kOutfitHardPoints = 11;
constexpr int32_t kOutfitRows = 9;
constexpr int32_t kOutfitRowH = 56;

struct OutfitEntry {
  int32_t item;      // -1 = none
  int32_t disabled;  // in the other of hard points 2 and 3: listed, not choosable
};
struct OutfitList {
  OutfitEntry entries[300];
  int32_t count;
};
extern OutfitList gOutfitList;

struct DcnLayout;

// The screen's running state.
struct StatusScreenState {
  int32_t person;       // the person the screen opens on
  int32_t shown;        // the person whose page is shown, -1 = none
  int32_t step;
  int32_t equipping;
  int32_t hardPoint;    // the chosen hard point, -1 = none
  int32_t outfitPage, outfitLastPage;
  int32_t listPage, listLastPage;
  int32_t tab;
  int32_t listHover;    // person under the mouse in the character list
  int32_t outfitHover;  // item under the mouse in the outfit list
  int32_t skillHover;   // skill slot under the mouse
  int32_t raiseHover;   // the mouse is on the hovered skill's raise button
  int32_t hardPointHover;
  int32_t buttonHover;  // group x 256 + id of the status layout's item under the mouse
  int32_t switchState;  // the page switch's kept state: 1 only the page's first two items shown
  double fadeLevel;     // the page cross-fade, 1.0 down to 0
};
extern StatusScreenState gStatus;
extern DcnLayout gStatusLayout;  // "Status.dcn"
extern DcnLayout gStcLayout;     // the person's page "Stc<face>.dcn"
extern TargaSurface gStatusPagePicture;  // the previous page, laid over the new one while it fades

// 0 while the screen runs, 1 when it has finished. fadeIn / fadeOut 0: no fade.
int StatusFunc(int32_t fadeIn, int32_t fadeOut);
int InitStatusFunc();
void ReleaseStatus();
// The person the screen opens on.
void SetStatusPerson(int32_t person);
int32_t GetStatusPerson();
// Shows person p's page (-1: the set person). 0 for the person already shown, or after a box.
int LoadStc(int32_t person);

// The outfit category of hard point 0..10 (outside: a box and 0).
int32_t CreateOutfitList(int32_t hardPoint);
// The items of the hard point's category the person owns and may equip, in item order; the item
// in the other of hard points 2 and 3 is listed disabled. Returns the last page, or 0.
int32_t LoadOutfitList(int32_t person, int32_t hardPoint);
// The listed item of the row under the mouse in the outfit list at (4, 34, 240x504) of the
// screen, or -1 (disabled and empty rows too).
int32_t OutfitListHit(int32_t x, int32_t y, int32_t page);
// The skill slot of the row under the mouse in the skill area, or -1.
int32_t SkillSlotAt(int32_t person, int32_t tab, int32_t x, int32_t y);

// The on-line help about an item: its name, description and figures; 0 or less hides the box.
void ShowItemHelp(int32_t item);
// The hard-point strip in the page's part image 1, the chosen slot (or none, -1) framed.
void DrawOutfitSlots(int32_t selected);
// The skill rows of the tab.
void DrawSkillList(TargaSurface* dst, int32_t person, int32_t tab);
// The outfit list page rebuilt in its sheet and laid into dst at (0, 2); nothing before a hard
// point is chosen.
void DrawOutfitList(TargaSurface* dst, int32_t page);
// The sheet and the list; ReleaseOutfitList frees both.
void ReleaseOutfitList();
// The draw callback.
void StatusDraw();
// The person's figures into dst at the status screen's places (x and y are not used).
void DrawStatusFigures(TargaSurface* dst, int32_t x, int32_t y, int32_t person);
