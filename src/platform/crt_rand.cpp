/*
 * Linear congruential generator: seed 1 steps to 2745024, whose bits 16..30 give 41.
 */
#include "platform/crt_rand.h"

namespace {
uint32_t gCrtSeed = 1;
}

void CrtSrand(uint32_t seed) { gCrtSeed = seed; }

int CrtRand() {
  gCrtSeed = gCrtSeed * 214013u + 2531011u;
  return (int)((gCrtSeed >> 16) & 0x7FFF);
}
