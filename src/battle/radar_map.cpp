/*
 * Paints a small picture of the map, draws it as a turned radar with marks on top, and renders
 * buildings and trees from above into a shadow texture. RadarImageCreate averages the floor atlas
 * into 16 colours, lets RadarPaint fill the cells and loads the result as gRadarImage. DrawRadar
 * sets gRadarScale and gRadarAngle, which place the picture and the unit marks and which
 * RadarPointToCell reads to get from the mouse back to a cell. A mouse position is therefore read
 * against the last radar drawn.
 */
#include "battle/radar_map.h"
#include "battle/saved_draw_states.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/heap_block.h"
#include "base/input.h"
#include "battle/map_mesh.h"
#include "battle/map_props.h"
#include "battle/model_holders.h"
#include "battle/sim_file.h"
#include "battle/unit.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/model_camera.h"
#include "graphics/d3d/screen_texture.h"
#include "graphics/gdi/dib_surface.h"
#include "platform/d3dx.h"

TextureObject gRadarImage, gRadarMarks;
float gRadarScale = 1.0f, gRadarAngle = 0.0f;
uint32_t gRadarBlink = 0;
Vec3 gViewEye = {}, gViewTarget = {};

namespace {

constexpr float kBoxLeft = 650.0f, kBoxTop = 45.0f, kBoxSize = 106.0f;
constexpr float kCentreX = 703.0f, kCentreY = 98.0f;
constexpr int32_t kShadowSize = 1024;

uint32_t gTileLight[16], gTileDark[16];
int32_t gTileSet = -1;

// The atlas's pixels as X8R8G8B8 words, read by the decoder the floor texture is made with, so that
// every file the floor shows also colours the radar.
int LoadAtlasPixels(const char* name, uint32_t* width, uint32_t* height, std::vector<uint32_t>* pixels) {
  uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!SimFileLoad(name, &data, &size)) return 0;
  ImageInfo3D info;
  Surface3D* surface = nullptr;
  LockedRect3D locked;
  int ok = GetImageInfoFromFileInMemory(data, size, &info) &&
           Device3DCreateImageSurface(gD3DDevice, info.width, info.height, FORMAT_X8R8G8B8, &surface) &&
           LoadSurface3DFromFileInMemory(surface, nullptr, data, size, nullptr, FILTER_NONE, 0, nullptr) &&
           Surface3DLockRect(surface, &locked, nullptr, 0);
  FreeBuffer(data);
  if (ok) {
    *width = info.width, *height = info.height;
    pixels->resize((size_t)info.width * info.height);
    // Rows are copied one at a time because the locked surface's pitch may be larger than width x
    // 4 bytes, while the vector is packed.
    for (uint32_t y = 0; y < info.height; ++y)
      std::memcpy(&(*pixels)[(size_t)y * info.width], static_cast<const uint8_t*>(locked.bits) + (size_t)y * locked.pitch,
                  (size_t)info.width * 4);
    Surface3DUnlockRect(surface);
  }
  Surface3DRelease(surface);
  return ok;
}

int LoadTileColours(uint32_t set) {
  if ((int32_t)set == gTileSet) return 1;
  char name[64];
  std::snprintf(name, sizeof name, "MAP_TEXTURE\\TEXTURE_%02u_F.BMP", set);
  uint32_t width = 0, height = 0;
  std::vector<uint32_t> atlas;
  if (!LoadAtlasPixels(name, &width, &height, &atlas)) return 0;
  // The atlas is four tiles by four: tile t lies in column t & 3 and row t >> 2, so tile 6 is
  // column 2 of row 1.
  const uint32_t tw = width / 4, th = height / 4;
  for (uint32_t t = 0; t < 16; ++t) {
    uint64_t r = 0, g = 0, b = 0, n = 0;
    for (uint32_t y = (t >> 2) * th; y < ((t >> 2) + 1) * th; ++y)
      for (uint32_t x = (t & 3) * tw; x < ((t & 3) + 1) * tw; ++x, ++n) {
        const uint32_t p = atlas[(size_t)y * width + x];
        r += p >> 16 & 0xFF, g += p >> 8 & 0xFF, b += p & 0xFF;
      }
    // An atlas less than four pixels wide or high gives tiles without pixels; this keeps the
    // division valid and leaves them black.
    if (n == 0) n = 1;
    const uint32_t rr = (uint32_t)(r / n), gg = (uint32_t)(g / n), bb = (uint32_t)(b / n);
    gTileLight[t] = rr << 16 | gg << 8 | bb;
    gTileDark[t] = (rr >> 1) << 16 | (gg >> 1) << 8 | (bb >> 1);
  }
  gTileSet = (int32_t)set;
  return 1;
}

