// DibSurface: the software image of the 2D side. 8, 16, 24 or 32 bits per pixel, rows stored
// bottom-up (the first row in memory is the bottom screen row), each row padded to 4 bytes.
//
// Pixel layouts: 8 bpp a palette index; 16 bpp a 5-5-5 word (red in bits 10-14); 24 bpp bytes blue,
// green, red; 32 bpp bytes blue, green, red, alpha. Raw values handed to the drawing operations are
// in the surface's own format (24 and 32 bpp: blue in bits 0-7, green 8-15, red 16-23).
// Colours called "colorref" are the other order (red in bits 0-7, blue in 16-23), as a colour
// reference is written.
//
// Colour keys (the transparent value of a keyed source): 8 bpp the palette entry nearest to magenta,
// 16 bpp the word of magenta, 24 bpp 0x00FF00FF; 32-bit sources are drawn by their alpha.
//
// Every operation returns 1 on success and 0 on failure; an empty surface (all fields zero) is valid
// and every operation on it fails or does nothing. Rectangles are inclusive.
#pragma once
#include <cstdint>

struct DibRgbQuad {
  uint8_t blue, green, red, reserved;
};

struct DibRect {
  int32_t left, top, right, bottom;
};

constexpr uint32_t kDibHeaderSize = 54;        // file header (14) + info header (40)
constexpr uint32_t kDibPaletteBytes = 1024;    // 256 entries of 4 bytes, 8 bpp only
constexpr int32_t kDibMaxSide = 16384;          // largest width or height a surface may have

class DibSurface {
 public:
  // The BMP headers as a file image begins with them (54 bytes, plus the palette at 8 bpp). They are
  // kept up to date with the image, so SaveDibSurface writes them as they stand.
  uint8_t* header;
  DibRgbQuad* palette;  // into header, 8 bpp only
  uint8_t* bits;        // pixel memory, stride * height bytes, bottom-up
  int32_t width;
  int32_t height;
  uint32_t bpp;
  uint32_t stride;      // bytes per row, a multiple of 4
  uint32_t colourKey;   // in the surface's own pixel format
  // Taken anew from one count of the process whenever the pixels may have changed, so a copy made
  // of them stays good while this stays (the screen texture skips a still screen by it). Every
  // operation here takes a new one, and so does every row handed out for writing (ScreenRow on a
  // surface that is not const); code that writes through `bits` itself calls MarkDibWritten.
  uint64_t writeStamp;

  DibSurface();   // empty
  ~DibSurface();  // ReleaseDibSurface
  DibSurface(const DibSurface&) = delete;
  DibSurface& operator=(const DibSurface&) = delete;

  // Frees the image and zeroes every field but the write stamp, which takes a new value; the object
  // can be used again.
  void ReleaseDibSurface();
  void MarkDibWritten();
  // A new image of width x height (1..kDibMaxSide) at 8, 16, 24 or 32 bpp, pixels zero. Any old
  // image is released first; on failure the surface is left empty.
  int CreateDibSurface(int32_t w, int32_t h, uint32_t bitsPerPixel);
  // 8 bpp only: takes the 256 entries when given (null keeps the current ones) and recomputes the
  // colour key.
  int SetDibPalette(const DibRgbQuad* entries);

  // Builds the surface from a BMP (starting with "BM") or a TGA file image of `size` bytes. An image
  // whose header does not fit the data, or that is stored in a way not read here (compressed BMPs,
  // TGA image types other than 0-3 and 9-11), is refused and the surface left empty.
  int LoadDibSurface(const void* image, uint32_t size);
  // A new malloc'ed block with a TGA (asTga) or BMP file image of the surface; the caller frees it.
  int SaveDibSurface(void** out, uint32_t* outSize, int asTga) const;

