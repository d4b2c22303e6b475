/*
 * Loads the figure images of the unit classes and draws what belongs to a unit on screen: sprite,
 * shadow, gauge and name. It also finds the unit under a ray. InitUnitSprites makes the holders
 * and one shared texture, LoadUnitSprite fills a holder per class, and the frame and image calls
 * reach them through SetOf. Since the texture is shared, a figure's image has to be drawn before
 * the next one replaces it. Shadows depend on ShadowQuadCreate instead, and gauges create their
 * texture when first needed.
 */
#include "battle/unit_sprites.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "base/main_window.h"
#include "battle/map_data.h"
#include "battle/map_props.h"
#include "battle/sim_camera.h"
#include "battle/sim_file.h"
#include "battle/unit.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/ls_texture.h"
#include "graphics/d3d/model_helpers.h"
#include "graphics/d3d/text_texture.h"
#include "graphics/d3d/unit_amf.h"
#include "platform/d3dx.h"

Texture3D* gUnitSpriteTexture = nullptr;
// The slot found by PickUnit; 0 stands for no unit, which works because slot 0 is not searched.
uint32_t gPickedUnit = 0;
UnitShadow gUnitShadow;

UnitShadow::~UnitShadow() {
  VertexBuffer3DRelease(square);
  square = nullptr;
}

namespace {

constexpr int32_t kSpriteTextureSize = 512;
// The bar is the width less one border pixel at each side: 60 - 2 = 58.
constexpr int32_t kGaugeWidth = 60, kGaugeHeight = 9, kGaugeBar = 58;
constexpr uint32_t kGaugeBack = 0xFF10189Cu, kGaugeHp = 0xFF10EF21u, kGaugeSp = 0xFF1863DEu, kGaugeEmpty = 0xFF424242u;
constexpr int32_t kTreasureElement = 7;
constexpr float kNameBelowGauge = 12.0f, kNameHeight = 18.0f;  // the name label's place and line

UnitAmfSet* gUnitSets = nullptr;  // kUnitSpriteClasses holders; null once released
// Says which holders in gUnitSets are filled. The flags mean something only while gUnitSets is not
// null, which is why SetOf tests the pointer first.
uint8_t gUnitSetLoaded[kUnitSpriteClasses];
TextureObject gGaugeTexture;
// One name label a unit slot: a label redraws its glyphs only when its text changes, so each unit
// keeps its own instead of sharing one that every unit would redraw every frame.
std::vector<std::unique_ptr<TextTexture>> gGaugeLabels;

TextTexture* LabelOf(int32_t slot) {
  // Growing the vector moves only the owning pointers, so labels handed out earlier stay where
  // they are.
  if ((size_t)slot >= gGaugeLabels.size()) gGaugeLabels.resize((size_t)slot + 1);
  if (!gGaugeLabels[slot]) gGaugeLabels[slot] = std::make_unique<TextTexture>();
  return gGaugeLabels[slot].get();
}

UnitAmfSet* SetOf(int32_t unitClass) {
  if (!gUnitSets || unitClass <= 0 || unitClass >= kUnitSpriteClasses || !gUnitSetLoaded[unitClass]) return nullptr;
  return &gUnitSets[unitClass];
}

void PaintBar(uint32_t* row, int32_t value, int32_t maximum, uint32_t colour) {
  // Whole-number division rounds down: 50 of 120 gives 2900 / 120 = 24 pixels. A maximum of 0
  // gives an empty bar, and a value above the maximum simply fills all 58.
  const int32_t length = maximum != 0 ? value * kGaugeBar / maximum : 0;
  for (int32_t x = 1; x <= kGaugeBar; ++x) row[x] = x <= length ? colour : kGaugeEmpty;
}

}  // namespace

int InitUnitSprites() {
  // Frees what an earlier call made, so initialising twice leaks nothing.
  ReleaseUnitSprites();
  gUnitSets = new (std::nothrow) UnitAmfSet[kUnitSpriteClasses];
  if (!gUnitSets) return 0;
  // ReleaseUnitSprites leaves the flags set, so they must be cleared here before the new, empty
  // holders can be used.
  for (uint8_t& loaded : gUnitSetLoaded) loaded = 0;
  if (!CreateTexture3D(gD3DDevice, kSpriteTextureSize, kSpriteTextureSize, 1, 0, FORMAT_A8R8G8B8, POOL_MANAGED,
                       &gUnitSpriteTexture)) {
    ReleaseUnitSprites();
    return 0;
  }
  return 1;
}

