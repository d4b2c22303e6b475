// The surface object itself: creation and release, the palette and colour key, plain drawing and
// presenting.
#include "graphics/gdi/dib_surface.h"

#include <cstdlib>
#include <cstring>

#include "base/byte_order.h"
#include "graphics/gdi/dib_convert.h"
#include "platform/clock.h"

DibPresenter gDibPresenter = {nullptr, nullptr, nullptr};

namespace {

uint64_t gLastDibWriteStamp = 0;  // the stamps of every surface come from one count, never reused

// Writes the file and info headers for the surface's current size and depth.
void FillHeaders(uint8_t* h, int32_t w, int32_t ht, uint32_t bpp, uint32_t stride) {
  // The palette sits between the headers and the pixels, so at 8 bpp it counts in both the file
  // size and the pixel offset. A 5 x 2 image has stride 8 and 16 pixel bytes: the offset is 54 +
  // 1024 = 1078 and the file size 1094.
  uint32_t paletteBytes = bpp == 8 ? kDibPaletteBytes : 0;
  uint32_t imageSize = stride * (uint32_t)ht;
  h[0] = 'B';
  h[1] = 'M';
  StoreU32LE(h + 2, imageSize + kDibHeaderSize + paletteBytes);
  StoreU32LE(h + 10, kDibHeaderSize + paletteBytes);
  StoreU32LE(h + 14, 40);
  StoreU32LE(h + 18, (uint32_t)w);
  StoreU32LE(h + 22, (uint32_t)ht);  // positive: rows bottom-up
  StoreU16LE(h + 26, 1);
  StoreU16LE(h + 28, (uint16_t)bpp);
  StoreU32LE(h + 30, 0);  // uncompressed
  StoreU32LE(h + 34, imageSize);
  StoreU32LE(h + 38, 2834);  // 72 dpi
  StoreU32LE(h + 42, 2834);
  StoreU32LE(h + 46, bpp == 8 ? 256 : 0);
  StoreU32LE(h + 50, bpp == 8 ? 256 : 0);
}

void WriteRaw(uint8_t* p, uint32_t bpp, uint32_t raw) {
  switch (bpp) {
    case 8: p[0] = (uint8_t)raw; break;
    case 16: StoreU16LE(p, (uint16_t)raw); break;
    // Three single bytes, because a 32-bit store would also overwrite the first byte of the next
    // pixel, or run past the end of the pixel memory at the last one.
    case 24:
      p[0] = (uint8_t)raw;
      p[1] = (uint8_t)(raw >> 8);
      p[2] = (uint8_t)(raw >> 16);
      break;
    default: StoreU32LE(p, raw); break;
  }
}

}  // namespace

DibSurface::DibSurface()
    : header(nullptr), palette(nullptr), bits(nullptr), width(0), height(0), bpp(0), stride(0),
      colourKey(0), writeStamp(++gLastDibWriteStamp) {}

DibSurface::~DibSurface() { ReleaseDibSurface(); }

// The palette is not freed on its own because it points into the header block. An empty surface
// passes through unharmed, since free accepts null.
void DibSurface::ReleaseDibSurface() {
  free(bits);
  free(header);
  header = nullptr;
  palette = nullptr;
  bits = nullptr;
  width = height = 0;
  bpp = stride = colourKey = 0;
  MarkDibWritten();
}

void DibSurface::MarkDibWritten() { writeStamp = ++gLastDibWriteStamp; }

int DibSurface::CreateDibSurface(int32_t w, int32_t h, uint32_t bitsPerPixel) {
  ReleaseDibSurface();
  if (w <= 0 || h <= 0 || w > kDibMaxSide || h > kDibMaxSide) return 0;
  if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) return 0;
  // Rounds the row up to a multiple of 4 bytes: 5 pixels at 24 bpp are 15 bytes and take 16.
  uint32_t rowStride = (((uint32_t)w * bitsPerPixel / 8) + 3) & ~3u;
  uint32_t headerSize = kDibHeaderSize + (bitsPerPixel == 8 ? kDibPaletteBytes : 0);
  // Zeroed memory matters here: FillHeaders skips the reserved header fields, and the palette
  // starts out all black.
  header = (uint8_t*)calloc(1, headerSize);
  bits = (uint8_t*)calloc(1, (size_t)rowStride * (uint32_t)h);
  // One of the two blocks may have been allocated; the release frees it and leaves the surface
  // empty.
  if (!header || !bits) {
    ReleaseDibSurface();
    return 0;
  }
  width = w;
  height = h;
  bpp = bitsPerPixel;
  stride = rowStride;
  FillHeaders(header, w, h, bitsPerPixel, rowStride);
  // Being a view into the header block, the palette is saved along with the headers without a
  // separate copy.
  if (bpp == 8) palette = (DibRgbQuad*)(header + kDibHeaderSize);
  switch (bpp) {
    case 16: colourKey = DibColorRefTo555(kDibMagenta); break;
    case 24: colourKey = 0x00FF00FF; break;
    default: colourKey = 0; break;  // 8 bpp: until a palette is set; 32 bpp: drawn by alpha
  }
  return 1;
}

int DibSurface::SetDibPalette(const DibRgbQuad* entries) {
  MarkDibWritten();
  if (!bits || bpp != 8) return 0;
  // The entries are copied, so the caller keeps its array, which must hold all 256. Passing the
  // surface's own palette skips the copy and only recomputes the key, as null does.
  if (entries && entries != palette) memcpy(palette, entries, kDibPaletteBytes);
  colourKey = DibNearestPaletteIndex(palette, kDibMagenta);
  return 1;
}

