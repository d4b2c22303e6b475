// The organisation screen's input: the six sortie slots, the character list at the left and the
// buttons, each turned into the screen's next step and, for the buttons that leave, V[0].
#pragma once
#include <cstdint>

struct DcnLayout;

enum OrgStep : int32_t {
  kOrgStepInput = 2,
  kOrgStepStatus = 3,
  kOrgStepStatusRuns = 4,
  kOrgStepMenu = 5,
  kOrgStepFadeOut = 45,
};

struct OrgScreenState {
  int32_t page, lastPage;
  int32_t listHover;  // person under the mouse in the list, -1 = none
  int32_t slotHover;  // person under the mouse in the slots, -1 = none
  int32_t listChanged;
  int32_t buttonHover;  // id of the button under the mouse, 32767 = none
};
extern OrgScreenState gOrgScreen;

// Top-left corners of the six 144x136 slots.
extern const int32_t kSortieSlotPos[6][2];
// The first slot whose rectangle (edges included) holds the point; -1 when none.
int SortieSlotHit(int32_t x, int32_t y);

// The page number and the page count into text item (3, 0) in bitmap font 1; the page is kept
// within the last page.
void DrawOrgPage(DcnLayout* layout);

// What the character list makes of this frame's input, given the person under the mouse (-1 =
// none), the list's scroll answer (1 the wheel turned inside the area, 0 in the area, -1 outside)
// and the page it turned to: 0 nothing, 1 consumed, 2 open the status screen on that person.
// A right click on a person puts the person into the sortie while there is room (*joined = 1).
int OrgListAnswer(DcnLayout* layout, int32_t hovered, int scroll, int32_t scrolledPage, int* joined);

// The buttons: group 0 id 0 leaves with V[0] = 0, ids 1 and 2 with V[0] = 1, id 3 opens the system
// menu; group 3 turns the list pages. Returns the next step.
int32_t OrgButtonInput(DcnLayout* layout);
