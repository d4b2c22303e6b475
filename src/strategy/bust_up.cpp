// The strategy screens' bust-up (one picture at a time) and the marker sheet's icons.
#include <cstdlib>

#include "graphics/gdi/targa_blit.h"
#include "graphics/gdi/targa_clip.h"
#include "scenario/scene_images.h"
#include "scenario/script_scene.h"
#include "strategy/person.h"
#include "strategy/person_growth.h"
#include "strategy/strategy_flags.h"
#include "strategy/strategy_pictures.h"
#include "strategy/subframe_frame.h"

namespace {

TargaSurface gBustUp;

constexpr int32_t kMarkerSide = 16, kMarkerIconX = 184, kMarkerCellSide = 40, kMarkerCellY = 56;
constexpr double kInactiveIconLevel = 0.6;
constexpr int32_t kTrustPerPose = 35, kLastTrustPose = 2;

}  // namespace

// The previous picture goes first, so a failed load leaves no old one behind. The file image
// belongs to this function and is freed once it has been decoded.
int LoadBustUp(const char* name) {
  ReleaseBustUp();
  uint32_t size = 0;
  uint8_t* image = ReadBustupImage(name, &size);
  const int ok = ReadTargaMemory(&gBustUp, image, size);
  std::free(image);
  return ok;
}

// Mode 1 takes (x, y) as the bottom centre, other modes as the top left corner: a 200x300 picture
// at (400, 600) then starts at (300, 300). Without a loaded picture nothing is drawn.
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

// Turns one item into a picture of the whole w x h canvas, which lives in the layout's second part
// image. The canvas is created even when the index is past the items.
void MakePoseCanvas(DcnLayout* layout, uint32_t index, int32_t group, int32_t w, int32_t h) {
  if (index < layout->header.count) {
    DcnItem& canvas = layout->items[index];
    canvas = DcnDefaultItem();
    canvas.inUse = 1;
    canvas.image = 1;
    canvas.type = kDcnPicture;
    canvas.group = group;
    canvas.w = w;
    canvas.h = h;
  }
  CreateTargaSurface(&layout->part[1], 0, 0, w, h, 32);
  FillTargaRect(&layout->part[1], 0, 0, w, h, 255, 255, 255, 0);
}

void DrawPersonPose(TargaSurface* canvas, int32_t person, int32_t centreX) {
  const int32_t cw = TargaWidth(canvas), ch = TargaHeight(canvas);
  // Cleared before the person is checked, so an invalid number or a missing picture leaves an
  // empty canvas instead of the previous pose.
  FillTargaRect(canvas, 0, 0, cw, ch, 255, 255, 255, 0);
  if (person < 0 || person >= kPersonCount) return;
  // Trust 0..34 gives pose 0, 35..69 pose 1, and 70 or more stays at pose 2.
  int32_t pose = gScriptScene.F[kFTrust + person] / kTrustPerPose;
  if (pose > kLastTrustPose) pose = kLastTrustPose;
  const char* name = GetPoseName(person, pose);
  if (!name || !name[0] || !LoadBustUp(name)) return;
  int32_t w = 0, h = 0;
  GetBustUpSize(&w, &h);
  SetClipEnable(1);
  // The clip rectangle is shared drawing state: it is narrowed to the canvas for this picture and
  // must go back to the full screen before others draw.
  SetClipRect(0, 0, cw, ch);
  DrawBustUp(0, canvas, centreX - w / 2, ch - h, kBlitNoAlpha, 1.0);
  SetClipRect(0, 0, kSubFrameScreenW, kSubFrameScreenH);
  // The pose borrows the one bust-up surface, so a picture loaded earlier by LoadBustUp is gone
  // after this call.
  ReleaseBustUp();
}

void DrawNextMarker(TargaSurface* dst, int32_t x, int32_t y, int32_t frame) {
  // The second remainder brings negative frames into 0..7: frame -1 becomes 7. With the two
  // columns skipped below, that reads the sheet at x = 144.
  const int32_t f = ((frame % 8) + 8) % 8;
  BlitTargaSurface(&gMarkerImage, dst, x, y, (f + 2) * kMarkerSide, 0, kMarkerSide, kMarkerSide, kBlitAlpha, 1.0);
}

// Icons form a grid of 16 pixel cells starting at x = 184: column 2, row 1 is read from (216, 16).
// Inactive ones use another blit type at level 0.6.
void DrawMarkerIcon(int32_t col, int32_t row, int32_t active, TargaSurface* dst, int32_t x, int32_t y) {
  BlitTargaSurface(&gMarkerImage, dst, x, y, col * kMarkerSide + kMarkerIconX, row * kMarkerSide, kMarkerSide,
                   kMarkerSide, active ? kBlitAlpha : kBlitColorLv, active ? 1.0 : kInactiveIconLevel);
}

// The larger cells start below y = 56 on the same sheet, so column 1, row 1 is read from (40, 96).
void DrawMarkerCell(int32_t col, int32_t row, TargaSurface* dst, int32_t x, int32_t y) {
  BlitTargaSurface(&gMarkerImage, dst, x, y, col * kMarkerCellSide, row * kMarkerCellSide + kMarkerCellY,
                   kMarkerCellSide, kMarkerCellSide, kBlitAlpha, 1.0);
}
