#include "platform/sync.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

// One lock guards every event: waits and sets are short and few (a few dozen threads waking a few
// times a second), and a single lock makes a wait on several events simple to get right. Each waiting
// call brings its own condition variable and hangs it on the events it waits for.

struct SyncEvent {
  bool set = false;
  std::vector<std::condition_variable*> waiters;
};

struct SyncThread {
  std::thread thread;
};

namespace {

std::mutex gLock;

int TakeFirstSet(SyncEvent* const* events, int count) {
  for (int i = 0; i < count; ++i) {
    if (events[i]->set) {
      events[i]->set = false;
      return i;
    }
  }
  return -1;
}

void Detach(SyncEvent* const* events, int count, std::condition_variable* waiter) {
  for (int i = 0; i < count; ++i) {
    auto& w = events[i]->waiters;
    w.erase(std::remove(w.begin(), w.end(), waiter), w.end());
  }
}

}  // namespace

SyncEvent* SyncEventCreate() { return new (std::nothrow) SyncEvent; }

void SyncEventClose(SyncEvent* event) { delete event; }

void SyncEventSet(SyncEvent* event) {
  std::lock_guard<std::mutex> hold(gLock);
  event->set = true;
  for (std::condition_variable* w : event->waiters) w->notify_one();
}

void SyncEventReset(SyncEvent* event) {
  std::lock_guard<std::mutex> hold(gLock);
  event->set = false;
}

int SyncEventIsSet(SyncEvent* event) {
  std::lock_guard<std::mutex> hold(gLock);
  return event && event->set ? 1 : 0;
}

int SyncWaitAny(SyncEvent* const* events, int count, uint32_t timeoutMs) {
  std::unique_lock<std::mutex> hold(gLock);
  int taken = TakeFirstSet(events, count);
  if (taken >= 0) return taken;
  if (timeoutMs == 0) return kSyncWaitTimeout;

  std::condition_variable waiter;
  for (int i = 0; i < count; ++i) events[i]->waiters.push_back(&waiter);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (timeoutMs == kSyncInfinite) {
      waiter.wait(hold);
    } else if (waiter.wait_until(hold, deadline) == std::cv_status::timeout) {
      taken = TakeFirstSet(events, count);
      break;
    }
    taken = TakeFirstSet(events, count);
    if (taken >= 0) break;
  }
  Detach(events, count, &waiter);
  return taken >= 0 ? taken : kSyncWaitTimeout;
}

SyncThread* SyncThreadStart(void (*entry)(void*), void* argument) {
  SyncThread* t = new (std::nothrow) SyncThread;
  if (!t) return nullptr;
  try {
    t->thread = std::thread(entry, argument);
  } catch (...) {  // the system refused a thread; the caller sees null
    delete t;
    return nullptr;
  }
  return t;
}

void SyncThreadJoin(SyncThread* thread) {
  if (!thread) return;
  if (thread->thread.joinable()) thread->thread.join();
  delete thread;
}