void ReleaseUnitSprites() {
  gGaugeLabels.clear();
  TextureObjectRelease(&gGaugeTexture);
  delete[] gUnitSets;
  // With the pointer null, SetOf answers null for each class even though the loaded flags remain.
  gUnitSets = nullptr;
  Texture3DRelease(gUnitSpriteTexture);
  gUnitSpriteTexture = nullptr;
}

// Unlike ReleaseUnitSprites this keeps the holder array, so LoadUnitSprite can fill classes again
// without InitUnitSprites.
void ReleaseUnitSpriteSets() {
  // Swapping with an empty vector gives back its storage too, which clear() need not do.
  std::vector<std::unique_ptr<TextTexture>>().swap(gGaugeLabels);
  TextureObjectRelease(&gGaugeTexture);
  if (!gUnitSets) return;
  for (int32_t unitClass = 0; unitClass < kUnitSpriteClasses; ++unitClass)
    if (gUnitSetLoaded[unitClass]) {
      ReleaseUnitAmf(&gUnitSets[unitClass]);
      gUnitSetLoaded[unitClass] = 0;
    }
  // The shared texture is rewritten for every figure drawn, and the device keeps a copy of it for
  // each write that recent frames still read; a new one starts without them.
  Texture3D* fresh = nullptr;
  // The replacement is made first; if that fails, the old texture stays in use.
  if (CreateTexture3D(gD3DDevice, kSpriteTextureSize, kSpriteTextureSize, 1, 0, FORMAT_A8R8G8B8, POOL_MANAGED, &fresh)) {
    Texture3DRelease(gUnitSpriteTexture);
    gUnitSpriteTexture = fresh;
  }
}

int LoadUnitSprite(int32_t unitClass) {
  // Class 0, a class past the end and one already loaded count as success with nothing to do. A
  // negative class gets through to the next line and fails.
  if (unitClass == 0 || unitClass >= kUnitSpriteClasses || SetOf(unitClass)) return 1;
  if (!gUnitSets || unitClass < 0) return 0;
  char name[32];
  // Two digits at least: class 7 loads UNIT_07.amf.
  std::snprintf(name, sizeof name, "UNIT_%02d.amf", unitClass);
  if (!LoadUnitAmf(&gUnitSets[unitClass], name)) {
    // One failed file drops all classes, not just this one; InitUnitSprites must run before
    // anything can be loaded again.
    ReleaseUnitSprites();
    return 0;
  }
  gUnitSetLoaded[unitClass] = 1;
  return 1;
}

int LoadAllUnitSprites() {
  for (int32_t slot = 1; slot < gUnits.count; ++slot) {
    const Unit& u = gUnits.data[slot];
    // Units sharing a class cost one load, as LoadUnitSprite returns at once for a loaded one.
    if (u.index && u.unitClass && !LoadUnitSprite(u.unitClass)) return 0;
  }
  return 1;
}

int GetUnitSpriteFrame(int32_t unitClass, int32_t animation, int32_t tick, int32_t direction, int32_t* event,
                       int32_t* image) {
  const UnitAmfSet* set = SetOf(unitClass);
  // Without a loaded set, event and image are left untouched; UnitsFaceCamera relies on this by
  // presetting image to the unit's current one.
  return set ? GetAmfFrame(set, animation, tick, direction, event, image) : 0;
}

int DrawUnitSpriteImage(int32_t unitClass, int32_t animation, int32_t image) {
  UnitAmfSet* set = SetOf(unitClass);
  return set ? DrawUnitAmfFrame(set, gUnitSpriteTexture, animation, image) : 0;
}