int DibSurface::ClearDibSurface(int opaque) {
  MarkDibWritten();
  if (!bits) return 0;
  memset(bits, 0, (size_t)stride * (uint32_t)height);
  if (opaque && bpp == 32) {
    // Counting pixels straight through works because 32-bpp rows have no padding: the stride is
    // exactly 4 * width.
    uint32_t count = (uint32_t)width * (uint32_t)height;
    for (uint32_t i = 0; i < count; ++i) StoreU32LE(bits + 4 * i, 0xFF000000u);
  }
  return 1;
}

int DibSurface::SetDibPixel(int32_t x, int32_t y, uint32_t raw) {
  MarkDibWritten();
  // The unsigned casts let one comparison catch both ends: -1 becomes 0xFFFFFFFF, which is beyond
  // any width.
  if (!bits || (uint32_t)x >= (uint32_t)width || (uint32_t)y >= (uint32_t)height) return 0;
  WriteRaw(ScreenRow(y) + (uint32_t)x * (bpp / 8), bpp, raw);
  return 1;
}

int DibSurface::DrawDibLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t raw) {
  MarkDibWritten();
  if (!bits) return 0;
  // Bresenham along the longer axis, in 64 bits so that far-off end points cannot overflow.
  int64_t dx = (int64_t)x1 - x0, dy = (int64_t)y1 - y0;
  int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  bool xMajor = ady <= adx;
  int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
  // Only the steps whose long-axis coordinate lies on the surface are walked; the short-axis
  // position and the error term at the first of them follow from the step count.
  int64_t m0 = xMajor ? x0 : y0, ms = xMajor ? sx : sy, extent = xMajor ? width : height;
  // Step i has the long-axis coordinate m0 + ms * i. Going left from x = 700 on a surface 640
  // wide, the first step inside is 700 - 639 = 61.
  int64_t first = ms > 0 ? -m0 : m0 - (extent - 1);
  int64_t last = ms > 0 ? extent - 1 - m0 : m0;
  if (first < 0) first = 0;
  if (last > major) last = major;
  if (first > last) return 1;
  // The product can exceed 64 bits with far-off end points, hence the wider type. From (-4, 0) to
  // (6, 5), major is 10, minor 5 and first 4: along is 40, k is 50 / 20 = 2 and error is -10, just
  // as four walked steps would leave them. A single point has major 0 and must skip the division.
  __int128 along = (__int128)2 * minor * first;
  int64_t k = major ? (int64_t)((along + major) / (2 * (__int128)major)) : 0;
  int64_t error = (int64_t)(-major + along - (__int128)2 * major * k);
  int64_t x = x0 + (xMajor ? sx * first : sx * k), y = y0 + (xMajor ? sy * k : sy * first);
  for (int64_t i = first; i <= last; ++i) {
    // The short axis was not clipped, so each pixel still needs its own check.
    if (x >= 0 && y >= 0 && x < width && y < height)
      WriteRaw(ScreenRow((int32_t)y) + (uint32_t)x * (bpp / 8), bpp, raw);
    error += 2 * minor;
    if (error >= 0) {
      if (xMajor) y += sy; else x += sx;
      error -= 2 * major;
    }
    if (xMajor) x += sx; else y += sy;
  }
  return 1;
}

int DibSurface::FillDibRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t raw) {
  MarkDibWritten();
  if (!bits) return 0;
  // The corners are ordered first because the off-surface test and the clamping below rely on it.
  if (x0 > x1) { int32_t t = x0; x0 = x1; x1 = t; }
  if (y0 > y1) { int32_t t = y0; y0 = y1; y1 = t; }
  // A rectangle wholly off the surface draws nothing (clamping it would paint the nearest edge).
  if (x1 < 0 || y1 < 0 || x0 >= width || y0 >= height) return 0;
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  // The far corner is inclusive, so it clamps to the last column, not to the width.
  if (x1 >= width) x1 = width - 1;
  if (y1 >= height) y1 = height - 1;
  uint32_t bytes = bpp / 8;
  for (int32_t y = y0; y <= y1; ++y) {
    uint8_t* row = ScreenRow(y);
    for (int32_t x = x0; x <= x1; ++x) WriteRaw(row + (uint32_t)x * bytes, bpp, raw);
  }
  return 1;
}

int DibSurface::PresentDibSurface() const {
  if (!bits || !gDibPresenter.present || !gDibPresenter.windowExists) return 0;
  for (int attempt = 0; attempt <= 10; ++attempt) {
    // Asked again before each attempt, as the window may have gone during the wait. With 11
    // attempts and 10 waits, a failing call can block for about a second.
    if (!gDibPresenter.windowExists() || !bits) return 0;
    if (gDibPresenter.present(gDibPresenter.windowDc, this, 0, 0, 0, 0, width, height)) return 1;
    if (attempt < 10) SleepMs(100);
  }
  return 0;
}

// Makes a single attempt and hands the rectangle to the presenter unclipped.
int DibSurface::PresentDibSurfaceRect(void* dc, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                      int32_t w, int32_t h) const {
  if (!bits || !dc || !gDibPresenter.present) return 0;
  return gDibPresenter.present(dc, this, x, y, srcX, srcY, w, h);
}
