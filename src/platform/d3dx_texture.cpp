// Texture creation with the device's size rules, and textures and surfaces filled from image
// files in memory or from other surfaces.
#include <cstddef>

#include "platform/d3dx_internal.h"
#include "platform/device3d_internal.h"

namespace {

// The smallest power of two not below v, stopping at 4096: 640 gives 1024, 0 gives 1 and 5000
// gives 4096.
uint32_t NextPowerOfTwo(uint32_t v) {
  uint32_t p = 1;
  while (p < v && p < 4096) p <<= 1;
  return p;
}

int HasAlpha(uint32_t format) { return format == FORMAT_A8R8G8B8 || format == FORMAT_A1R5G5B5; }

// Writes an ARGB block into a whole surface, fitted by the filter.
int FillSurface(Surface3D* s, const Rect3D* dstRect, const uint32_t* src, uint32_t w, uint32_t h, uint32_t pitch,
                uint32_t filter) {
  SurfaceDesc3D desc;
  if (!Surface3DGetDesc(s, &desc)) return 0;
  const Rect3D whole = {0, 0, static_cast<int32_t>(desc.width), static_cast<int32_t>(desc.height)};
  const Rect3D r = dstRect ? *dstRect : whole;
  // The rectangle is refused, not clipped, when it is empty or reaches past the surface.
  if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom || r.right > whole.right ||
      r.bottom > whole.bottom)
    return 0;
  const uint32_t dw = r.right - r.left, dh = r.bottom - r.top;
  // The fitted block is packed without gaps, so its width also serves as its row pitch; pitches
  // here count pixels, not bytes.
  std::vector<uint32_t> fitted(static_cast<size_t>(dw) * dh);
  ResampleArgb(src, w, h, pitch, fitted.data(), dw, dh, filter);
  return Surface3DWriteArgb(s, &r, fitted.data(), dw);
}

// The level's surface comes with a reference that has to be released whether or not the fill
// worked.
int FillLevel(Texture3D* t, uint32_t level, const uint32_t* src, uint32_t w, uint32_t h, uint32_t filter) {
  Surface3D* s = nullptr;
  if (!Texture3DGetSurfaceLevel(t, level, &s)) return 0;
  const int ok = FillSurface(s, nullptr, src, w, h, w, filter);
  Surface3DRelease(s);
  return ok;
}

// Crops a decoded or read image to a source rectangle; 0 when the rectangle lies outside.
int Crop(const ArgbImage& image, const Rect3D* r, ArgbImage* out) {
  if (!r) {
    *out = image;
    return 1;
  }
  // The sign checks come first: once left and top are known to be at least 0 and below right and
  // bottom, the casts to unsigned cannot turn a negative edge into a huge one.
  if (r->left < 0 || r->top < 0 || r->left >= r->right || r->top >= r->bottom ||
      static_cast<uint32_t>(r->right) > image.width || static_cast<uint32_t>(r->bottom) > image.height)
    return 0;
  out->width = r->right - r->left;
  out->height = r->bottom - r->top;
  out->pixels.resize(static_cast<size_t>(out->width) * out->height);
  for (uint32_t y = 0; y < out->height; y++)
    for (uint32_t x = 0; x < out->width; x++)
      out->pixels[y * out->width + x] = image.pixels[(r->top + y) * image.width + r->left + x];
  return 1;
}

}  // namespace

int CreateTexture3D(Device3D* d, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                    uint32_t pool, Texture3D** out) {
  if (out) *out = nullptr;
  // The default marker is refused for sizes here because there is no image to take them from; the
  // file loader replaces it before calling.
  if (!width || !height || width == kDefault3D || height == kDefault3D) return 0;
  // Larger requests are quietly reduced, so the texture may be smaller than asked; its real size
  // has to be read from the texture.
  if (width > 4096) width = 4096;
  if (height > 4096) height = 4096;
  if (levels == kDefault3D) levels = 0;
  if (format == kDefault3D || format == FORMAT_UNKNOWN) format = FORMAT_A8R8G8B8;
  return Device3DCreateTexture(d, width, height, levels, usage, format, pool, out);
}

