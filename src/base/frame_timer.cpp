/*
 * Paces frame loops against a millisecond clock. FrameWait refreshes elapsed through
 * FrameTimerUpdate, sleeps or returns early, then marks the new frame's start and counts it
 * towards fps.
 */
#include "base/frame_timer.h"

#include "platform/clock.h"

FrameTimer gFrameTimer;

namespace {
void Clear(FrameTimer* t) {
  t->elapsed = t->lastFrame = t->lastClock = t->startClock = 0;
  t->frameCount = t->fpsWindowStart = 0;
  t->fps = 0.0f;
}
}  // namespace

FrameTimer::FrameTimer() {
  Clear(this);
  FrameTimerReset(this);
}

FrameTimer::~FrameTimer() { Clear(this); }

void FrameTimerReset(FrameTimer* timer) {
  timer->lastClock = timer->startClock = ClockMs();
  timer->elapsed = timer->lastFrame = 0;
  timer->frameCount = timer->fpsWindowStart = 0;
  timer->fps = 0.0f;
}

uint32_t FrameTimerUpdate(FrameTimer* timer) {
  uint32_t now = ClockMs();
  // Unsigned subtraction stays right across a clock wrap: start 0xFFFFFFF0, now 0x10 gives 32.
  timer->elapsed = now - timer->startClock;
  timer->lastClock = now;
  return now;
}

int FrameWait(FrameTimer* timer, uint32_t frameMs, int block) {
  FrameTimerUpdate(timer);
  if (timer->elapsed - timer->lastFrame < frameMs) {
    if (!block) {
      SleepMs(1);
      return 0;
    }
    // Cannot underflow, since the test above found time left: lastFrame 100, frameMs 16, elapsed
    // 110 sleeps 6.
    SleepMs(timer->lastFrame + frameMs - timer->elapsed);
    FrameTimerUpdate(timer);
  }
  // The next frame is measured from now, so a late frame is not made up.
  timer->frameCount++;
  timer->lastFrame = timer->elapsed;
  uint32_t window = timer->elapsed - timer->fpsWindowStart;
  if (window >= 1000) {
    // Divides by the window's real length: 60 frames in 1200 ms give 50.
    timer->fps = (float)timer->frameCount * 1000.0f / (float)window;
    timer->fpsWindowStart = timer->elapsed;
    timer->frameCount = 0;
  }
  return 1;
}
