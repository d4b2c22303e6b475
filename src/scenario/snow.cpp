/*
 * Animates snow whose signed amount gives both the number of flakes and their direction: positive
 * falls, negative rises. SnowSet only records the request; SnowUpdate creates or adjusts the
 * flakes and moves them one frame, and the two draw functions each paint half of them from the
 * positions it left in gSnow. An update is therefore needed before drawing after a change.
 */
#include "scenario/snow.h"

#include <cstdlib>
#include <cstring>

#include "base/main_window.h"
#include "base/system_config.h"
#include "graphics/gdi/dib_surface.h"
#include "platform/crt_rand.h"
#include "scenario/system_screens.h"

int32_t gSnowAmount = 0;
SnowState gSnow = {1, 0, 0, {}};

namespace {

// Sideways drift by wind index: one slow sway from calm through right, calm, left and back.
constexpr int32_t kWindTable[16] = {0, 4, 7, 9, 10, 9, 7, 4, 0, -4, -7, -9, -10, -9, -7, -4};

// The sign is only the direction: -50 means 50 rising flakes.
int32_t FlakeCount(int32_t amount) {
  int32_t n = std::abs(amount);
  return n > kSnowFlakeMax ? kSnowFlakeMax : n;
}

// A random value 0..range-1 scaled from the 15-bit generator.
int32_t RandScaled(uint32_t range) { return (int32_t)(((uint32_t)CrtRand() * range) >> 15); }

// A falling flake starts at or above the top edge and a rising one at 800 or lower down, at varied
// distances so they do not arrive together. The draw position is left to the next FlakeStep.
void SnowFlakeReset(SnowFlake& f) {
  f.x = (float)RandScaled(800);
  f.y = (float)-RandScaled(gScreenHeight);
  f.speed = RandScaled(20) + 20;
  if (gSnowAmount <= 0) {
    f.speed = -f.speed;
    f.y = (float)(RandScaled(gScreenHeight) + 800);
  }
}

// Moves one flake a frame; 1 when it has left the screen.
bool FlakeStep(SnowFlake& f, bool falling) {
  if (++f.frame >= kSnowFrameCount) f.frame = 0;
  // A speed of 30 moves the flake 10 pixels a frame; at wind index 4 it also drifts 30 * 10 / 30 =
  // 10 pixels sideways.
  f.y += (float)f.speed * (1.0f / 3.0f);
  f.wind += RandScaled(3) - 1;
  if (f.wind < 0) f.wind = 0;
  if (f.wind > 15) f.wind = 15;
  f.x += (float)(std::abs(f.speed) * kWindTable[f.wind]) * (1.0f / 30.0f);
  f.drawX = (int32_t)f.x;
  f.drawY = (int32_t)f.y;
  return falling ? f.y > (float)gScreenHeight : f.y < -30.0f;
}

// Flakes [from, to), drawn from the sheet row `row`. A flake wholly off the screen draws nothing
// and is no failure; only a missing sheet or target is.
int DrawFlakes(DibSurface* target, int32_t from, int32_t to, int32_t row) {
  if (target->IsEmpty() || gSnowPart.IsEmpty()) return 0;
  for (int32_t i = from; i < to; ++i) {
    const SnowFlake& f = gSnow.flakes[i];
    int32_t sx = kSnowFlakeSize * f.frame;
    DibRect src = {sx, row, sx + kSnowFlakeSize - 1, row + kSnowFlakeSize - 1};
    target->BlitDibSurfaceKey(&gSnowPart, f.drawX, f.drawY, src);
  }
  return 1;
}

bool SnowDrawn() { return gSnowAmount != 0 && gSystemConfig.effects; }

int32_t SnowBaseRow() { return gSnowAmount > 0 ? 0 : 128; }

}  // namespace

// Without a reset, a change between two nonzero amounts keeps the flakes, and SnowUpdate adapts
// them.
void SnowSet(int32_t amount, int32_t reset) {
  if (reset || gSnowAmount == 0) gSnow.reinit = 1;
  gSnowAmount = amount;
}

void SnowUpdate() {
  if (gSnow.reinit) {
    std::memset(gSnow.flakes, 0, sizeof gSnow.flakes);
    int32_t n = FlakeCount(gSnowAmount);
    for (int32_t i = 0; i < n; ++i) {
      SnowFlakeReset(gSnow.flakes[i]);
      gSnow.flakes[i].wind = 7;
      gSnow.flakes[i].frame = RandScaled(kSnowFrameCount);
    }
    gSnow.reinit = 0;
    gSnow.activeCount = n;
    gSnow.lastAmount = gSnowAmount;
  }
  if (gSnowAmount == 0) return;
  int32_t n = FlakeCount(gSnowAmount);
  if (gSnowAmount != gSnow.lastAmount) {
    // Going from 50 to 80 places only flakes 50 to 79; a change of direction places all of them
    // anew.
    bool sameDirection = (gSnowAmount > 0 && gSnow.lastAmount > 0) || (gSnowAmount < 0 && gSnow.lastAmount < 0);
    for (int32_t i = sameDirection ? FlakeCount(gSnow.lastAmount) : 0; i < n; ++i) SnowFlakeReset(gSnow.flakes[i]);
    gSnow.lastAmount = gSnowAmount;
  }
  gSnow.activeCount = n;
  bool falling = gSnowAmount > 0;
  // A flake that leaves is reset and stepped again at once, so its draw position is current in
  // this frame.
  for (int32_t i = 0; i < n; ++i) {
    while (FlakeStep(gSnow.flakes[i], falling)) SnowFlakeReset(gSnow.flakes[i]);
  }
}

int SnowDrawBack(DibSurface* target) {
  if (!SnowDrawn()) return 1;
  int32_t n = FlakeCount(gSnowAmount), row = SnowBaseRow();
  return DrawFlakes(target, 0, n / 4, row) && DrawFlakes(target, n / 4, n / 2, row + 32);
}

int SnowDrawFront(DibSurface* target) {
  if (!SnowDrawn()) return 1;
  // Integer division still leaves no flake out: with n = 10 the back draws 0-1 and 2-4, the front
  // 5-6 and 7-9.
  int32_t n = FlakeCount(gSnowAmount), row = SnowBaseRow();
  return DrawFlakes(target, n / 2, 3 * n / 4, row + 64) && DrawFlakes(target, 3 * n / 4, n, row + 96);
}
