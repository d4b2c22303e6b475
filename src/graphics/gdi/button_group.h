// ButtonGroup: the menu widget. Every menu of the game (title, system menu, dialogs, record slots,
// configuration, backlog, gallery, script choices, battle commands) is a group of ButtonRecords
// driven once a frame by ButtonGroupUpdate, which reads this frame's keyboard and mouse state, moves
// the cursor, reports a result code and plays the matching interface sound.
//
// Two navigation modes: in mouse mode the button under the mouse is hovered and a click decides; in
// keyboard mode the arrow keys walk the neighbour links and Enter decides. The first arrow or Enter
// enters keyboard mode; moving the mouse or releasing a mouse button leaves it.
//
// Buttons are drawn from a sprite sheet with its colour key, or by the screen itself through
// ButtonGroupDrawEach.
#pragma once
#include <cstdint>

#include "graphics/gdi/dib_surface.h"

// ButtonGroupUpdate results.
enum ButtonResult : int32_t {
  kButtonNothing = 0,
  kButtonMoved = 1,     // hover or cursor changed
  kButtonDecided = 2,   // the group's decided names the button
  kButtonSwitched = 3,  // navigation switched between mouse and keyboard
};

// Arrow directions, also the index of ButtonRecord::neighbour.
enum ButtonDirection : int32_t { kButtonUp = 0, kButtonDown = 1, kButtonLeft = 2, kButtonRight = 3 };

// The four pictures of a button, the index of ButtonRecord::look.
enum ButtonLook : int32_t { kLookNormal = 0, kLookHover = 1, kLookPressed = 2, kLookDisabled = 3 };

// One button of a screen's table. Positions are relative to the group.
struct ButtonRecord {
  int32_t x, y, w, h;
  int32_t look[4][2];    // source x, y of the normal, hover, pressed and disabled pictures
  int32_t neighbour[4];  // button index up, down, left, right; -1 none
  DibSurface* source;    // the sprite sheet
  int32_t offsetX, offsetY;  // added to every source position
  int32_t dirty;         // needs drawing
  int32_t hovered;
  int32_t pressed;
  int32_t disabled;
  int32_t hidden;        // a disabled or hidden button is not usable
};

// A screen's group; a static object, zero at start.
struct ButtonGroup {
  int32_t keyboardMode;  // 0 mouse, 1 keyboard
  int32_t cursor;        // keyboard cursor, -1 none
  int32_t prevCursor;    // cursor of the previous keyboard move
  int32_t lastCursor;    // cursor at the start of this frame's keyboard step; -1 after leaving it
  int32_t repeatCount;   // frames the current arrow has been held
  int32_t lastDir;       // arrow held last frame, -1 none
  int32_t x, y;          // screen position of the group
  int32_t mouseX0, mouseY0;  // mouse position when keyboard mode was entered
  int32_t result;        // this frame's ButtonResult
  int32_t hovered;       // -1 none
  int32_t pressed;       // held down by the mouse or decided by Enter, -1 none
  int32_t decided;       // valid with kButtonDecided
  ButtonRecord* buttons;
  int32_t count;
  int32_t soundOn;       // 1 when this group plays the interface sounds
};

// The interface sounds all groups share; any may be null.
struct ButtonSounds {
  void (*modeSwitched)();
  void (*decided)();
  void (*moved)();
  void (*cancel)();
};
extern ButtonSounds gButtonSounds;

void ButtonGroupSetSounds(void (*decided)(), void (*cancel)(), void (*moved)(), void (*modeSwitched)());
ButtonGroup* ButtonGroupEnableSound(ButtonGroup* group);

// Binds the table and position and resets the group and every button (offsets 0, flags 0, all
// dirty). Also drops any pending key and mouse edges, so the click that opened the screen is not
// seen by its menu.
void ButtonGroupInit(ButtonGroup* group, ButtonRecord* buttons, int32_t count, int32_t x, int32_t y);
// Init at 0, 0, then ButtonGroupDraw without a background.
int ButtonGroupInitDraw(ButtonGroup* group, ButtonRecord* buttons, int32_t count, DibSurface* target, void* hdc);

// Flag setters: mark the button dirty when the flag changes. Disabling or hiding also drops its
// hovered and pressed flags.
void ButtonGroupSetHoverFlag(ButtonGroup* group, int32_t index, int32_t flag);
void ButtonGroupSetPressed(ButtonGroup* group, int32_t index, int32_t flag);
void ButtonGroupSetDisabled(ButtonGroup* group, int32_t index, int32_t flag);
void ButtonGroupSetHidden(ButtonGroup* group, int32_t index, int32_t flag);
// Moves the hover to index (-1 none).
void ButtonGroupSetHover(ButtonGroup* group, int32_t index);

// One frame of input; returns and stores a ButtonResult.
int ButtonGroupUpdate(ButtonGroup* group);
// After the update: 1 when the button cancelIndex was decided this frame, or, without a decision,
// when Esc or the right button was released this frame (both are then cleared, so one cancel is
// seen once, and the cancel sound plays).
int ButtonGroupCheckCancel(ButtonGroup* group, int32_t cancelIndex);
// The cancel sound, when the group plays its sounds.
void ButtonGroupPlayCancel(const ButtonGroup* group);

// Drawing. Screen rectangles are the group position plus the button's.
// Copies the button's rectangle from background to the same place of target.
int ButtonGroupRestoreButton(const ButtonGroup* group, int32_t index, DibSurface* target, const DibSurface* background);
// Shows the button's rectangle of target on the window drawing context hdc.
int ButtonGroupPresentButton(const ButtonGroup* group, int32_t index, const DibSurface* target, void* hdc);
// Draws a dirty button (background and hdc may be null); a clean one is left alone. 0 when its
// sheet is missing or a blit fails.
int ButtonGroupDrawButton(ButtonGroup* group, int32_t index, DibSurface* target, const DibSurface* background, void* hdc);
// Every button in index order; stops at the first failure.
int ButtonGroupDraw(ButtonGroup* group, DibSurface* target, const DibSurface* background, void* hdc);
// For screens that draw buttons themselves: every button is marked clean and each shown one is
// handed to draw with its screen position and the inclusive source rectangle of its current
// picture. A draw result of 0 stops with 0.
int ButtonGroupDrawEach(ButtonGroup* group, int (*draw)(int32_t x, int32_t y, DibRect source));
// ButtonGroupUpdate into *result, then ButtonGroupDraw. 0 for a group without buttons.
int ButtonGroupStep(ButtonGroup* group, DibSurface* target, const DibSurface* background, void* hdc, int* result);