void Put(uint8_t* pixels, int32_t stride, int32_t x, int32_t y, uint32_t rgb) {
  uint8_t* p = pixels + (size_t)y * stride + x * 3;
  p[0] = (uint8_t)rgb, p[1] = (uint8_t)(rgb >> 8), p[2] = (uint8_t)(rgb >> 16);
}

// A point relative to the centre turned by the radar's heading.
void Turn(float cx, float cy, float dx, float dy, float* x, float* y) {
  // The angle is measured from the downward axis, so sine gives x and cosine gives y. With a
  // heading of pi/2 the point (10, 0), right of the centre, gets the angle pi and lands at (0,
  // -10), above it.
  const float r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dx, dy) + gRadarAngle;
  *x = cx + r * std::sin(a);
  *y = cy + r * std::cos(a);
}

int DrawMark(float x, float y, int32_t sx, int32_t sy) {
  return TextureObjectDrawStretch(&gRadarMarks, x - 8.0f, y - 8.0f, 16.0f, 16.0f, (float)sx, (float)sy, 8.0f, 8.0f,
                                  0xFFFFFFFFu);
}

// Rows are 32 apart to leave room for four blink frames of 8 pixels, which DrawRadar adds. The
// player's slot 1 has a row of its own.
int32_t MarkRow(const Unit& u, int32_t slot) {
  switch (u.side) {
    case kSidePlayer: return slot == 1 ? 0 : 32;
    case kSideNeutral: return 64;
    case kSideEnemy: return 96;
    default: return 128;
  }
}

// The props from above into the current target.
int DrawShadowProps() {
  Device3D* d = gD3DDevice;
  SavedDrawStates saved;
  // The draw states are saved around the buildings, so the trees after them are drawn with the
  // states from before. Props of kind 3 are left out of both passes.
  if (!Device3DSetRenderState(d, RS_ALPHAREF, 128) || !SaveDrawStates(d, &saved)) return 0;
  SetBuildingDrawMode(1);
  const MapObject& map = gMapObject;
  Matrix4 world;
  for (int32_t z = 0; z < map.cells.height; ++z)
    for (int32_t x = 0; x < map.cells.width; ++x) {
      const MapCell& c = map.cells.rows[z][x];
      if ((c.propKind != 2 && c.propKind != 4) || !c.propId) continue;
      PropWorld(x, z, c.propBaseHeight, c.propRotation, &world);
      DrawBuilding(0, c.propKind == 2 ? 1 : 5, c.propId, &world);
    }
  SetBuildingDrawMode(0);
  if (!RestoreDrawStates(d, &saved)) return 0;
  for (int32_t z = 0; z < map.cells.height; ++z)
    for (int32_t x = 0; x < map.cells.width; ++x) {
      const MapCell& c = map.cells.rows[z][x];
      if (c.propKind != 1 || !c.propId) continue;
      PropWorld(x, z, c.propBaseHeight, c.propRotation, &world);
      if (!Device3DSetTransform(d, TS_WORLD, &world) || !ModelDrawMesh(&gTreeModels, c.propId)) return 0;
    }
  return Device3DSetRenderState(d, RS_ALPHAREF, 8);
}

