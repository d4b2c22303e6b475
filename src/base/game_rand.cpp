#include "base/game_rand.h"

#include "platform/crt_rand.h"

uint32_t gGameRandSeed = 0;

int GameRand(int reseed) {
  if (reseed) {
    int value = CrtRand();
    gGameRandSeed = (uint32_t)value;
    return value;
  }
  gGameRandSeed = gGameRandSeed * 214013u + 2531011u;
  return (int)((gGameRandSeed >> 16) & 0x7FFF);
}

int GameChance(int percent) { return ((GameRand(0) * 25) >> 13) < percent; }

int PercentChance(int percent) { return ((CrtRand() * 25) >> 13) < percent; }

int RandomRange(int a, int b) {
  int high = b > a ? b : a;
  // Widened so that a span of the whole int range cannot wrap to a division by zero.
  int64_t span = (int64_t)high - a + 1;
  return (int)(a + GameRand(0) % span);
}
