/*
 * Runs one frame of menu input over a table of buttons and keeps the state that drawing later
 * reads. ButtonGroupUpdate sends the frame to the keyboard or the mouse step; only when that step
 * reports nothing does it test for a change of mode. Both steps write their outcome through the
 * group's result, and change button flags through setters that mark a record dirty when its look
 * may differ. Bind a table with ButtonGroupInit first, update once a frame, and ask
 * ButtonGroupCheckCancel after the update, since it reads that frame's result and decision.
 */
#include "graphics/gdi/button_group.h"

#include "base/input.h"
#include "platform/input.h"

ButtonSounds gButtonSounds;

namespace {

// Stands for no button as well as no direction, and equals the -1 used in the neighbour tables.
constexpr int32_t kNone = -1;
constexpr int32_t kRepeatDelay = 10;  // frames a held arrow waits before it repeats
// In ButtonDirection order, so the position of a key here is also its neighbour index.
const int kArrowKeys[4] = {kVkUp, kVkDown, kVkLeft, kVkRight};
// A menu without a link in the asked direction is walked across its other axis instead.
const int32_t kCrossDirection[4] = {kButtonLeft, kButtonRight, kButtonUp, kButtonDown};

void Play(const ButtonGroup* g, void (*sound)()) {
  if (g->soundOn && sound) sound();
}

// Rejects -1 too, and everything when count is 0, so a group bound to a null table is never
// indexed after this test.
bool Valid(const ButtonGroup* g, int32_t index) { return index >= 0 && index < g->count; }

// Does no range check; the index must have passed Valid.
bool Usable(const ButtonGroup* g, int32_t index) {
  const ButtonRecord& b = g->buttons[index];
  return !b.disabled && !b.hidden;
}

// A link that points outside the table counts as no link.
int32_t Neighbour(const ButtonGroup* g, int32_t index, int32_t dir) {
  int32_t n = g->buttons[index].neighbour[dir];
  return Valid(g, n) ? n : kNone;
}

// Unsigned compares, so a mouse left of or above the button is outside as well.
bool MouseOver(const ButtonGroup* g, int32_t index) {
  const ButtonRecord& b = g->buttons[index];
  // With the group at x 100 and a button at x 20, 50 wide, mouse x 120 to 169 is inside; 119 wraps
  // to 4294967295 and 170 gives 50, so both miss.
  uint32_t dx = (uint32_t)gMouse.x - (uint32_t)g->x - (uint32_t)b.x;
  uint32_t dy = (uint32_t)gMouse.y - (uint32_t)g->y - (uint32_t)b.y;
  return dx < (uint32_t)b.w && dy < (uint32_t)b.h;
}

// Enter with Alt held is not a decision.
bool EnterDecides() { return KeyIsPressed(kVkReturn) && !KeyIsDown(kVkMenu); }

// Held arrows move once, then wait kRepeatDelay frames, then move every frame. With Ctrl or Shift
// held the arrows belong to someone else.
int32_t ReadArrow(ButtonGroup* g) {
  // Leaves lastDir and repeatCount as they are, so an arrow still held when the modifier is let go
  // carries on its old count.
  if (KeyIsDown(kVkControl) || KeyIsDown(kVkShift)) return kNone;
  int32_t dir = kNone;
  // With several arrows down, the first in the order up, down, left, right wins.
  for (int32_t d = 0; d < 4 && dir == kNone; ++d)
    if (KeyIsDown(kArrowKeys[d])) dir = d;
  if (dir == kNone) {
    g->lastDir = kNone;
    return kNone;
  }
  if (dir != g->lastDir) {
    g->repeatCount = 0;
    g->lastDir = dir;
    return dir;
  }
  // An arrow pressed in frame 1 moves in frame 1, is silent in frames 2 to 11 while the count
  // climbs to 10, and moves in each frame from 12 on.
  if (g->repeatCount < kRepeatDelay) {
    ++g->repeatCount;
    return kNone;
  }
  return dir;
}

int32_t SetResult(ButtonGroup* g, int32_t result, void (*sound)()) {
  g->result = result;
  Play(g, sound);
  return result;
}

// Enter is tested before the arrows and ends the step, so a decision and a move never fall in the
// same frame.
int32_t UpdateKeyboard(ButtonGroup* g) {
  g->lastCursor = g->cursor;
  g->result = kButtonNothing;
  // A cursor left on a button that was disabled since does not decide it.
  if (EnterDecides() && Valid(g, g->cursor) && Usable(g, g->cursor)) {
    g->pressed = g->decided = g->cursor;
    ButtonGroupSetPressed(g, g->cursor, 1);
    return SetResult(g, kButtonDecided, gButtonSounds.decided);
  }
  // Ends the pressed look one update after Enter set it, or that of a button the mouse still held
  // when keyboard mode began.
  if (Valid(g, g->pressed)) {
    ButtonGroupSetPressed(g, g->pressed, 0);
    g->pressed = kNone;
  }
  int32_t dir = ReadArrow(g);
  if (dir == kNone || !Valid(g, g->cursor)) return kButtonNothing;
  int32_t n = Neighbour(g, g->cursor, dir);
  if (n == kNone) return kButtonNothing;
  // Skips unusable buttons along the links; the last button of an open chain is taken as it is.
  // A ring of unusable buttons leaves the cursor alone.
  int32_t steps = 0;
  // With down links 0 to 1 to 2 and button 1 disabled, Down on 0 starts at n = 1, steps on to 2
  // and stops there. The count limit ends a walk round a ring.
  for (;; ++steps) {
    if (steps == g->count) return kButtonNothing;
    int32_t m = Neighbour(g, n, dir);
    if (m == kNone || Usable(g, n)) break;
    n = m;
  }
  g->cursor = n;
  // An unchanged cursor skips this, because clearing and setting the same flag would mark the
  // button dirty for nothing.
  if (n != g->prevCursor) ButtonGroupSetHover(g, n);
  g->prevCursor = g->lastCursor = n;
  return SetResult(g, kButtonMoved, gButtonSounds.moved);
}

// A press only arms a button; the decision comes with the release over the same button. While the
// button is held, the drag branch returns early, so no other button picks up the hover.
int32_t UpdateMouse(ButtonGroup* g) {
  g->result = kButtonNothing;
  if (gMouse.leftReleased && Valid(g, g->pressed)) {
    int32_t b = g->pressed;
    ButtonGroupSetPressed(g, b, 0);
    g->decided = b;
    g->pressed = kNone;
    // A button disabled while it was held is not decided.
    if (MouseOver(g, b) && Usable(g, b)) {
      ButtonGroupSetHover(g, b);
      return SetResult(g, kButtonDecided, gButtonSounds.decided);
    }
    // Released elsewhere: the step goes on to the search below, so the button now under the mouse
    // can be hovered in this same frame.
    ButtonGroupSetHover(g, kNone);
    g->decided = kNone;
  } else if (gMouse.leftDown && !gMouse.leftPressed && Valid(g, g->pressed)) {
    // Dragging a held button: it shows hovered only while the mouse is over it.
    int32_t b = g->pressed;
    int32_t over = MouseOver(g, b) ? 1 : 0;
    if (over == g->buttons[b].hovered) return kButtonNothing;
    ButtonGroupSetHover(g, over ? b : kNone);
    ButtonGroupSetHoverFlag(g, b, over);
    return SetResult(g, kButtonMoved, gButtonSounds.moved);
  }
  int32_t under = kNone;
  for (int32_t i = 0; i < g->count && under == kNone; ++i)
    if (Usable(g, i) && MouseOver(g, i)) under = i;
  if (under != g->hovered) {
    ButtonGroupSetHover(g, under);
    // Moving off onto empty space clears the hover but reports nothing and plays no sound.
    if (under != kNone) SetResult(g, kButtonMoved, gButtonSounds.moved);
  }
  if (under != kNone && gMouse.leftPressed) {
    g->pressed = under;
    ButtonGroupSetPressed(g, under, 1);
  }
  return g->result;
}

// dir kNone: entered by Enter.
void EnterKeyboard(ButtonGroup* g, int32_t dir) {
  if (g->cursor == kNone) g->cursor = 0;
  if (!Valid(g, g->cursor)) return;
  int32_t walk;
  // Enter has no direction of its own, so the down links are walked, or else the right ones; a
  // start button with neither leaves the group in mouse mode.
  if (dir == kNone) {
    if (Neighbour(g, g->cursor, kButtonDown) != kNone)
      walk = kButtonDown;
    else if (Neighbour(g, g->cursor, kButtonRight) != kNone)
      walk = kButtonRight;
    else
      return;
  } else {
    walk = Neighbour(g, g->cursor, dir) != kNone ? dir : kCrossDirection[dir];
  }
  // The key that enters keyboard mode only selects the first usable button.
  int32_t c = g->cursor;
  int32_t steps = 0;
  // A usable start button is taken without a step. Running off an open end, or taking count steps
  // round unusable buttons, keeps mouse mode.
  for (; steps < g->count && !Usable(g, c); ++steps) {
    c = Neighbour(g, c, walk);
    if (c == kNone) return;
  }
  if (steps == g->count) return;
  g->keyboardMode = 1;
  g->cursor = g->prevCursor = g->lastCursor = c;
  // CheckModeSwitch compares the mouse with this position, so a resting mouse does not end
  // keyboard mode.
  g->mouseX0 = gMouse.x;
  g->mouseY0 = gMouse.y;
  // If the arrow held is the direction walked, the next frame treats it as a repeat and it waits
  // out the delay instead of moving at once.
  g->lastDir = walk;
  g->repeatCount = 0;
  ButtonGroupSetHover(g, c);
  SetResult(g, kButtonSwitched, gButtonSounds.modeSwitched);
}

void CheckModeSwitch(ButtonGroup* g) {
  if (g->keyboardMode) {
    if (gMouse.x != g->mouseX0 || gMouse.y != g->mouseY0 || gMouse.leftReleased || gMouse.rightReleased) {
      g->keyboardMode = 0;
      g->lastCursor = kNone;
      SetResult(g, kButtonSwitched, gButtonSounds.modeSwitched);
    }
    return;
  }
  // The cursor trails the hover in mouse mode, so the keyboard takes over from the hovered button,
  // or from button 0.
  g->cursor = g->hovered != kNone ? g->hovered : 0;
  int32_t dir = ReadArrow(g);
  if (dir != kNone)
    EnterKeyboard(g, dir);
  else if (EnterDecides())
    EnterKeyboard(g, kNone);
}

// Stores strictly 0 or 1, which the drag test in UpdateMouse relies on when it compares hovered
// with its own 0 or 1.
void SetFlag(ButtonRecord* b, int32_t* field, int32_t flag) {
  flag = flag ? 1 : 0;
  if (*field != flag) b->dirty = 1;
  *field = flag;
}

}  // namespace

