// The strategy screens' bust-up (one picture at a time) and the marker sheet's icons.
#include <cstdlib>

#include "graphics/gdi/targa_blit.h"
#include "scenario/scene_images.h"
#include "strategy/strategy_pictures.h"
#include "strategy/subframe_frame.h"

namespace {

TargaSurface gBustUp;

constexpr int32_t kMarkerSide = 16, kMarkerIconX = 184, kMarkerCellSide = 40, kMarkerCellY = 56;
constexpr double kInactiveIconLevel = 0.6;

}  // namespace

int LoadBustUp(const char* name) {
  ReleaseBustUp();
  uint32_t size = 0;
  uint8_t* image = ReadBustupImage(name, &size);
  const int ok = ReadTargaMemory(&gBustUp, image, size);
  std::free(image);
  return ok;
}

void DrawBustUp(int32_t mode, TargaSurface* dst, int32_t x, int32_t y, int type, double level) {
  const int32_t w = TargaWidth(&gBustUp), h = TargaHeight(&gBustUp);
  if (!w) return;
  if (mode == 1) {
    x -= w / 2;
    y -= h;
  }
  BlitTargaSurface(&gBustUp, dst, x, y, 0, 0, w, h, type, level);
}

void GetBustUpSize(int32_t* w, int32_t* h) {
  *w = TargaWidth(&gBustUp);
  *h = TargaHeight(&gBustUp);
}

void ReleaseBustUp() { ReleaseTargaSurface(&gBustUp); }

void DrawNextMarker(TargaSurface* dst, int32_t x, int32_t y, int32_t frame) {
  const int32_t f = ((frame % 8) + 8) % 8;
  BlitTargaSurface(&gMarkerImage, dst, x, y, (f + 2) * kMarkerSide, 0, kMarkerSide, kMarkerSide, kBlitAlpha, 1.0);
}

void DrawMarkerIcon(int32_t col, int32_t row, int32_t active, TargaSurface* dst, int32_t x, int32_t y) {
  BlitTargaSurface(&gMarkerImage, dst, x, y, col * kMarkerSide + kMarkerIconX, row * kMarkerSide, kMarkerSide,
                   kMarkerSide, active ? kBlitAlpha : kBlitColorLv, active ? 1.0 : kInactiveIconLevel);
}

void DrawMarkerCell(int32_t col, int32_t row, TargaSurface* dst, int32_t x, int32_t y) {
  BlitTargaSurface(&gMarkerImage, dst, x, y, col * kMarkerCellSide, row * kMarkerCellSide + kMarkerCellY,
                   kMarkerCellSide, kMarkerCellSide, kBlitAlpha, 1.0);
}
