// The units' pictures: one flip-book set per unit class drawn through one shared texture, the
// square shadow under every unit (and under trees when the prop shadow picture is off), the HP/SP
// gauge and name above each unit drawn this frame, and the unit under the mouse ray.
#pragma once
#include <cstdint>

#include "graphics/d3d/screen_texture.h"
#include "graphics/d3d/texture_object.h"
#include "platform/device3d.h"

struct MapObject;
struct SimCamera;
struct Unit;

constexpr int32_t kUnitSpriteClasses = 66;
// The row of the shared sprite texture on which the unit's own point falls, whichever way the
// camera turns and however far it is: the sprite quad reaches 2.62 below the point and is as tall
// on screen as it is wide (7), so at the battle's pitch of pi/5 the point lies 2.62 cos(pi/5) / 7 of
// the way up from its bottom. A figure whose feet are on this row stands on its cell, in its shadow.
constexpr int32_t kUnitSpriteFootRow = 357;

extern Texture3D* gUnitSpriteTexture;  // 512 x 512, receives the image drawn next
extern uint32_t gPickedUnit;           // the unit slot under the mouse ray this frame, 0 none

struct UnitShadow {
  VertexBuffer3D* square = nullptr;  // 0.9 x 0.9 on the ground plane, texture 0..1
  TextureObject texture;             // "SYSTEM\SHADOW.bmp", opaque white transparent
  Material3D material = {};
  const MapObject* map = nullptr;    // the map and camera it is drawn for
  const SimCamera* camera = nullptr;

  UnitShadow() = default;
  ~UnitShadow();
  UnitShadow(const UnitShadow&) = delete;
  UnitShadow& operator=(const UnitShadow&) = delete;
};
extern UnitShadow gUnitShadow;

int InitUnitSprites();
void ReleaseUnitSprites();
// Frees every class's loaded flip-books and the gauges' labels; the holders and the shared texture
// stay, so the next battle loads its classes again (the battle's end).
void ReleaseUnitSpriteSets();
// "UNIT_%02d.amf" of the class; a failure releases every set.
int LoadUnitSprite(int32_t unitClass);
int LoadAllUnitSprites();
int GetUnitSpriteFrame(int32_t unitClass, int32_t animation, int32_t tick, int32_t direction, int32_t* event,
                       int32_t* image);
// Copies the image into the shared texture at the animation's offset; 1 when it did.
int DrawUnitSpriteImage(int32_t unitClass, int32_t animation, int32_t image);
// Draws the shared texture over a screen strip (strip order, texture 0..1 across it) with the
// render states in force. While the alpha test drops the texels the last copy left clear, only the
// part of the strip about the copied image is drawn, each of its pixels as the whole strip draws it.
int DrawUnitSpriteStrip(const ScreenVertex strip[4]);
// Stores the two drawing parameters and makes the shadow square once.
int ShadowQuadCreate(const MapObject* map, const SimCamera* camera);
int DrawUnitShadows(int drawUnits, int drawTreeShadows);
int DrawUnitGauges(int flag);
// Paints a unit's gauge picture: HP in rows 1..3, SP in rows 5..7 of a 60 x 9 ARGB image.
void PaintUnitGauge(uint32_t* pixels, int32_t pitchWords, int32_t hp, int32_t hpMax, int32_t sp, int32_t spMax);
void PickUnit(const float rayOrigin[3], const float rayDirection[3]);
// The screen rectangle {left, top, right, bottom} of the unit as the camera shows it now: its figure
// (1 x 2 map units standing on its position) and its gauge and name below it. 0 when the unit
// stands behind the camera or the camera has no projection yet.
int UnitScreenBox(const Unit* unit, int32_t box[4]);
