// The snowfall the scripts set ("SNOW"): up to 100 flakes falling (positive amount) or rising
// (negative), drawn in four depth rows of "SnowPart" over the system menu's and the backlog's
// darkened copy of the scene.
#pragma once
#include <cstdint>

class DibSurface;

constexpr int kSnowFlakeMax = 100;
constexpr int kSnowFrameCount = 8;
constexpr int kSnowFlakeSize = 32;

struct SnowFlake {
  float x, y;
  int32_t drawX, drawY;
  int32_t speed;      // pixels x 3 per frame; negative while rising
  int32_t wind;       // index into the wind table, 0..15
  int32_t frame;      // animation frame 0..7
};

struct SnowState {
  uint32_t reinit;      // the next update places every flake afresh; 1 at start
  int32_t activeCount;  // flakes in use, |amount| capped at 100
  int32_t lastAmount;   // the amount of the last update
  SnowFlake flakes[kSnowFlakeMax];
};

extern int32_t gSnowAmount;  // flakes; positive falling, negative rising, 0 off
extern SnowState gSnow;

// Sets the amount; reset (or starting from 0) makes the next update place every flake afresh.
void SnowSet(int32_t amount, int32_t reset);
// One frame of motion; draws the generator (CrtRand) in a fixed order.
void SnowUpdate();
// The back rows (the far half of the flakes) and the front rows; nothing while the amount is 0
// or the effects option is off. 0 when the target or "SnowPart" holds no image.
int SnowDrawBack(DibSurface* target);
int SnowDrawFront(DibSurface* target);
