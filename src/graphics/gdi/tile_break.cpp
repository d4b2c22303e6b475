// The tile-break transition: the old picture breaks into 20x20 tiles that crumble and fall row by
// row, uncovering the new picture.
#include <algorithm>
#include <cstring>

#include "graphics/gdi/dib_surface.h"
#include "platform/crt_rand.h"

namespace {

constexpr int kTileSide = 20;
constexpr int kMaxTiles = 1200;
constexpr int kStages = 15;

struct TileBreakTile {
  int32_t x, y;        // where the tile is drawn now
  int32_t srcX, srcY;  // its place in the old picture
  int32_t delay;       // frames before it starts to crumble; -1 once it has fallen
  int32_t stage;       // frames since it started; stage / 2 picks the mask
};

struct TileTable {
  TileBreakTile tiles[kMaxTiles];
  int32_t count;
  int32_t finished;
};

TileTable gTileTable;

// Masks: stage s keeps the kKept[s] pixels that hold out longest. Pixels near the tile's edges go
// first, with an uneven front so that the tile crumbles rather than shrinks.
struct TileMasks {
  uint8_t mask[kStages][kTileSide * kTileSide];
  TileMasks() {
    static const int kKept[kStages] = {394, 378, 343, 287, 216, 153, 102, 76, 71, 32, 32, 12, 12, 12, 3};
    int order[kTileSide * kTileSide];
    int weight[kTileSide * kTileSide];
    for (int i = 0; i < kTileSide * kTileSide; ++i) {
      int x = i % kTileSide, y = i / kTileSide;
      int edge = std::min(std::min(x, kTileSide - 1 - x), std::min(y, kTileSide - 1 - y));
      weight[i] = edge * 16 + (x * 37 + y * 61 + x * y * 13) % 23;
      order[i] = i;
    }
    // Most enduring first.
    std::stable_sort(order, order + kTileSide * kTileSide,
                     [&](int a, int b) { return weight[a] > weight[b]; });
    memset(mask, 0, sizeof mask);
    for (int s = 0; s < kStages; ++s)
      for (int k = 0; k < kKept[s]; ++k) mask[s][order[k]] = 1;
  }
};

const uint8_t* TileMask(int stage) {
  static const TileMasks masks;
  return masks.mask[stage];
}

// Copies the tile's block of the old picture to (x, y) of the target through a mask (null: all).
void DrawTile(DibSurface* target, const DibSurface* oldImage, const TileBreakTile& t, int32_t x,
              int32_t y, const uint8_t* mask) {
  for (int my = 0; my < kTileSide; ++my) {
    int32_t sy = t.srcY + my, dy = y + my;
    if (sy >= oldImage->height || dy < 0 || dy >= target->height) continue;
    const uint8_t* src = oldImage->ScreenRow(sy);
    uint8_t* dst = target->ScreenRow(dy);
    for (int mx = 0; mx < kTileSide; ++mx) {
      int32_t sx = t.srcX + mx, dx = x + mx;
      if (sx >= oldImage->width || dx < 0 || dx >= target->width) continue;
      if (mask && !mask[my * kTileSide + mx]) continue;
      memcpy(dst + 3 * dx, src + 3 * sx, 3);
    }
  }
}

}  // namespace

void TileBreakInit(const DibSurface* screen) {
  gTileTable.count = 0;
  gTileTable.finished = 0;
  if (!screen) return;
  int32_t row = 0;
  for (int32_t y = 0; y < screen->height; y += kTileSide, ++row)
    for (int32_t x = 0; x < screen->width && gTileTable.count < kMaxTiles; x += kTileSide)
      gTileTable.tiles[gTileTable.count++] = {x, y, x, y, 3 * row, 0};
}

int DibSurface::TileBreakStep(const DibSurface* oldImage, const DibSurface* newImage, int* done) {
  MarkDibWritten();
  if (!bits || !oldImage || !newImage || !oldImage->bits || !newImage->bits) return 0;
  if (bpp != 24 || oldImage->bpp != 24 || newImage->bpp != 24) return 0;
  if (!CopyDibSurface(newImage)) return 0;
  for (int32_t i = 0; i < gTileTable.count; ++i) {
    TileBreakTile& t = gTileTable.tiles[i];
    if (t.delay > 0) {
      DrawTile(this, oldImage, t, t.srcX, t.srcY, nullptr);
      --t.delay;
    } else if (t.delay == 0 && t.stage / 2 < kStages) {
      DrawTile(this, oldImage, t, t.x, t.y, TileMask(t.stage / 2));
      ++t.stage;
      if (t.stage > 3) {
        int r1 = CrtRand() % (6 * t.stage);
        int b = (CrtRand() >> 8) & 1;
        t.x += (r1 * b != 0) ? 1 : -1;
        t.y += CrtRand() % std::min(t.stage / 2, 10);
      }
    } else if (t.delay == 0) {
      ++gTileTable.finished;
      t.delay = -1;
    }
  }
  if (done) *done = gTileTable.finished == gTileTable.count ? 1 : 0;
  return 1;
}
