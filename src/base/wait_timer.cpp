#include "base/wait_timer.h"

#include "platform/clock.h"

uint32_t gWaitTimerStart = 0;
// Kept apart from the start time: our clock begins near 0, so a start value of 0 is a real time.
uint32_t gWaitTimerRunning = 0;

int WaitTimer(int running, uint32_t ms) {
  uint32_t now = ClockMs();
  if (gWaitTimerRunning && running) {
    if (now - gWaitTimerStart < ms) return 0;
    gWaitTimerRunning = 0;
    return 1;
  }
  gWaitTimerStart = now;
  gWaitTimerRunning = ms != 0;
  return ms == 0;
}