  // Zero-fills the pixels; with opaque set a 32-bpp surface becomes 0xFF000000 everywhere.
  int ClearDibSurface(int opaque);
  // Whole-image copy with depth conversion. An empty target takes the source's size and depth; a
  // target holding an image must have the source's width and height.
  int CopyDibSurface(const DibSurface* source);

  // Clipped opaque blit of the source rectangle to (x, y).
  int BlitDibSurface(const DibSurface* source, int32_t x, int32_t y, DibRect sourceRect);
  int BlitDibSurfaceAll(const DibSurface* source, int32_t x, int32_t y);
  // Sizes must match; copies the rectangle to the same place.
  int BlitDibSurfaceRect(const DibSurface* source, DibRect rect);
  // Clipped transparent blit: colour-keyed sources skip their key, 32-bit sources blend by alpha.
  int BlitDibSurfaceKey(const DibSurface* source, int32_t x, int32_t y, DibRect sourceRect);
  // Sizes must match; BlitDibSurfaceKey of the whole source at 0, 0.
  int BlitDibSurfaceKeyAll(const DibSurface* source);

  // Shows the whole image in the main window at 0, 0 (retried up to 10 times, 100 ms apart, while the
  // window exists).
  int PresentDibSurface() const;
  // Shows w x h pixels from (srcX, srcY) at (x, y) of the window drawing context `dc`.
  int PresentDibSurfaceRect(void* dc, int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w,
                            int32_t h) const;

  // One pixel; fails outside the surface (negative coordinates included).
  int SetDibPixel(int32_t x, int32_t y, uint32_t raw);
  // Line from (x0, y0) to (x1, y1), both ends drawn, pixels outside the surface skipped.
  int DrawDibLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t raw);
  // Inclusive rectangle, corners in any order, clamped to the surface.
  int FillDibRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t raw);

  // Screen effects; the surface is the target. Brightness 0 black, 256 unchanged, 512 white.
  int BlitDibBrightness(const DibSurface* source, uint32_t level);
  // Over-exposure 0 (unchanged) .. 256 (white), 24 bpp only.
  int BlitDibWhiteOut(const DibSurface* source, uint32_t level);
  // Level 0 shows `first`, 256 `second`.
  int BlitDibCrossFade(const DibSurface* first, const DibSurface* second, uint32_t level);
  int BlitDibCrossFadeRect(const DibSurface* first, const DibSurface* second, uint32_t level,
                           DibRect rect);
  // Rule-image wipe: brighter rule pixels change from `first` to `second` first.
  int BlitDibRuleWipe(const DibSurface* first, const DibSurface* second, const DibSurface* rule,
                      uint32_t level);
  // One step of the tile-break transition set up by TileBreakInit; *done = 1 once every tile fell.
  int TileBreakStep(const DibSurface* oldImage, const DibSurface* newImage, int* done);

  // Memory row of screen row y (0 = top). No bounds check. A row handed out for writing counts as
  // written, so that no writer can leave a stale copy of the surface behind.
  uint8_t* ScreenRow(int32_t y) {
    MarkDibWritten();
    return bits + (uint32_t)(height - 1 - y) * stride;
  }
  const uint8_t* ScreenRow(int32_t y) const { return bits + (uint32_t)(height - 1 - y) * stride; }
  bool IsEmpty() const { return bits == nullptr; }
};

// Fills the shared tile table of the tile-break transition for the surface's size.
void TileBreakInit(const DibSurface* screen);

// Where presented surfaces go. The window side fills this at start-up; until then (and once the
// window is gone) presenting fails.
struct DibPresenter {
  // Shows w x h pixels of `source` from (srcX, srcY) at (x, y) of `dc`; 1 on success.
  int (*present)(void* dc, const DibSurface* source, int32_t x, int32_t y, int32_t srcX,
                 int32_t srcY, int32_t w, int32_t h);
  // 1 while the main window exists.
  int (*windowExists)();
  // The main window's drawing context, used by PresentDibSurface.
  void* windowDc;
};
extern DibPresenter gDibPresenter;
