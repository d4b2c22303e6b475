// The game's own random generator (its seed travels with the battle snapshot) and the chance helpers.
#pragma once
#include <cstdint>

extern uint32_t gGameRandSeed;  // 0 at program start

// reseed 0: the next value 0..32767. Otherwise the seed becomes CrtRand() and that value is returned.
int GameRand(int reseed);
// 1 when a GameRand draw scaled to 0..99 is below percent.
int GameChance(int percent);
// The same test on the C-runtime generator.
int PercentChance(int percent);
// A value from a to b drawn with GameRand; a when b is below a.
int RandomRange(int a, int b);
