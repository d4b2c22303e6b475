// A strategy screen driven through the dispatcher frame by frame, with its layout file written
// into the game folder and left clicks sent as physical button presses.
#pragma once
#include <string>
#include <vector>

#include "base/input.h"
#include "platform/input.h"
#include "platform/window.h"
#include "strategy/dcn_layout.h"
#include "subframe_fixture.h"

namespace strategytest {

// Hover buttons of group 0 at y 500, 30x30, id n at x 40n; `hidden` ids start invisible.
inline std::string ButtonLayout(int32_t count, std::vector<int32_t> hidden = {}) {
  std::vector<DcnItem> items;
  for (int32_t id = 0; id < count; ++id) {
    DcnItem it = DcnDefaultItem();
    it.inUse = 1;
    it.visible = 1;
    for (int32_t h : hidden) it.visible &= h != id;
    it.type = kDcnHoverButton;
    it.id = id;
    it.x = 40 * id;
    it.y = 500;
    it.w = it.h = 30;
    items.push_back(it);
  }
  DcnHeader h;
  h.count = (uint32_t)items.size();
  std::string out(kDcnHeaderBytes + items.size() * kDcnItemBytes, '\0');
  WriteDcnHeader(&h, (uint8_t*)out.data());
  for (size_t i = 0; i < items.size(); ++i) {
    WriteDcnItem(&items[i], (uint8_t*)out.data() + kDcnHeaderBytes + i * kDcnItemBytes);
  }
  return out;
}

class ScreenTest : public SubFrameTest {
 protected:
  void TearDown() override {
    KeyStateTestReset();
    SubFrameTest::TearDown();
  }
  // One frame of `screen` with the mouse at (x, y), the left button going down when `click`.
  static int Frame(int32_t screen, int32_t x, int32_t y, bool click) {
    gMouse.x = x;
    gMouse.y = y;
    if (click) SendKeyEvent(kVkLButton, 0);
    WindowPumpMessages();
    const int done = Call(screen);
    if (click) {
      SendKeyEvent(kVkLButton, 1);
      WindowPumpMessages();
    }
    return done;
  }
  // `wait` frames with the mouse away, a click on button `id`, then frames until the screen has
  // finished (at most 20). 1 when it finished.
  static int ClickButton(int32_t screen, int32_t id, int wait = 4) {
    for (int i = 0; i < wait; ++i) {
      if (Frame(screen, 700, 20, false)) return 1;
    }
    if (Frame(screen, 40 * id + 10, 510, true)) return 1;
    for (int i = 0; i < 20; ++i) {
      if (Frame(screen, 700, 20, false)) return 1;
    }
    return 0;
  }
};

}  // namespace strategytest
