#include "app/test_hooks.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/file_access.h"
#include "base/main_window.h"
#include "graphics/d3d/dx_device.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "scenario/game_mode.h"
#include "scenario/system_screens.h"

namespace {
FILE* gFramesFile = nullptr;
bool gQuitArmed = false;
uint32_t gQuitAfterMs = 0;
uint32_t gLoopStart = 0;
const char* gCaptureFile = nullptr;
uint32_t gCaptureFrame = 5;
uint32_t gPass = 0;
bool gClickArmed = false;
int gClickX = 0, gClickY = 0;
uint32_t gClickFrame = 30;

void FillPattern(DibSurface* screen) {
  for (int32_t y = 0; y < screen->height; ++y) {
    uint8_t* p = screen->ScreenRow(y);
    for (int32_t x = 0; x < screen->width; ++x, p += 4) {
      p[0] = (uint8_t)(x ^ y);
      p[1] = (uint8_t)y;
      p[2] = (uint8_t)(x * 7 + y);
      p[3] = 255;
    }
  }
}

void WriteBmp(const DibSurface& surface, const std::string& hostPath) {
  void* image = nullptr;
  uint32_t size = 0;
  if (surface.SaveDibSurface(&image, &size, 0)) FileWrite(HostToGamePath(hostPath).c_str(), image, size);
  std::free(image);
}

void WriteCapture() {
  DibSurface frame;
  if (CaptureBackBuffer(&frame)) WriteBmp(frame, gCaptureFile);
  WriteBmp(gWorkScreen, std::string(gCaptureFile) + ".work.bmp");
}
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
  if (const char* pattern = std::getenv("QK_TEST_PATTERN"); pattern && *pattern == '1') FillPattern(&gWorkScreen);
  if (const char* click = std::getenv("QK_TEST_CLICK")) gClickArmed = std::sscanf(click, "%d,%d", &gClickX, &gClickY) == 2;
  if (const char* frame = std::getenv("QK_TEST_CLICK_FRAME")) gClickFrame = (uint32_t)std::strtoul(frame, nullptr, 10);
  gCaptureFile = std::getenv("QK_TEST_CAPTURE_FILE");
  if (const char* frame = std::getenv("QK_TEST_CAPTURE_FRAME")) gCaptureFrame = (uint32_t)std::strtoul(frame, nullptr, 10);
}

void TestHookFrame() {
  uint32_t now = ClockMs();
  if (gFramesFile) {
    std::fprintf(gFramesFile, "%u %u %d %u\n", now, gWindowActive, gGameMode, gFullScreen);
    std::fflush(gFramesFile);
  }
  ++gPass;
  if (gCaptureFile && gPass == gCaptureFrame) WriteCapture();
  // The press and the release reach the game through the next pumps, in two different frames.
  if (gClickArmed && (gPass == gClickFrame || gPass == gClickFrame + 2)) {
    InjectMouseMove(gClickX, gClickY);
    InjectMouseButton(kVkLButton, gPass == gClickFrame, gClickX, gClickY);
  }
  if (gQuitArmed && now - gLoopStart >= gQuitAfterMs) {
    gQuitArmed = false;
    WindowCloseAsync();
  }
}