// Draws into a temporary render target and copies the result into textures[3]. The old target,
// depth surface and matrices are fetched before they are replaced, and put back even when a step
// in between fails.
int RenderShadowPicture() {
  Device3D* d = gD3DDevice;
  MapObject& map = gMapObject;
  TextureObject& picture = map.textures[3];
  if (!picture.texture && !TextureObjectCreate(&picture, kShadowSize, kShadowSize, FORMAT_A8R8G8B8)) return 0;
  Matrix4 oldView, oldProjection, view, projection;
  if (!Device3DGetTransform(d, TS_VIEW, &oldView) || !Device3DGetTransform(d, TS_PROJECTION, &oldProjection)) return 0;
  const float w = (float)map.width, h = (float)map.height;
  // The eye stands 50 above the map's centre with +z as up, so larger z is at the picture's top
  // and larger x at its right. The orthographic view covers exactly w x h, so a 40 x 20 map is
  // stretched to fill the square picture. Depth 0 to 50 reaches from the eye down to height 0.
  const Vec3 eye = {w / 2, 50.0f, h / 2}, at = {w / 2, 0.0f, h / 2}, up = {0.0f, 0.0f, 1.0f};
  MatrixLookAtLH(&view, &eye, &at, &up);
  MatrixOrthoLH(&projection, w, h, 0.0f, 50.0f);
  // The buildings are drawn by the model library, which takes its camera from its own block.
  SetViewProjection(&view._11, &projection._11, kShadowSize, kShadowSize);
  Texture3D* target = nullptr;
  Surface3D *targetSurface = nullptr, *depth = nullptr, *oldTarget = nullptr, *oldDepth = nullptr, *dst = nullptr;
  int ok = Device3DSetTransform(d, TS_VIEW, &view) && Device3DSetTransform(d, TS_PROJECTION, &projection) &&
           Device3DCreateTexture(d, kShadowSize, kShadowSize, 1, USAGE_RENDERTARGET, FORMAT_A8R8G8B8, POOL_DEFAULT,
                                 &target) &&
           Texture3DGetSurfaceLevel(target, 0, &targetSurface) &&
           Device3DCreateDepthStencilSurface(d, kShadowSize, kShadowSize, gPresentParams.autoDepthStencilFormat,
                                             &depth) &&
           Device3DGetRenderTarget(d, &oldTarget);
  if (ok) {
    Device3DGetDepthStencilSurface(d, &oldDepth);
    ok = Device3DSetRenderTarget(d, targetSurface, depth) &&
         Device3DClear(d, 0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF00FF00u, 1.0f, 0) &&
         Device3DBeginScene(d);
    if (ok) {
      ok = DrawShadowProps();
      // The scene is closed even when a prop failed to draw, since it was begun; the && ok keeps
      // that earlier failure.
      ok = Device3DEndScene(d) && ok;
    }
    Device3DSetRenderTarget(d, oldTarget, oldDepth);
  }
  // A default-pool render target cannot be locked, so its pixels are copied into the picture's own
  // texture, which is then locked for the alpha pass.
  ok = ok && Texture3DGetSurfaceLevel(picture.texture, 0, &dst) &&
       LoadSurface3DFromSurface(dst, nullptr, targetSurface, nullptr, FILTER_NONE, 0);
  LockedRect3D locked;
  if (ok && Texture3DLockRect(picture.texture, 0, &locked, nullptr, 0)) {
    for (int32_t y = 0; y < kShadowSize; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + (size_t)y * locked.pitch);
      // Alpha is rebuilt from the green channel alone, full green being the clear colour:
      // 0xFF00FF00 becomes 0x0000FF00, transparent, and 0x80402010 becomes 0xFF402010, opaque.
      for (int32_t x = 0; x < kShadowSize; ++x)
        row[x] = ((row[x] >> 8 & 0xFF) == 0xFF ? 0u : 0xFF000000u) | (row[x] & 0x00FFFFFFu);
    }
    Texture3DUnlockRect(picture.texture, 0);
  } else {
    ok = 0;
  }
  Device3DSetTransform(d, TS_PROJECTION, &oldProjection);
  Device3DSetTransform(d, TS_VIEW, &oldView);
  Device3DClear(d, 0, nullptr, gClearFlags, 0xFF000000u, 0.0f, 0);
  Surface3DRelease(dst);
  Surface3DRelease(oldTarget);
  Surface3DRelease(oldDepth);
  Surface3DRelease(depth);
  Surface3DRelease(targetSurface);
  Texture3DRelease(target);
  return ok;
}

}  // namespace