// The order of the parameters differs from that of the ButtonSounds fields, and as all have one
// type the compiler will not notice a swap.
void ButtonGroupSetSounds(void (*decided)(), void (*cancel)(), void (*moved)(), void (*modeSwitched)()) {
  gButtonSounds.decided = decided;
  gButtonSounds.cancel = cancel;
  gButtonSounds.moved = moved;
  gButtonSounds.modeSwitched = modeSwitched;
}

ButtonGroup* ButtonGroupEnableSound(ButtonGroup* group) {
  group->soundOn = 1;
  return group;
}

// Keeps the pointer to the table, so the table must outlive the group's use. Disabled and hidden
// flags must be set after this call, which zeroes them; soundOn is left alone.
void ButtonGroupInit(ButtonGroup* group, ButtonRecord* buttons, int32_t count, int32_t x, int32_t y) {
  ButtonGroup* g = group;
  g->buttons = buttons;
  g->count = buttons ? count : 0;
  g->x = x;
  g->y = y;
  g->keyboardMode = 0;
  g->cursor = g->prevCursor = g->lastCursor = kNone;
  g->hovered = g->pressed = g->decided = kNone;
  g->lastDir = kNone;
  g->repeatCount = 0;
  g->result = kButtonNothing;
  for (int32_t i = 0; i < g->count; ++i) {
    ButtonRecord& b = buttons[i];
    b.offsetX = b.offsetY = 0;
    b.hovered = b.pressed = b.disabled = b.hidden = 0;
    b.dirty = 1;
  }
  KeyClearAll();
  MouseClear();
}

