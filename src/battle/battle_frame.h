// One frame of a running battle: the mouse and keys, the camera's scroll, turn, zoom and drag, the
// current turn, every unit's animation and movement, the effect list that carries attacks, skills
// and statuses, and the drawing.
#pragma once
#include <cstdint>

#include "platform/device3d.h"

struct EffectInstance;

extern uint32_t gRightClick;       // the right button was clicked (not dragged) this frame
extern int32_t gDragTotal[2];      // mouse movement summed since the left press
extern uint32_t gSpecialInProgress;
extern uint32_t gSpecialSequence;  // the special attack's shake and flash counters are running
extern int32_t gSpecialCounters[4];

// 0 ends the SIMULATION operation with a failure.
int BattleFrame(int displayOnly, int fading);
void CameraZoom(float delta);
void CameraTurn(float delta);
// Starts or continues the 5-step glide towards screen direction 0..7 (the map's numbering as seen
// on the screen: 0 up); -1 finishes a running glide at once.
void CameraScroll(int32_t direction);
void CameraKeys();
void UnitDisplayUpdate(int32_t cameraOctant, int32_t step);
int EffectsRun();
int EffectArrive(EffectInstance* effect);
int AreaBurst(EffectInstance* effect);
void SpecialSequenceStart(int32_t a, int32_t b, int32_t c, int32_t d);
// The map direction (0..7) of a screen direction for a camera looking from eye to at.
int32_t ScreenToMapDirection(Vec3 eye, Vec3 at, int32_t screenDirection);
// The interface element under a screen point (see gHoverItem), -1 none.
int32_t HoverItemAt(int32_t x, int32_t y);
// The screen direction 0..7 of a point near the window's edge, -1 away from it.
int32_t EdgeScrollDirection(int32_t x, int32_t y, int32_t width, int32_t height);
