// Auto-reset events, waits on several events at once, and threads: what the sound channels' threads
// and the mixer need to hand work to one another.
//
// An event is either set or clear. Setting wakes a waiter; the wait that returns it clears it again
// (auto-reset), so each set is taken by exactly one wait. Setting an event that is already set
// changes nothing.
#pragma once
#include <cstdint>

struct SyncEvent;
struct SyncThread;

// The timeout that never ends, and the answer of a wait that timed out.
constexpr uint32_t kSyncInfinite = 0xFFFFFFFFu;
constexpr int kSyncWaitTimeout = 0x102;

// A new event, clear. Null when it cannot be made.
SyncEvent* SyncEventCreate();
void SyncEventClose(SyncEvent* event);
void SyncEventSet(SyncEvent* event);
void SyncEventReset(SyncEvent* event);
// 1 while the event is set and no wait has taken it yet. (For tests that wait until a thread has
// caught up with what was handed to it.)
int SyncEventIsSet(SyncEvent* event);

// Waits until one of the count events is set, or timeoutMs milliseconds have passed (kSyncInfinite:
// no limit; 0: only looks). Returns the index of the event taken, which is cleared; when several are
// set, the lowest index is taken and the others stay set. Returns kSyncWaitTimeout after the time.
int SyncWaitAny(SyncEvent* const* events, int count, uint32_t timeoutMs);

// Starts a thread running entry(argument). Null when it cannot be started.
SyncThread* SyncThreadStart(void (*entry)(void*), void* argument);
// Waits for the thread's end and frees its handle.
void SyncThreadJoin(SyncThread* thread);
