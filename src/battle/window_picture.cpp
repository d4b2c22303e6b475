/*
 * Makes the battle windows' textures from drawn surfaces and loads their pictures. Drawing and
 * measuring set up the same text style, so a measured width fits the drawn text.
 */
#include "battle/window_picture.h"

#include <cstdlib>
#include <vector>

#include "battle/sim_file.h"
#include "graphics/gdi/glyph_text.h"
#include "graphics/gdi/text_style.h"

const uint32_t kButtonTextColours[4] = {0xFFFFFF, 0xFFFFFF, 0x000000, 0x606060};

int WindowTextureFrom(TextureObject* texture, const DibSurface* surface, const char* name) {
  void* image = nullptr;
  uint32_t size = 0;
  if (!surface->SaveDibSurface(&image, &size, 1)) return 0;
  // MemoryLoad gets the address of a copy, so image still holds the block's start for free.
  const void* data = image;
  // The old texture goes only after the surface was saved; a failed save leaves it in place.
  TextureObjectRelease(texture);
  const int made = MemoryLoad(texture, &data, &size, name, 0, FORMAT_UNKNOWN);
  std::free(image);
  return made;
}

int DrawWindowText(DibSurface* target, int32_t x, int32_t y, int32_t height, uint32_t colour, const char* text) {
  if (!text || !*text) return 1;
  TextStyle style;
  TextStyleInit(&style);
  SetTextStyleHeight(&style, height);
  style.colour = colour;
  return DrawGlyphText(&style, target, x, y, text);
}

int32_t WindowTextWidth(int32_t height, const char* text) {
  TextStyle style;
  TextStyleInit(&style);
  SetTextStyleHeight(&style, height);
  GlyphSize size{};
  return text && MeasureGlyphText(&style.font, text, &size) ? size.cx : 0;
}

namespace {

std::vector<DibSurface*> gLoadedPictures;  // what WindowPictureOnce filled since the last release

}  // namespace

int WindowPictureOnce(DibSurface* surface, const char* name) {
  if (!surface->IsEmpty()) return 1;
  if (!SimImageLoad(surface, name)) return 0;
  // The bare pointer is kept, so the surface must outlive the next ReleaseWindowPictures.
  gLoadedPictures.push_back(surface);
  return 1;
}

void ReleaseWindowPictures() {
  for (DibSurface* surface : gLoadedPictures) surface->ReleaseDibSurface();
  // The swap also gives back the list's storage, which clear would keep.
  std::vector<DibSurface*>().swap(gLoadedPictures);
}