void RadarPaint(const MapObject* map, const uint32_t light[16], const uint32_t dark[16], uint8_t* pixels,
                int32_t stride) {
  const int32_t h = (int32_t)map->height;
  for (int32_t z = 0; z < h; ++z)
    for (int32_t x = 0; x < (int32_t)map->width; ++x) {
      const MapCell& c = map->cells.rows[z][x];
      // The uppermost layer present gives the colour, 0 meaning no tile there: with layerTile[1]
      // at 0 and layerTile[0] at 21, colour 5 is used.
      const int32_t tile = (c.layerTile[1] ? c.layerTile[1] : c.layerTile[0] ? c.layerTile[0] : c.floorTile) % 16;
      const uint32_t colour = c.blocked ? dark[tile] : light[tile];
      // Cell z = 0 lies at the bottom: on a map 10 high its block starts at row 36 and that of z =
      // 9 at row 0. The picture's extra last row and column stay as the caller left them.
      const int32_t left = x * 4, top = (4 * h - 4) - 4 * z;
      for (int32_t y = 0; y < 4; ++y)
        for (int32_t k = 0; k < 4; ++k) Put(pixels, stride, left + k, top + y, colour);
      // These bits draw black lines on the cell's own pixels: 0x01 along the top, 0x40 down the
      // left side, 0x80 on the corner between them. No other cell paints there, so the order of
      // the cells does not matter.
      if (c.stepMask & 0x01)
        for (int32_t k = 0; k < 4; ++k) Put(pixels, stride, left + k, top, 0);
      if (c.stepMask & 0x40)
        for (int32_t k = 0; k < 4; ++k) Put(pixels, stride, left, top + k, 0);
      if (c.stepMask & 0x80) Put(pixels, stride, left, top, 0);
    }
}

int RadarImageCreate(const MapObject* map) {
  DibSurface picture;
  const int32_t w = 4 * (int32_t)map->width + 1, h = 4 * (int32_t)map->height + 1;
  if (map->width < 1 || map->height < 1 || !picture.CreateDibSurface(w, h, 24) || !LoadTileColours(map->textureSet))
    return 0;
  // The surface's rows are bottom-up: paint into a top-down copy, then lay it in.
  std::vector<uint8_t> rows((size_t)w * 3 * h, 0);
  RadarPaint(map, gTileLight, gTileDark, rows.data(), w * 3);
  // A DIB pads each row to four bytes, so the rows cannot be copied as one block: 10 cells give 41
  // pixels or 123 bytes, held in 124.
  for (int32_t y = 0; y < h; ++y) std::memcpy(picture.ScreenRow(y), &rows[(size_t)y * w * 3], (size_t)w * 3);
  picture.MarkDibWritten();
  void* file = nullptr;
  uint32_t size = 0;
  if (!picture.SaveDibSurface(&file, &size, 0)) return 0;
  const void* data = file;
  const int made = MemoryLoad(&gRadarImage, &data, &size, "RADAR", 0, FORMAT_UNKNOWN);
  std::free(file);
  return made;
}

int MiniMapCreate(int32_t flags) {
  MapObject& map = gMapObject;
  if (flags & 1) {
    MapMeshRelease(&map.meshes[3]);
    const Rect3D all = {0, 0, (int32_t)map.width, (int32_t)map.height};
    if (!MapMakeRegion(map.cells, &all, &map.meshes[3])) return 0;
  }
  if (flags & 2) return RenderShadowPicture();
  return 1;
}

void RadarPictureBox(float iw, float ih, float* x0, float* y0, float* sw, float* sh) {
  // The smaller ratio makes the whole picture fit the box. An image of 212 x 106 gets scale 0.5
  // and size 106 x 53; the spare 53 in height then moves y0 to 45 + 53 * 57 / 106 = 73.5.
  gRadarScale = std::fmin(kBoxSize / iw, kBoxSize / ih);
  *sw = gRadarScale * iw;
  *sh = gRadarScale * ih;
  *x0 = kBoxLeft;
  *y0 = kBoxTop;
  if (*sw < *sh) *x0 = kBoxLeft + (*sh - *sw) * 57.0f / *sh;
  if (*sw > *sh) *y0 = kBoxTop + (*sw - *sh) * 57.0f / *sw;
}

