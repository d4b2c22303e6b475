// The hotel's partner wheel as numbers: which candidate faces the player and how the wheel turns
// toward it, one frame at a time.
#pragma once
#include <cstdint>

struct HotelWheel {
  int32_t count;     // candidates on the wheel
  int32_t selected;  // index of the candidate turned to
  double step;       // 360 / count
  double current;    // the wheel's angle, degrees
  double start;      // the angle the running turn began at
  int32_t frames;    // frames of the running turn
  int turning, arrived, fast;
};

// count candidates, the first one facing the player.
void ResetHotelWheel(HotelWheel* wheel, int32_t count);
// Turns toward candidate `index` (fast after a click on the wheel itself).
void TurnHotelWheelTo(HotelWheel* wheel, int32_t index, int fast);
// One candidate on (+1) or back (-1), wrapping; nothing with one candidate or while turning.
// 1 when a turn began.
int TurnHotelWheelBy(HotelWheel* wheel, int32_t delta);
// One frame of the turn: the wheel stands at start + frames x speed on the shorter way round and
// snaps to the target once that passes it, turning stops and `arrived` is set.
void RotateHotelWheel(HotelWheel* wheel);
// Degrees a frame: step / max(4, trunc(12 - 1.5 x count)), or 8 when fast.
double HotelWheelSpeed(const HotelWheel* wheel);
// 360 - step x selected.
double HotelWheelTarget(const HotelWheel* wheel);
