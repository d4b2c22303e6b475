#include "app/dib_presenter.h"

#include "base/main_window.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/screen_present.h"
#include "graphics/d3d/screen_texture.h"
#include "graphics/gdi/dib_surface.h"

namespace {

// The window's one drawing target; callers hand it on as the "DC" of the window.
char gWindowDrawTarget;

int MainWindowExists() { return gMainWindow != 0; }

// The frame on show, the rectangle laid onto it, shown through a texture of its own (the work
// screen's texture and surface stay untouched) and presented.
int PresentToWindow(void* dc, const DibSurface* source, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                    int32_t w, int32_t h) {
  if (dc != &gWindowDrawTarget || !source || source->IsEmpty() || !gD3DDevice || !gMainWindow) return 0;
  if (w <= 0 || h <= 0) return 1;  // nothing to draw
  DibSurface frame;
  ScreenTexture screen;
  if (!frame.CreateDibSurface((int32_t)gScreenWidth, (int32_t)gScreenHeight, 32) || !CaptureBackBuffer(&frame))
    return 0;
  // A rectangle that misses the window draws nothing, which is no failure.
  frame.BlitDibSurface(source, x, y, DibRect{srcX, srcY, srcX + w - 1, srcY + h - 1});
  if (!ScreenTextureCreate(&screen, &frame) || !ScreenTextureUpload(&screen) || !DrawScreenTextureScene(&screen))
    return 0;
  if (Device3DPresent(gD3DDevice)) return 1;
  // A lost device comes back with a Reset; the caller tries again.
  Device3DReset(gD3DDevice, &gPresentParams);
  return 0;
}

}  // namespace

void RegisterDibPresenter() {
  gDibPresenter.present = PresentToWindow;
  gDibPresenter.windowExists = MainWindowExists;
  gDibPresenter.windowDc = &gWindowDrawTarget;
}