int ButtonGroupInitDraw(ButtonGroup* group, ButtonRecord* buttons, int32_t count, DibSurface* target, void* hdc) {
  ButtonGroupInit(group, buttons, count, 0, 0);
  return ButtonGroupDraw(group, target, nullptr, hdc);
}

// Changes the record only; group->hovered is kept in step by ButtonGroupSetHover.
void ButtonGroupSetHoverFlag(ButtonGroup* group, int32_t index, int32_t flag) {
  if (!Valid(group, index)) return;
  ButtonRecord* b = &group->buttons[index];
  SetFlag(b, &b->hovered, flag);
}

void ButtonGroupSetPressed(ButtonGroup* group, int32_t index, int32_t flag) {
  if (!Valid(group, index)) return;
  ButtonRecord* b = &group->buttons[index];
  SetFlag(b, &b->pressed, flag);
}

void ButtonGroupSetDisabled(ButtonGroup* group, int32_t index, int32_t flag) {
  if (!Valid(group, index)) return;
  ButtonRecord* b = &group->buttons[index];
  SetFlag(b, &b->disabled, flag);
  // Needs no dirty mark of its own, as the disabled picture does not depend on these two flags.
  if (flag) b->hovered = b->pressed = 0;
}

void ButtonGroupSetHidden(ButtonGroup* group, int32_t index, int32_t flag) {
  if (!Valid(group, index)) return;
  ButtonRecord* b = &group->buttons[index];
  SetFlag(b, &b->hidden, flag);
  if (flag) b->hovered = b->pressed = 0;
}

// Clears the old button before setting the new one, so passing the current index again still ends
// with it hovered.
void ButtonGroupSetHover(ButtonGroup* group, int32_t index) {
  ButtonGroupSetHoverFlag(group, group->hovered, 0);
  group->hovered = Valid(group, index) ? index : kNone;
  ButtonGroupSetHoverFlag(group, group->hovered, 1);
}

int ButtonGroupUpdate(ButtonGroup* group) {
  int32_t result = group->keyboardMode ? UpdateKeyboard(group) : UpdateMouse(group);
  if (result == kButtonNothing) CheckModeSwitch(group);
  // Read from the group, because CheckModeSwitch may have replaced the step's result.
  return group->result;
}

int ButtonGroupCheckCancel(ButtonGroup* group, int32_t cancelIndex) {
  // A decision outranks Esc and the right button, and its own sound has already played, so no
  // cancel sound follows.
  if (group->result == kButtonDecided) return group->decided == cancelIndex;
  if (!KeyIsReleased(kVkEscape) && !gMouse.rightReleased) return 0;
  KeyClear(kVkEscape);
  gMouse.rightReleased = 0;
  ButtonGroupPlayCancel(group);
  return 1;
}

void ButtonGroupPlayCancel(const ButtonGroup* group) { Play(group, gButtonSounds.cancel); }
