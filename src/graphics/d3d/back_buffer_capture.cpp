// CaptureBackBuffer: the last rendered frame into a DIB surface, for thumbnails and for the
// pictures behind movies and battle screens.
#include <cstring>

#include "graphics/d3d/dx_device.h"
#include "graphics/gdi/dib_surface.h"
#include "platform/d3dx.h"

int CaptureBackBuffer(DibSurface* out) {
  if (!gD3DDevice || !out) return 0;
  Surface3D* target = nullptr;
  Surface3D* image = nullptr;
  SurfaceDesc3D desc;
  if (!Device3DGetRenderTarget(gD3DDevice, &target)) return 0;
  int ok = Surface3DGetDesc(target, &desc) &&
           Device3DCreateImageSurface(gD3DDevice, desc.width, desc.height, FORMAT_R8G8B8, &image) &&
           LoadSurface3DFromSurface(image, nullptr, target, nullptr, FILTER_NONE, 0);
  DibSurface picture;
  LockedRect3D locked;
  if (ok) ok = picture.CreateDibSurface(desc.width, desc.height, 24);
  if (ok) ok = Surface3DLockRect(image, &locked, nullptr, LOCK_READONLY);
  if (ok) {
    // The image runs top-down, the DIB bottom-up: image row H - 1 is the DIB's first memory row.
    const uint32_t rowBytes = picture.stride < static_cast<uint32_t>(locked.pitch) ? picture.stride : locked.pitch;
    const uint8_t* from = static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(desc.height - 1) * locked.pitch;
    uint8_t* to = picture.bits;
    for (uint32_t y = 0; y < desc.height; y++, from -= locked.pitch, to += picture.stride) memcpy(to, from, rowBytes);
    picture.MarkDibWritten();
    Surface3DUnlockRect(image);
  }
  Surface3DRelease(image);
  Surface3DRelease(target);
  return ok && out->CopyDibSurface(&picture);
}
