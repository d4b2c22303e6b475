/*
 * Keeps the wheel's state as plain numbers: a Turn call sets the target and marks the turn as
 * running, RotateHotelWheel advances it once a frame, and `arrived` stays set until the caller
 * clears it or starts another turn.
 */
#include "strategy/hotel_wheel.h"

#include <cmath>

namespace {

constexpr double kFastSpeed = 8.0;

// The signed turn from `from` to `to` the shorter way round, -180..180.
double ShortestTurn(double from, double to) {
  // From 350 to 10 the difference is -340, which becomes +20.
  double d = std::fmod(to - from, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return d;
}

}  // namespace

void ResetHotelWheel(HotelWheel* wheel, int32_t count) {
  *wheel = HotelWheel{};
  wheel->count = count;
  wheel->step = count > 0 ? 360.0 / count : 0.0;
}

double HotelWheelSpeed(const HotelWheel* wheel) {
  if (wheel->fast) return kFastSpeed;
  // Four candidates take 6 frames at 15 degrees; six would give 3 frames and are held at 4.
  const int32_t frames = (int32_t)(12.0 - 1.5 * wheel->count);
  return wheel->step / (frames > 4 ? frames : 4);
}

double HotelWheelTarget(const HotelWheel* wheel) { return 360.0 - wheel->step * wheel->selected; }

void TurnHotelWheelTo(HotelWheel* wheel, int32_t index, int fast) {
  if (index < 0 || index >= wheel->count) return;
  wheel->selected = index;
  wheel->fast = fast;
  wheel->start = wheel->current;
  wheel->frames = 0;
  wheel->turning = 1;
  wheel->arrived = 0;
}

int TurnHotelWheelBy(HotelWheel* wheel, int32_t delta) {
  if (wheel->count <= 1 || wheel->turning) return 0;
  // Adding count keeps the index from going negative: from 0 back by one among five gives 4.
  TurnHotelWheelTo(wheel, ((wheel->selected + delta) % wheel->count + wheel->count) % wheel->count, 0);
  return 1;
}

void RotateHotelWheel(HotelWheel* wheel) {
  if (!wheel->turning) return;
  const double target = HotelWheelTarget(wheel);
  const double remaining = ShortestTurn(wheel->start, target);
  const double travelled = ++wheel->frames * HotelWheelSpeed(wheel);
  // Landing exactly on the target isn't past it, so the snap comes a frame later. Turning to the
  // candidate already in front arrives on the first frame.
  if (travelled > std::fabs(remaining)) {
    wheel->current = std::fmod(target, 360.0);
    wheel->turning = 0;
    wheel->arrived = 1;
    return;
  }
  wheel->current = std::fmod(wheel->start + (remaining < 0 ? -travelled : travelled) + 360.0, 360.0);
}
