// The one shared wait timer of the screens' timed waits and the strategy screens' auto-repeat.
#pragma once
#include <cstdint>

extern uint32_t gWaitTimerStart;   // clock value at the start
extern uint32_t gWaitTimerRunning; // 1 while started

// With the timer running and running 1: 0 until ms have passed, then the timer stops and 1.
// Otherwise the timer starts now and the result is 1 only for ms 0 (which stops it again).
int WaitTimer(int running, uint32_t ms);
