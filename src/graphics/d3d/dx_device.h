// The one 3D device of the program: creation for window or full screen, reset on a mode switch,
// release at shut-down, and the capture of the last rendered frame.
#pragma once
#include <cstdint>

#include "platform/device3d.h"

class DibSurface;

extern Graphics3D* gD3D;          // null when released
extern Device3D* gD3DDevice;      // null when released
extern PresentParams3D gPresentParams;  // used by create and every reset
extern uint32_t gClearFlags;      // 7: target, depth and stencil

// Fills gPresentParams for full screen (800x600, X8R8G8B8) or a window (the desktop's format, the
// window's size), with an automatic D24S8 depth-stencil buffer where the adapter has one, else D15S1.
int FillPresentParams(int fullscreen);
// Creates gD3D and gD3DDevice (HAL before REF, hardware before mixed before software vertex
// processing) and clears the frame; any failure shows the "■DxCreate" box and returns 0.
int DxCreate(int fullscreen);
// Resets the device for the new mode and switches alpha blending on again.
int DxReset(int fullscreen);
// Releases the device, then gD3D; safe when either is already gone.
void DxRelease();
// Moves the device's cursor to (x, y) when a device exists.
void MoveDeviceCursor(int x, int y);
// Copies what the device rendered last into `out` (an empty surface becomes a 24-bpp copy;
// otherwise the sizes must match and the depth is converted). The picture is upright.
int CaptureBackBuffer(DibSurface* out);
