// Textures of the Ls layer from files, and the one texture level it keeps locked for its copies.
#pragma once
#include <cstdint>

#include "graphics/gdi/targa_surface.h"
#include "platform/device3d.h"

// A texture from a file on the game's file road (loose file, else its folder's pack). ".tga" files
// are read as TargaSurface images padded to a power-of-two square (LoadTargaImage); ".bmp" and
// ".lpg" names are changed to ".tga" in `path` itself first and read the same way; any other image
// goes through the image loader. Failures show a box and return 0.
int LsCreateTextureFromFile(Texture3D** texture, char* path);

// The level-0 lock the texture copies work in: one at a time.
struct LsLockedLevel {
  Texture3D* texture;  // null when nothing is locked
  uint32_t format, width, height;
  int32_t pitch;
  uint8_t* bits;        // the texel at (left, top)
  int32_t left, top;    // the locked rectangle's corner, (0, 0) for the whole level
};
extern LsLockedLevel gLsLockedLevel;

// rect null locks the whole level; a copy that changes only a rectangle locks just that, and only
// that rectangle goes to the GPU at unlock.
int LockTextureLevel0(Texture3D* texture, const Rect3D* rect = nullptr);
void UnlockTextureLevel0();

// Copies w x h pixels from (sx, sy) of a 24- or 32-bit surface to (dx, dy) of the texture, clipped
// with ClipBlitRect against the texture (the global clip state applies). Keyed 32-bit sources skip
// their pixels of alpha 0. Texture formats other than R8G8B8, A8R8G8B8, X8R8G8B8, R5G6B5, X1R5G5B5
// and A1R5G5B5 are left. 0 when the texture cannot be locked or the source rectangle leaves the
// surface.
int BlitTargaToTexture(const TargaSurface* surface, Texture3D* texture, int32_t dx, int32_t dy, int32_t sx,
                       int32_t sy, int32_t w, int32_t h, int keyed);
// Decodes image `index` of a 32-bit LPC sheet (lpc_sheet.h) to (dx, dy) of an R8G8B8, A8R8G8B8 or
// X8R8G8B8 texture, clipped like BlitTargaToTexture; a 32-bit texel takes the palette colour with its
// alpha replaced by the pixel's. 0 for a missing sheet or image, another format or a failed lock.
int DrawLpcToTexture(const uint8_t* sheet, Texture3D* texture, int32_t dx, int32_t dy, int32_t index);
// The same after setting gClipRect to the whole texture and clearing every texel to 0. Only the
// texels that can be non-zero are touched: when the texture has not been written since the last
// clearing copy into it, that is the rectangle this copy drew and the one it draws now.
int ClearDrawLpcToTexture(const uint8_t* sheet, Texture3D* texture, int32_t dx, int32_t dy, int32_t index);
// 1 with the rectangle the last clearing copy drew (empty when it drew nothing) while the texture
// has not been written since: every texel outside it is 0. 0 when the texture's last write was
// another.
int ClearedTextureDrawn(const Texture3D* texture, Rect3D* drawn);
// Fills right - left by bottom - top texels from (left, top), clipped with ClipFillRect; 16-bit
// formats take the packed colour (the A1R5G5B5 alpha bit set for any a != 0). 0 when the lock fails
// or nothing is left after clipping.
int FillTextureRect(Texture3D* texture, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t r,
                    int32_t g, int32_t b, int32_t a);
