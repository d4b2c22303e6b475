// The step of the map title or result screen showing; 0 while neither shows.
#pragma once
#include <cstdint>

extern int32_t gSimScreenStep;
