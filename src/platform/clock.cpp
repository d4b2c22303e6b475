/*
 * Serves milliseconds from the monotonic system clock or, in manual mode, from a counter moved
 * only by ClockSetManual, ClockAdvance and SleepMs, so waiting code runs without real delays.
 */
#include "platform/clock.h"

#include <time.h>

#include <atomic>
#include <thread>

namespace {
std::atomic<bool> gManual{false};
std::atomic<uint32_t> gManualNow{0};

// <chrono> is not used: its C++20 unit names do not compile to Shift-JIS.
uint64_t MonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u;
}

uint32_t RealNow() {
  static const uint64_t start = MonotonicMs();
  return (uint32_t)(MonotonicMs() - start);
}
}  // namespace

uint32_t ClockMs() { return gManual ? gManualNow.load() : RealNow(); }

uint32_t TickCount() { return ClockMs(); }

void SleepMs(uint32_t ms) {
  if (gManual) {
    gManualNow += ms;
    return;
  }
  if (ms == 0) {
    std::this_thread::yield();
    return;
  }
  timespec ts{(time_t)(ms / 1000), (long)(ms % 1000) * 1000000L};
  // An interrupted nanosleep writes the time left back into ts, so the loop resumes with the
  // remainder.
  while (nanosleep(&ts, &ts) != 0) {
  }
}

void ClockSetManual(bool manual, uint32_t startMs) {
  gManualNow = startMs;
  gManual = manual;
}

void ClockAdvance(uint32_t ms) { gManualNow += ms; }

bool ClockIsManual() { return gManual; }
