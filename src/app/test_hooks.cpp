#include "app/test_hooks.h"

#include <cstdio>
#include <cstdlib>

#include "app/base/main_window.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "scenario/game_mode.h"

namespace {
FILE* gFramesFile = nullptr;
bool gQuitArmed = false;
uint32_t gQuitAfterMs = 0;
uint32_t gLoopStart = 0;
}  // namespace

void TestHookStart() {
  gLoopStart = ClockMs();
  if (const char* path = std::getenv("QK_TEST_FRAMES_FILE")) gFramesFile = std::fopen(path, "w");
  if (const char* ms = std::getenv("QK_TEST_QUIT_AFTER_MS")) {
    gQuitArmed = true;
    gQuitAfterMs = (uint32_t)std::strtoul(ms, nullptr, 10);
  }
  if (const char* mode = std::getenv("QK_TEST_GAME_MODE")) gGameMode = (int32_t)std::strtol(mode, nullptr, 10);
  if (const char* minimise = std::getenv("QK_TEST_MINIMISE"); minimise && *minimise == '1')
    WindowShow(kSwMinimise);
}

void TestHookFrame() {
  uint32_t now = ClockMs();
  if (gFramesFile) {
    std::fprintf(gFramesFile, "%u %u %d %u\n", now, gWindowActive, gGameMode, gFullScreen);
    std::fflush(gFramesFile);
  }
  if (gQuitArmed && now - gLoopStart >= gQuitAfterMs) {
    gQuitArmed = false;
    WindowCloseAsync();
  }
}
