// Millisecond clock, sleeping and the tick count, with a hand-driven mode for tests.
#pragma once
#include <cstdint>

// Milliseconds since an arbitrary start, wrapping at 2^32 (the frame timer's clock).
uint32_t ClockMs();
// The same clock under the name the start-up seed and the shuffles use.
uint32_t TickCount();
// Sleeps at least ms milliseconds (0 yields). In manual mode it advances the clock instead.
void SleepMs(uint32_t ms);

// Test hook: in manual mode the clock stands still except for ClockAdvance and SleepMs.
void ClockSetManual(bool manual, uint32_t startMs = 0);
void ClockAdvance(uint32_t ms);
bool ClockIsManual();