int DrawUnitSpriteStrip(const ScreenVertex strip[4]) {
  // The quad is far larger than any sprite image, and the texels the last copy left at 0 never
  // pass the alpha test: only the part of the quad that can sample the image is drawn (two texels
  // about it for the filtering; an image that reaches the texture's edge, where the sampling wraps,
  // keeps the whole quad on that axis).
  Rect3D drawn;
  SurfaceDesc3D desc;
  uint32_t alphaTest = 0, alphaFunc = 0;
  // Cutting is valid only if texels of alpha 0 are rejected. When the drawn area is unknown or
  // another alpha test is set, the whole quad is drawn.
  if (!ClearedTextureDrawn(gUnitSpriteTexture, &drawn) || !Texture3DGetLevelDesc(gUnitSpriteTexture, 0, &desc) ||
      !Device3DGetRenderState(gD3DDevice, RS_ALPHATESTENABLE, &alphaTest) ||
      !Device3DGetRenderState(gD3DDevice, RS_ALPHAFUNC, &alphaFunc) || !alphaTest || alphaFunc != CMP_GREATER)
    return DrawScreenStrip(gUnitSpriteTexture, strip);
  // An empty image has nothing to show and counts as drawn.
  if (drawn.left >= drawn.right || drawn.top >= drawn.bottom) return 1;
  constexpr int32_t kMargin = 2;
  const int32_t w = (int32_t)desc.width, h = (int32_t)desc.height;
  const bool cutU = drawn.left - kMargin > 0 && drawn.right + kMargin < w;
  const bool cutV = drawn.top - kMargin > 0 && drawn.bottom + kMargin < h;
  // With a width of 512 and an image from 100 to 180, the quad is cut to 98 / 512 = 0.19 up to 182
  // / 512 = 0.36. The limits -1 and 2 leave an axis uncut.
  return DrawScreenStripPart(gUnitSpriteTexture, strip, cutU ? (float)(drawn.left - kMargin) / w : -1.0f,
                             cutV ? (float)(drawn.top - kMargin) / h : -1.0f,
                             cutU ? (float)(drawn.right + kMargin) / w : 2.0f,
                             cutV ? (float)(drawn.bottom + kMargin) / h : 2.0f);
}

int ShadowQuadCreate(const MapObject* map, const SimCamera* camera) {
  gUnitShadow.map = map;
  gUnitShadow.camera = camera;
  // Map and camera are renewed by each call, while the buffer, texture and material are made once.
  if (gUnitShadow.square) return 1;
  const float s = 0.45f;
  // Position, upward normal and texture coordinates: 8 floats, the 32-byte stride set in
  // DrawUnitShadows. The corners run around the square, as the triangle fan needs, and its side is
  // 0.9 of a cell.
  const float vertices[4][8] = {{-s, 0, -s, 0, 1, 0, 0, 1},
                                {-s, 0, s, 0, 1, 0, 0, 0},
                                {s, 0, s, 0, 1, 0, 1, 0},
                                {s, 0, -s, 0, 1, 0, 1, 1}};
  void* bytes = nullptr;
  VertexBuffer3D* square = nullptr;
  if (!Device3DCreateVertexBuffer(gD3DDevice, sizeof vertices, 0, FVF_XYZ | FVF_NORMAL | FVF_TEX1, POOL_MANAGED,
                                  &square))
    return 0;
  if (!VertexBuffer3DLock(square, 0, sizeof vertices, &bytes, 0)) {
    VertexBuffer3DRelease(square);
    return 0;
  }
  std::memcpy(bytes, vertices, sizeof vertices);
  VertexBuffer3DUnlock(square);
  if (!SimTextureLoad(&gUnitShadow.texture, "SYSTEM\\SHADOW.bmp", 0xFFFFFFFFu)) {
    VertexBuffer3DRelease(square);
    return 0;
  }
  // Set only after everything that can fail has succeeded, because a non-null square tells the
  // other calls that the shadow is ready.
  gUnitShadow.square = square;
  MaterialSet(&gUnitShadow.material, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f);
  return 1;
}

int DrawUnitShadows(int drawUnits, int drawTreeShadows) {
  Device3D* d = gD3DDevice;
  if (!gUnitShadow.square) return 1;
  // The shadow lies level with the ground it falls on; the depth bias lets it win over that
  // surface instead of flickering through it.
  if (!Device3DSetRenderState(d, RS_ZBIAS, 4) || !Device3DSetTexture(d, 0, gUnitShadow.texture.texture) ||
      !Device3DSetMaterial(d, &gUnitShadow.material) || !Device3DSetFVF(d, FVF_XYZ | FVF_NORMAL | FVF_TEX1) ||
      !Device3DSetStreamSource(d, 0, gUnitShadow.square, 32))
    return 0;
  Matrix4 world;
  if (drawUnits)
    for (int32_t slot = 1; slot < gUnits.count; ++slot) {
      const Unit& u = gUnits.data[slot];
      if (!u.index || u.typeWord29 || u.lifted) continue;
      MatrixTranslation(&world, u.position[0], u.position[1], u.position[2]);
      if (!Device3DSetTransform(d, TS_WORLD, &world) || !Device3DDrawPrimitive(d, PT_TRIANGLEFAN, 0, 2)) return 0;
    }
  if (drawTreeShadows)
    for (int32_t z = 0; z < gMapObject.cells.height; ++z) {
      const uint8_t* visible = gPropVisible.Row(z);
      for (int32_t x = 0; x < gMapObject.cells.width; ++x) {
        const MapCell& c = gMapObject.cells.rows[z][x];
        // A missing visibility row hides the whole row of cells, and only props of kind 1 cast
        // this shadow.
        if (!visible || !visible[x] || c.propKind != 1) continue;
        MatrixTranslation(&world, x + 0.5f, c.propBaseHeight, z + 0.5f);
        if (!Device3DSetTransform(d, TS_WORLD, &world) || !Device3DDrawPrimitive(d, PT_TRIANGLEFAN, 0, 2)) return 0;
      }
    }
  // Takes the bias off again so that later drawing is not shifted in depth.
  return Device3DSetRenderState(d, RS_ZBIAS, 0);
}