int CreateTexture3DFromFileInMemoryEx(Device3D* d, const void* data, uint32_t size, uint32_t width, uint32_t height,
                                      uint32_t mipLevels, uint32_t usage, uint32_t format, uint32_t pool,
                                      uint32_t filter, uint32_t mipFilter, uint32_t colorKey, ImageInfo3D* info,
                                      Texture3D** out) {
  if (out) *out = nullptr;
  if (!d || !out) return 0;
  ImageInfo3D fileInfo;
  ArgbImage image;
  if (!DecodeImageFile(data, size, &fileInfo, &image)) return 0;
  // The key is applied to the decoded pixels before any scaling, since filtering blends neighbours
  // and the blended colours would no longer equal the key.
  ApplyColorKey(&image, colorKey);
  // A size left open is rounded up, so a 300x200 image gives a 512x256 texture with the picture
  // stretched over all of it.
  if (width == kDefault3D || width == 0) width = NextPowerOfTwo(image.width);
  if (height == kDefault3D || height == 0) height = NextPowerOfTwo(image.height);
  // An open format gets an alpha channel only when the file's format has one or a colour key is in
  // use.
  if (format == kDefault3D || format == FORMAT_UNKNOWN)
    format = HasAlpha(fileInfo.format) || colorKey ? FORMAT_A8R8G8B8 : FORMAT_X8R8G8B8;
  if (filter == kDefault3D || filter == 0) filter = FILTER_TRIANGLE;
  if (mipFilter == kDefault3D || mipFilter == 0) mipFilter = FILTER_BOX;
  Texture3D* t = nullptr;
  if (!CreateTexture3D(d, width, height, mipLevels, usage, format, pool, &t)) return 0;
  // Level 0 from the image; every further level from the one above it.
  std::vector<uint32_t> level(static_cast<size_t>(width) * height);
  // The chain is computed from this 32-bit copy and not read back from the texture, so precision
  // lost in a 16-bit format does not build up from level to level.
  ResampleArgb(image.pixels.data(), image.width, image.height, image.width, level.data(), width, height, filter);
  int ok = FillLevel(t, 0, level.data(), width, height, FILTER_NONE);
  uint32_t w = width, h = height;
  // Each side halves but stops at 1, so 8x2 goes on as 4x1, 2x1 and 1x1. The level count is taken
  // from the texture, as the one requested may have been the default.
  for (uint32_t i = 1; ok && i < Texture3DGetLevelCount(t); i++) {
    const uint32_t nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
    std::vector<uint32_t> next(static_cast<size_t>(nw) * nh);
    // A smaller level needs some form of sampling even when no filter was asked for, so point
    // sampling takes over.
    ResampleArgb(level.data(), w, h, w, next.data(), nw, nh, mipFilter == FILTER_NONE ? FILTER_POINT : mipFilter);
    ok = FillLevel(t, i, next.data(), nw, nh, FILTER_NONE);
    level.swap(next);
    w = nw, h = nh;
  }
  // A failure at any level drops the whole texture, so callers never receive one with unfilled
  // levels.
  if (!ok) {
    Texture3DRelease(t);
    return 0;
  }
  // The file's description is written only on success; on failure the caller's structure stays as
  // it was.
  if (info) *info = fileInfo;
  *out = t;
  return 1;
}

int CreateTexture3DFromFileInMemory(Device3D* d, const void* data, uint32_t size, Texture3D** out) {
  return CreateTexture3DFromFileInMemoryEx(d, data, size, kDefault3D, kDefault3D, kDefault3D, 0, FORMAT_UNKNOWN,
                                           POOL_MANAGED, kDefault3D, kDefault3D, 0, nullptr, out);
}

int LoadSurface3DFromFileInMemory(Surface3D* dst, const Rect3D* dstRect, const void* data, uint32_t size,
                                  const Rect3D* srcRect, uint32_t filter, uint32_t colorKey, ImageInfo3D* info) {
  ImageInfo3D fileInfo;
  ArgbImage image, part;
  if (!dst || !DecodeImageFile(data, size, &fileInfo, &image) || !Crop(image, srcRect, &part)) return 0;
  // The key is applied after cropping, so only the pixels that will be used are visited, and
  // before the resampling done in FillSurface.
  ApplyColorKey(&part, colorKey);
  if (filter == kDefault3D || filter == 0) filter = FILTER_TRIANGLE;
  if (!FillSurface(dst, dstRect, part.pixels.data(), part.width, part.height, part.width, filter)) return 0;
  if (info) *info = fileInfo;
  return 1;
}

int LoadSurface3DFromSurface(Surface3D* dst, const Rect3D* dstRect, Surface3D* src, const Rect3D* srcRect,
                             uint32_t filter, uint32_t colorKey) {
  SurfaceDesc3D desc;
  if (!dst || !Surface3DGetDesc(src, &desc)) return 0;
  ArgbImage image, part;
  image.width = desc.width;
  image.height = desc.height;
  image.pixels.resize(static_cast<size_t>(desc.width) * desc.height);
  // The whole source is copied to memory before anything is written, so source and destination may
  // be the same surface, even with overlapping rectangles.
  if (!Surface3DReadArgb(src, image.pixels.data()) || !Crop(image, srcRect, &part)) return 0;
  ApplyColorKey(&part, colorKey);
  if (filter == kDefault3D || filter == 0) filter = FILTER_TRIANGLE;
  return FillSurface(dst, dstRect, part.pixels.data(), part.width, part.height, part.width, filter);
}
