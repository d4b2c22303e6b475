// The organisation screen (screen 20): six sortie slots, the paged character list and the panel
// of the person under the mouse. A right click moves a person between list and slots, a left click
// opens the status screen on the person, the buttons leave with V[0] = 0 or 1.
#pragma once
#include <cstdint>

// 0 while the screen runs, 1 when it has finished; V[0] = 0 or 1.
int OrgFunc(int32_t fadeIn, int32_t fadeOut);
int InitOrgFunc();
void ReleaseOrg();
// The character list's part of this frame's input: 0 nothing, 1 consumed, 2 open the status
// screen on the list person under the mouse.
int OrgListInput();

// organise_draw.cpp: the draw callback (panel, layout, slots and list page onto the screen quad),
// the panel of one person (-1 clears it), and the slot picture kept from part image 0 while the
// screen is open.
void OrgDraw();
void DrawOrgInfo(int32_t person);
void KeepOrgSlotPicture();
void ReleaseOrgSlotPicture();