// Rows 1 to 3 hold hp and rows 5 to 7 sp; rows 0, 4 and 8 keep the background as frame and
// divider. The pitch is counted in pixels and may exceed the gauge's width.
void PaintUnitGauge(uint32_t* pixels, int32_t pitchWords, int32_t hp, int32_t hpMax, int32_t sp, int32_t spMax) {
  for (int32_t y = 0; y < kGaugeHeight; ++y)
    for (int32_t x = 0; x < kGaugeWidth; ++x) pixels[y * pitchWords + x] = kGaugeBack;
  for (int32_t y = 1; y <= 3; ++y) PaintBar(pixels + y * pitchWords, hp, hpMax, kGaugeHp);
  for (int32_t y = 5; y <= 7; ++y) PaintBar(pixels + y * pitchWords, sp, spMax, kGaugeSp);
}

int DrawUnitGauges(int) {
  Device3D* d = gD3DDevice;
  Matrix4 projection, view;
  Viewport3D viewport;
  if (!Device3DGetTransform(d, TS_PROJECTION, &projection) || !Device3DGetTransform(d, TS_VIEW, &view) ||
      !Device3DGetViewport(d, &viewport))
    return 0;
  // Created at the first draw, and again after a release has emptied it.
  if (!gGaugeTexture.texture && !TextureObjectCreate(&gGaugeTexture, kGaugeWidth, kGaugeHeight, FORMAT_X8R8G8B8))
    return 0;
  for (int32_t slot = 1; slot < gUnits.count; ++slot) {
    const Unit& u = gUnits.data[slot];
    if (!u.index || !u.word653 || u.element == kTreasureElement) continue;
    const Vec3 at = {u.position[0], u.position[1] - 0.4f, u.position[2]};
    Vec3 s;
    Vec3Project(&s, &at, &viewport, &projection, &view, nullptr);
    LockedRect3D locked;
    if (!Texture3DLockRect(gGaugeTexture.texture, 0, &locked, nullptr, 0)) return 0;
    // One texture serves all gauges, so it is repainted and drawn unit by unit. The lock's pitch
    // is in bytes, hence the division by 4.
    PaintUnitGauge(static_cast<uint32_t*>(locked.bits), locked.pitch / 4, u.hp, u.hpMax, u.sp, u.spMax);
    Texture3DUnlockRect(gGaugeTexture.texture, 0);
    if (!TextureObjectDraw(&gGaugeTexture, std::floor(s.x - 30.0f), std::floor(s.y), kGaugeWidth, kGaugeHeight,
                           0xFFFFFFFFu))
      return 0;
    TextTexture* label = LabelOf(slot);
    // A label that cannot be made costs only this unit's name; the failures above end the whole
    // pass.
    if (!TextTextureSetText(label, u.subName, 0, 0, 0xFFFFFFFFu)) continue;
    TextTextureDraw(label, std::floor(s.x - label->width / 2.0f), std::floor(s.y + kNameBelowGauge), 0xFFFFFFFFu);
  }
  return 1;
}

