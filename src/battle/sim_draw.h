// One drawn battle frame: the 3D passes (sky, ground, overlay, shadows, unit sprites, props, water,
// damage numbers and effects) and the interface over them (turn-order list, gauges, round panel,
// party bar, radar, drag marker, fade and the script's pictures).
#pragma once
#include <cstdint>

#include "graphics/d3d/color_quad.h"

extern ColorQuad gSimFade;        // the battle's full-screen fade
extern int32_t gHoverItem;        // the interface element under the mouse: 1..6 party bar slot, 17..20
                                  // radar buttons, 21 the radar, 33 and 34 round panel buttons, -1 none
extern uint32_t gDragStarted, gDragMoving;  // a left drag on the map has started / has moved
extern int32_t gDragPoint[2];     // where the drag started
extern uint32_t gShadowsOff;      // option C is off this frame
extern uint32_t gCutinRunning;    // a special-attack cut-in is playing
extern uint32_t gStatusWindowOpen, gSystemMenuOpen;
extern float gScreenFlashLevel;   // 0..1 while the screen flash is on
extern int32_t gViewCell[2];      // whole x and z of the viewing position the battle frame keeps

int SimDraw(int hideInterface, int showCommands);
// A script scene over the battle: with capture the last picture goes to the work screen first; the
// battle is drawn once (with its interface when asked) and becomes the scene's background picture.
int SceneOverBattle(int32_t capture, int32_t withInterface);
int DrawUnitSprites();
int DrawEffects();
int DrawTurnOrderList();
int DrawRoundPanel();
int DrawRoundPanelButton(int32_t index, int32_t frame);
int DrawPartyBar();
// The sprite colour under the scene light: for each of red, green and blue, the ambient share
// (x 102 / 255 + 25) raised towards 255 by the light's diffuse part; alpha 255.
uint32_t SpriteColour(uint32_t ambient, const float diffuse[3]);
// The digits of value laid right to left from the units digit at x, `step` apart: the digit
// source rectangles' x and the positions, leading zeros left out; returns how many.
int32_t DigitPlaces(int32_t value, int32_t digits, int32_t* places);
