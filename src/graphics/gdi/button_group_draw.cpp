// Drawing the buttons of a group from their sprite sheets.
#include "graphics/gdi/button_group.h"

namespace {

bool Valid(const ButtonGroup* g, int32_t index) { return index >= 0 && index < g->count; }

// Right and bottom are inclusive: group x 100, button x 20 and width 50 give 120 to 169, the same
// span the mouse test accepts.
DibRect ScreenRect(const ButtonGroup* g, const ButtonRecord& b) {
  int32_t x = g->x + b.x, y = g->y + b.y;
  return {x, y, x + b.w - 1, y + b.h - 1};
}

// The picture the button's state shows: pressed only while the mouse is still over it.
DibRect SourceRect(const ButtonRecord& b) {
  // Disabled outranks the other states. A held button the mouse has been dragged off has pressed
  // without hovered and shows the normal picture.
  int32_t look = b.disabled                ? kLookDisabled
                 : b.hovered && b.pressed  ? kLookPressed
                 : b.hovered               ? kLookHover
                                           : kLookNormal;
  // The offset shifts all four pictures alike, so one button can switch to another set on its
  // sheet.
  int32_t x = b.look[look][0] + b.offsetX, y = b.look[look][1] + b.offsetY;
  return {x, y, x + b.w - 1, y + b.h - 1};
}

}  // namespace

int ButtonGroupRestoreButton(const ButtonGroup* group, int32_t index, DibSurface* target, const DibSurface* background) {
  if (!Valid(group, index) || !target) return 0;
  return target->BlitDibSurfaceRect(background, ScreenRect(group, group->buttons[index]));
}

int ButtonGroupPresentButton(const ButtonGroup* group, int32_t index, const DibSurface* target, void* hdc) {
  if (!Valid(group, index) || !target) return 0;
  DibRect r = ScreenRect(group, group->buttons[index]);
  const ButtonRecord& b = group->buttons[index];
  // Target and window share coordinates, hence the same corner twice.
  return target->PresentDibSurfaceRect(hdc, r.left, r.top, r.left, r.top, b.w, b.h);
}

int ButtonGroupDrawButton(ButtonGroup* group, int32_t index, DibSurface* target, const DibSurface* background, void* hdc) {
  if (!Valid(group, index) || !target) return 0;
  ButtonRecord& b = group->buttons[index];
  if (!b.dirty) return 1;
  // Cleared before any blit, so a button that fails to draw is not tried again until something
  // marks it dirty.
  b.dirty = 0;
  if (!b.source || b.source->IsEmpty()) return 0;
  // A hidden button is erased by putting its background back; without a background the target
  // stays as it is.
  if (b.hidden) return background ? ButtonGroupRestoreButton(group, index, target, background) : 1;
  // Must come before the keyed blit, which leaves key-coloured pixels untouched and would let the
  // previous picture show through.
  if (background && !ButtonGroupRestoreButton(group, index, target, background)) return 0;
  DibRect screen = ScreenRect(group, b);
  if (!target->BlitDibSurfaceKey(b.source, screen.left, screen.top, SourceRect(b))) return 0;
  return hdc ? ButtonGroupPresentButton(group, index, target, hdc) : 1;
}

int ButtonGroupDraw(ButtonGroup* group, DibSurface* target, const DibSurface* background, void* hdc) {
  // Buttons after a failing one keep their dirty mark for the next call.
  for (int32_t i = 0; i < group->count; ++i)
    if (!ButtonGroupDrawButton(group, i, target, background, hdc)) return 0;
  return 1;
}

int ButtonGroupDrawEach(ButtonGroup* group, int (*draw)(int32_t x, int32_t y, DibRect source)) {
  for (int32_t i = 0; i < group->count; ++i) {
    ButtonRecord& b = group->buttons[i];
    // The dirty flag is not consulted, so each call hands over every shown button.
    b.dirty = 0;
    if (b.hidden) continue;
    DibRect screen = ScreenRect(group, b);
    if (!draw(screen.left, screen.top, SourceRect(b))) return 0;
  }
  return 1;
}

int ButtonGroupStep(ButtonGroup* group, DibSurface* target, const DibSurface* background, void* hdc, int* result) {
  // Returns before *result is written, so the caller must not read it after this 0.
  if (group->count <= 0 || !group->buttons) return 0;
  *result = ButtonGroupUpdate(group);
  // Runs after the update, so flags changed by this frame's input are drawn in the same frame.
  return ButtonGroupDraw(group, target, background, hdc);
}