int UnitScreenBox(const Unit* unit, int32_t box[4]) {
  if (gSimCamera.projection._34 == 0.0f) return 0;  // no projection made yet
  const Viewport3D viewport = {0, 0, gScreenWidth, gScreenHeight, 0.0f, 1.0f};
  // The first column of the view matrix is the camera's right axis in world space. Half of it
  // reaches from the figure's middle to one side of a quad 1 wide.
  const Vec3 right = {gSimCamera.view._11 * 0.5f, gSimCamera.view._21 * 0.5f, gSimCamera.view._31 * 0.5f};
  const Vec3 at = {unit->position[0], unit->position[1], unit->position[2]};
  // The figure's top corners, its feet and the point its gauge hangs from.
  const Vec3 points[4] = {{at.x - right.x, at.y + 2.0f - right.y, at.z - right.z},
                          {at.x + right.x, at.y + 2.0f + right.y, at.z + right.z},
                          at,
                          {at.x, at.y - 0.4f, at.z}};
  float left = 1e9f, top = 1e9f, rightEdge = -1e9f, bottom = -1e9f;
  for (const Vec3& p : points) {
    Vec3 s;
    Vec3Project(&s, &p, &viewport, &gSimCamera.projection, &gSimCamera.view, nullptr);
    // Any point outside the depth range voids the box. The negated form also catches a depth that
    // is not a number.
    if (!(s.z >= 0.0f && s.z <= 1.0f)) return 0;
    left = std::fmin(left, s.x), rightEdge = std::fmax(rightEdge, s.x);
    top = std::fmin(top, s.y), bottom = std::fmax(bottom, s.y);
  }
  // The gauge is 60 pixels wide under that point, the name one line below it.
  const float middle = (left + rightEdge) / 2.0f;
  // A figure from 100 to 140 has its middle at 120, so the box widens to 90 and 150 to take in the
  // gauge.
  left = std::fmin(left, middle - kGaugeWidth / 2.0f), rightEdge = std::fmax(rightEdge, middle + kGaugeWidth / 2.0f);
  bottom += kNameBelowGauge + kNameHeight;
  // Rounded outwards so that partly covered pixels are inside.
  box[0] = (int32_t)std::floor(left), box[1] = (int32_t)std::floor(top);
  box[2] = (int32_t)std::ceil(rightEdge), box[3] = (int32_t)std::ceil(bottom);
  return 1;
}

void PickUnit(const float rayOrigin[3], const float rayDirection[3]) {
  Matrix4 turn = gSimCamera.view;
  // With the translation gone only the rotation is left, and its transpose is its inverse. That
  // turns the upright quad, 1 wide and 2 high with its feet at the origin, to face the camera.
  turn._41 = turn._42 = turn._43 = 0.0f;
  Matrix4 inverse;
  MatrixTranspose(&inverse, &turn);
  const Vec3 template_[4] = {{0.5f, 2.0f, 0}, {0.5f, 0, 0}, {-0.5f, 0, 0}, {-0.5f, 2.0f, 0}};
  Vec3 quad[4];
  for (int k = 0; k < 4; ++k) Vec3TransformCoord(&quad[k], &template_[k], &inverse);
  float d[3];
  CameraGetOffset(&gSimCamera, d);
  // Sideways shift the camera offset makes over 0.15 of height: an offset of (4, 8, 0) gives 0.15
  // * 4 / 8 = 0.075 in x. The offset's height must not be 0.
  const float shiftX = 0.15f * d[0] / d[1], shiftZ = 0.15f * d[2] / d[1];
  const Vec3 origin = {rayOrigin[0], rayOrigin[1], rayOrigin[2]};
  const Vec3 direction = {rayDirection[0], rayDirection[1], rayDirection[2]};
  float best = 10000.0f;
  uint32_t answer = 0;
  for (int32_t slot = 1; slot < gUnits.count; ++slot) {
    const Unit& u = gUnits.data[slot];
    Vec3 p[4];
    for (int k = 0; k < 4; ++k)
      p[k] = {quad[k].x + u.position[0] + shiftX, quad[k].y + u.position[1], quad[k].z + u.position[2] + shiftZ};
    float distance;
    // The quad is tested as two triangles sharing the edge from corner 0 to corner 2. distance is
    // read only after a hit has set it.
    if ((IntersectTri(&p[0], &p[1], &p[2], &origin, &direction, nullptr, nullptr, &distance) ||
         IntersectTri(&p[0], &p[2], &p[3], &origin, &direction, nullptr, nullptr, &distance)) &&
        distance < best) {
      // The nearest hit wins, and at equal distance the lower slot stays.
      best = distance;
      answer = (uint32_t)slot;
    }
  }
  // Also stored when nothing was hit, so an earlier pick does not linger.
  gPickedUnit = answer;
}
