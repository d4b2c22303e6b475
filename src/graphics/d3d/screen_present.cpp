#include "graphics/d3d/screen_present.h"

#include "base/main_window.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/screen_texture.h"
#include "platform/clock.h"

int DrawScreenTextureScene(ScreenTexture* screen) {
  if (!Device3DBeginScene(gD3DDevice)) return 0;
  // The scene is closed even after a failed draw: an open scene would refuse every later Present.
  int drawn = ScreenTextureDraw(screen);
  return Device3DEndScene(gD3DDevice) && drawn;
}

int PresentFrame() {
  if (!gD3DDevice || Device3DPresent(gD3DDevice)) return 1;
  Device3DReset(gD3DDevice, &gPresentParams);
  while (!Device3DPresent(gD3DDevice)) {
    SleepMs(500);
    if (!PumpMessages()) return 0;
    Device3DReset(gD3DDevice, &gPresentParams);
  }
  return 1;
}
