// Skipping a movie: a press of the left or right button, Esc, Enter or Space that began during the
// movie; a minimised window or a full-screen game behind another window ends it as well.
#include "base/main_window.h"
#include "platform/input.h"
#include "platform/window.h"
#include "sound/movie_player.h"

namespace {

constexpr int kSkipInputCount = 5;
constexpr int kSkipInputs[kSkipInputCount] = {kVkLButton, kVkRButton, kVkEscape, kVkReturn, kVkSpace};
uint32_t gSkipDown[kSkipInputCount];
uint32_t gSkipPressed[kSkipInputCount];

uint32_t IsDown(int vk) { return AsyncKeyStateBits(vk) < 0 ? 1 : 0; }

}  // namespace

int MovieSkipCheck(int init, int unskippable) {
  if (WindowIsIconic()) return 1;
  if (unskippable) return 0;
  if (gFullScreen && !WindowIsForeground()) return 1;
  if (init) {
    for (int i = 0; i < kSkipInputCount; ++i) {
      gSkipDown[i] = IsDown(kSkipInputs[i]);
      gSkipPressed[i] = 0;
    }
    return 0;
  }
  if (!WindowIsForeground()) return 0;
  const uint32_t altDown = IsDown(kVkMenu);
  int skip = 0;
  for (int i = 0; i < kSkipInputCount; ++i) {
    // Alt+Enter asks for full screen; it is no skip, and Enter is not looked at while Alt is down.
    if (kSkipInputs[i] == kVkReturn && altDown) continue;
    const uint32_t down = IsDown(kSkipInputs[i]);
    gSkipPressed[i] = down && !gSkipDown[i];
    gSkipDown[i] = down;
    if (gSkipPressed[i]) skip = 1;
  }
  return skip;
}