int DrawRadar(int alternative) {
  if (!TextureObjectDrawStretch(&gRadarMarks, 608, 2, 192, 192, alternative ? 200.0f : 8.0f, 0, 192, 192,
                                0xFFFFFFFFu))
    return 0;
  // Without a picture (no floor atlas for it) the radar shows its frame alone.
  if (!gRadarImage.texture) return 1;
  const float iw = (float)gRadarImage.width, ih = (float)gRadarImage.height;
  float x0, y0, sw, sh;
  RadarPictureBox(iw, ih, &x0, &y0, &sw, &sh);
  const float cx = x0 + sw / 2, cy = y0 + sh / 2;
  gRadarAngle = std::atan2(gViewTarget.x - gViewEye.x, gViewTarget.z - gViewEye.z);
  const float corners[4][2] = {{x0, y0}, {x0 + sw, y0}, {x0, y0 + sh}, {x0 + sw, y0 + sh}};
  // The texture may be larger than the picture in it, so the coordinates end at the used part: 161
  // pixels in a texture 256 wide end at 0.629.
  const float us = iw / (float)gRadarImage.textureWidth, vs = ih / (float)gRadarImage.textureHeight;
  const float uv[4][2] = {{0, 0}, {us, 0}, {0, vs}, {us, vs}};
  ScreenVertex strip[4];
  for (int k = 0; k < 4; ++k) {
    float x, y;
    Turn(cx, cy, corners[k][0] - cx - 0.5f, corners[k][1] - cy - 0.5f, &x, &y);
    strip[k] = {x, y, 0.0f, 1.0f, 0xC0FFFFFFu, uv[k][0], uv[k][1]};
  }
  if (!DrawScreenStrip(gRadarImage.texture, strip)) return 0;
  for (int32_t slot = 1; slot < gUnits.count; ++slot) {
    const Unit& u = gUnits.data[slot];
    if (!u.index || u.side < 1 || u.side > 4) continue;
    float x, y;
    // A cell is 4 picture pixels, scaled; x counts from the left edge and z from the bottom, so z
    // is subtracted. On a 40 x 40 map the scale is 106 / 161, and x = 20 gives 52.7 - 53, almost
    // the centre.
    Turn(cx, cy, 4 * gRadarScale * u.position[0] - sw / 2, sh / 2 - 4 * gRadarScale * u.position[2], &x, &y);
    if (!DrawMark(x, y, 0, MarkRow(u, slot) + 8 * (int32_t)gRadarBlink)) return 0;
  }
  float x, y;
  Turn(cx, cy, 4 * gRadarScale * gViewTarget.x - sw / 2, sh / 2 - 4 * gRadarScale * gViewTarget.z, &x, &y);
  if (!DrawMark(x, y, 0, 264)) return 0;
  const float letterAngles[4] = {1.5707964f, -1.5707964f, 0.0f, 3.14159265f};
  for (int k = 0; k < 4; ++k) {
    const float a = letterAngles[k] + gRadarAngle;
    if (!TextureObjectDrawStretch(&gRadarMarks, cx + 67 * std::cos(a) - 8, cy + 67 * std::sin(a) - 12, 24, 16,
                                  (float)(16 + 24 * k), 200, 24, 16, 0xFFFFFFFFu))
      return 0;
  }
  // Steps through 0 to 3 once per completed draw, so the blink rate follows how often the radar is
  // drawn.
  gRadarBlink = (gRadarBlink + 1) & 3;
  return 1;
}

int DrawRadarButton(int32_t index, int pressed) {
  static const float kButtons[4][2] = {{755, 153}, {769, 136}, {637, 27}, {623, 44}};
  if (index < 0 || index > 3) return 0;
  // The pressed picture lies 16 pixels right of the normal one: button 2 pressed is read from (48,
  // 256).
  return TextureObjectDrawStretch(&gRadarMarks, kButtons[index][0], kButtons[index][1], 16, 16,
                                  (float)(32 + 16 * (pressed ? 1 : 0)), (float)(224 + 16 * index), 16, 16, 0xFFFFFFFFu);
}

void RadarPointToCell(int32_t* x, int32_t* z) {
  const float dx = gMouse.x - kCentreX, dy = gMouse.y - kCentreY;
  // Taking the heading off undoes the rotation done by Turn. The z offset is subtracted because
  // screen y grows downwards, and a position beyond the map is clamped to a border cell.
  const float r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dx, dy) - gRadarAngle;
  const int32_t w = (int32_t)gMapObject.width, h = (int32_t)gMapObject.height;
  *x = w / 2 + (int32_t)(r * std::sin(a) / (gRadarScale * 3.5f));
  *z = h / 2 - (int32_t)(r * std::cos(a) / (gRadarScale * 3.5f));
  *x = *x >= w ? w - 1 : *x < 0 ? 0 : *x;
  *z = *z >= h ? h - 1 : *z < 0 ? 0 : *z;
}
