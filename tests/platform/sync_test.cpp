/*
 * Checks which event a wait takes, what it clears and when it gives up, first by polling in one
 * thread and then with a worker that sleeps until it is signalled.
 */
#include "platform/sync.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/clock.h"

namespace {

struct Events {
  SyncEvent* e[3];
  Events() {
    for (auto& x : e) x = SyncEventCreate();
  }
  ~Events() {
    for (auto& x : e) SyncEventClose(x);
  }
};

TEST(SyncEvent, WaitTakesLowestSetEventAndClearsOnlyThatOne) {
  Events ev;
  SyncEventSet(ev.e[2]);
  SyncEventSet(ev.e[0]);
  SyncEventSet(ev.e[0]);  // setting twice is one set
  // Event 0 wins although 2 was set first. Each wait clears the event it returns, so the third
  // finds nothing.
  EXPECT_EQ(SyncWaitAny(ev.e, 3, 0), 0);
  EXPECT_EQ(SyncWaitAny(ev.e, 3, 0), 2);
  EXPECT_EQ(SyncWaitAny(ev.e, 3, 0), kSyncWaitTimeout);

  SyncEventSet(ev.e[1]);
  SyncEventReset(ev.e[1]);
  EXPECT_EQ(SyncWaitAny(ev.e, 3, 0), kSyncWaitTimeout);
}

TEST(SyncEvent, TimedWaitReturnsAfterItsTime) {
  Events ev;
  const uint32_t start = ClockMs();
  EXPECT_EQ(SyncWaitAny(ev.e, 3, 30), kSyncWaitTimeout);
  const uint32_t waited = ClockMs() - start;
  // One millisecond less than asked, to allow for the clock's whole-millisecond steps.
  EXPECT_GE(waited, 29u);
  EXPECT_LT(waited, 1000u);
}

struct Handoff {
  SyncEvent* go;
  SyncEvent* done;
  std::atomic<int> value{0};
};

void Worker(void* arg) {
  Handoff* h = (Handoff*)arg;
  SyncEvent* events[1] = {h->go};
  // Stored before done is set, so whoever sees done also sees 42.
  if (SyncWaitAny(events, 1, kSyncInfinite) == 0) h->value = 42;
  SyncEventSet(h->done);
}

TEST(SyncEvent, SetFromAnotherThreadWakesAnEndlessWait) {
  Handoff h;
  h.go = SyncEventCreate();
  h.done = SyncEventCreate();
  SyncThread* t = SyncThreadStart(Worker, &h);
  ASSERT_NE(t, nullptr);
  SleepMs(20);  // the worker is in its wait by now (and would stay there)
  EXPECT_EQ(h.value.load(), 0);
  SyncEventSet(h.go);
  SyncEvent* events[1] = {h.done};
  EXPECT_EQ(SyncWaitAny(events, 1, 5000), 0);
  // Joined before the events are closed and the Handoff leaves the stack, since the worker uses
  // both.
  SyncThreadJoin(t);
  EXPECT_EQ(h.value.load(), 42);
  SyncEventClose(h.go);
  SyncEventClose(h.done);
}

}  // namespace
