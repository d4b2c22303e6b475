// DxCreate, DxReset, DxRelease and the present parameters they share.
#include "graphics/d3d/dx_device.h"

#include "base/error_message.h"
#include "base/main_window.h"

// Holds the global Direct3D object and its device, and builds the presentation parameters that
// creation and reset share. DxCreate makes the interface first, since display mode and
// capabilities are queried through it, and then tries device types until one works. DxReset
// refills the same parameters for the existing device, so it needs an earlier successful DxCreate.
Graphics3D* gD3D = nullptr;
Device3D* gD3DDevice = nullptr;
PresentParams3D gPresentParams = {};
uint32_t gClearFlags = CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL;

namespace {

int CreateFailed() { return ErrorMessage("■DxCreate", "ダイレクトＸの初期化に失敗しました。"); }

}  // namespace

int FillPresentParams(int fullscreen) {
  DisplayMode3D mode;
  DeviceCaps3D caps;
  if (!Graphics3DGetDisplayMode(gD3D, 0, &mode) || !Graphics3DGetDeviceCaps(gD3D, 0, DEVTYPE_HAL, &caps)) return 0;
  // Clearing first drops the size left by an earlier full-screen mode; in a window, a zero width
  // and height make Direct3D take the window's client size.
  gPresentParams = {};
  if (fullscreen) {
    gPresentParams.backBufferWidth = gScreenWidth;
    gPresentParams.backBufferHeight = gScreenHeight;
    gPresentParams.backBufferFormat = FORMAT_X8R8G8B8;
    gPresentParams.windowed = 0;
    gPresentParams.fullScreenRefreshRate = 0;
  } else {
    gPresentParams.windowed = 1;
    gPresentParams.backBufferFormat = mode.format;
  }
  gPresentParams.backBufferCount = 1;
  gPresentParams.swapEffect = SWAPEFFECT_DISCARD;
  gPresentParams.enableAutoDepthStencil = 1;
  // Both candidates carry stencil bits, which the stencil clear in gClearFlags relies on.
  gPresentParams.autoDepthStencilFormat =
      Graphics3DCheckDeviceFormat(gD3D, caps.adapter, caps.deviceType, mode.format, USAGE_DEPTHSTENCIL, RTYPE_SURFACE,
                                  FORMAT_D24S8)
          ? FORMAT_D24S8
          : FORMAT_D15S1;
  return 1;
}

int DxCreate(int fullscreen) {
  gD3D = Graphics3DCreate();
  if (!gD3D) return CreateFailed();
  if (!FillPresentParams(fullscreen)) return CreateFailed();
  static const uint32_t kTypes[] = {DEVTYPE_HAL, DEVTYPE_REF};
  static const uint32_t kBehaviours[] = {CREATE_HARDWARE_VERTEXPROCESSING, CREATE_MIXED_VERTEXPROCESSING,
                                         CREATE_SOFTWARE_VERTEXPROCESSING};
  // Up to six attempts are made. The inner break leaves only the behaviour loop, so the device
  // pointer is tested again to end the outer one.
  for (uint32_t type : kTypes) {
    for (uint32_t behaviour : kBehaviours)
      if (Graphics3DCreateDevice(gD3D, 0, type, behaviour, &gPresentParams, &gD3DDevice)) break;
    if (gD3DDevice) break;
  }
  if (!gD3DDevice) return CreateFailed();
  if (!Device3DClear(gD3DDevice, 0, nullptr, gClearFlags, 0xFF000000, 1.0f, 0)) return CreateFailed();
  return 1;
}

int DxReset(int fullscreen) {
  if (!FillPresentParams(fullscreen)) return 0;
  if (!Device3DReset(gD3DDevice, &gPresentParams)) return 0;
  // A device reset returns render states to their defaults, so source-alpha blending has to be set
  // up anew.
  if (!Device3DSetRenderState(gD3DDevice, RS_ALPHABLENDENABLE, 1)) return 0;
  if (!Device3DSetRenderState(gD3DDevice, RS_SRCBLEND, BLEND_SRCALPHA)) return 0;
  return Device3DSetRenderState(gD3DDevice, RS_DESTBLEND, BLEND_INVSRCALPHA);
}

void MoveDeviceCursor(int x, int y) {
  if (gD3DDevice) Device3DSetCursorPosition(gD3DDevice, x, y, 0);
}

void DxRelease() {
  // The device goes before the interface that created it. The null pointers then make
  // MoveDeviceCursor and CaptureBackBuffer do nothing.
  Device3DRelease(gD3DDevice);
  gD3DDevice = nullptr;
  Graphics3DRelease(gD3D);
  gD3D = nullptr;
}
