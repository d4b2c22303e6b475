// The millisecond timer that paces every frame loop, with a frames-per-second count.
#pragma once
#include <cstdint>

// All millisecond arithmetic is unsigned 32-bit and wraps. The clock is ClockMs (platform/clock.h),
// which already ticks at one-millisecond resolution.
struct FrameTimer {
  uint32_t elapsed;         // milliseconds since the reset, as of the last update
  uint32_t lastFrame;       // elapsed value at which the previous frame began
  uint32_t lastClock;       // clock value of the last update
  uint32_t startClock;      // clock value at the reset
  uint32_t frameCount;      // frames since the current one-second window began
  uint32_t fpsWindowStart;  // elapsed value at which that window began
  float fps;                // frames per second of the last completed window

  FrameTimer();   // clears the fields and resets
  ~FrameTimer();  // clears the fields
};

extern FrameTimer gFrameTimer;

void FrameTimerReset(FrameTimer* timer);
// Reads the clock into elapsed and last clock; returns the clock value.
uint32_t FrameTimerUpdate(FrameTimer* timer);
// 1 when a new frame begins. Blocking, it sleeps out the rest of frameMs since the previous frame;
// otherwise it sleeps 1 ms and returns 0 while the frame time has not yet passed.
int FrameWait(FrameTimer* timer, uint32_t frameMs, int block);
