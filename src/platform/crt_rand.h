// The C runtime's pseudo-random generator as the program expects it: results 0..32767.
// (The host library's rand() gives 31-bit values and must not be used.)
#pragma once
#include <cstdint>

constexpr int kCrtRandMax = 32767;

void CrtSrand(uint32_t seed);
int CrtRand();
