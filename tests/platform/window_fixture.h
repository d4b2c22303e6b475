// A shown 800x600 window whose procedure records every message it gets.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/input.h"
#include "platform/window.h"

namespace qktest {

struct RecordedMessage {
  uint32_t id;
  uintptr_t wParam;
  intptr_t lParam;
};

inline std::vector<RecordedMessage>& Recorded() {
  static std::vector<RecordedMessage> messages;
  return messages;
}

// The WindowPosInfo of each kWmWindowPosChanging (its lParam points at it only during the call).
inline std::vector<WindowPosInfo>& RecordedPositions() {
  static std::vector<WindowPosInfo> positions;
  return positions;
}

// Records, and leaves the rest to the default handling as the game's procedure does.
inline intptr_t RecordingProc(uint32_t id, uintptr_t wParam, intptr_t lParam) {
  Recorded().push_back({id, wParam, lParam});
  if (id == kWmWindowPosChanging) RecordedPositions().push_back(*reinterpret_cast<WindowPosInfo*>(lParam));
  return WindowDefaultProc(id, wParam, lParam);
}

// Pumps until the queue is empty: a press and its release come in two pumps.
inline void PumpAll() {
  for (int i = 0; i < 16; ++i) WindowPumpMessages();
}

// The messages of one kind, in order.
inline std::vector<RecordedMessage> RecordedOf(uint32_t id) {
  std::vector<RecordedMessage> out;
  for (const RecordedMessage& m : Recorded())
    if (m.id == id) out.push_back(m);
  return out;
}

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }
  void SetUp() override {
    KeyStateTestReset();
    ASSERT_EQ(WindowCreate("QK test", 0, 0, 800, 600, kWsClipChildren | kWsCaption, RecordingProc), 1);
    WindowShow(kSwShow);
    WindowPumpMessages();
    Recorded().clear();
    RecordedPositions().clear();
  }
  void TearDown() override {
    WindowDestroy();
    WindowPumpMessages();  // drop what is left for the old window
    KeyStateTestReset();
  }
};

}  // namespace qktest
