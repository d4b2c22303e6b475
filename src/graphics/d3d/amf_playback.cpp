// AMF playback: which image of an animation belongs to a tick, and drawing it into a texture.
#include <algorithm>
#include <cstdint>

#include "graphics/d3d/amf_animation.h"
#include "graphics/d3d/ls_texture.h"
#include "graphics/gdi/lpc_sheet.h"
#include "graphics/gdi/targa_clip.h"

namespace {

int AmfLookup(const AmfSet* set, int32_t animIndex, int32_t tick, int32_t direction, int loopWhole, int32_t* event,
              int32_t* image) {
  if (!set || !set->anims || animIndex < 0 || animIndex >= set->animCount) return 0;
  const AmfAnim& anim = set->anims[animIndex];
  if (!anim.frames || anim.frameCount < 1 || anim.length < 1) return 0;
  if (direction > set->imagesPerFrame) direction = set->imagesPerFrame;

  // 64-bit arithmetic: the file's ticks may be anything, and a loop start at or past the length
  // (an empty loop) cannot wrap, so such an animation ends like one that does not loop.
  const int64_t length = anim.length;
  const int64_t span = length - anim.loopStart;
  int64_t t = tick;
  int result = 1;
  bool inRun = true;
  if (tick >= length) {
    if (anim.loopStart != -1 && span > 0) {
      t = (tick - length) % span + anim.loopStart;
    } else if (anim.loopStart == -1 && loopWhole) {
      t = tick % length;
    } else {
      result = 0;
      inRun = false;
    }
    if (inRun && t % length == 0) {
      result = 0;
      inRun = false;
    }
  }
  if (inRun) {
    *event = 0;
    for (int i = 0; i < 4; ++i)
      if (t % length == anim.eventTicks[i]) {
        *event = i + 1;
        break;
      }
  }

  const AmfFrame* current = nullptr;
  for (int32_t i = 0; i < anim.frameCount; ++i) {
    const AmfFrame& frame = anim.frames[i];
    if (frame.start == -1) continue;
    if (frame.start > t) break;
    current = &frame;
  }
  if (!current) {
    *image = -1;
  } else {
    // A product that does not fit 32 bits names no image.
    const int64_t number = (int64_t)current->image * set->imagesPerFrame + direction;
    *image = number < INT32_MIN || number > INT32_MAX ? -1 : (int32_t)number;
  }
  return result;
}

}  // namespace

int GetAmfFrame(const AmfSet* set, int32_t anim, int32_t tick, int32_t direction, int32_t* event, int32_t* image) {
  return AmfLookup(set, anim, tick, direction, 0, event, image);
}

int DrawAmfFrame(int loopWhole, const uint8_t* sheet, Texture3D* texture, const AmfSet* set, int32_t anim,
                 int32_t tick, int32_t direction, int32_t* event) {
  int32_t image = -1;
  const int result = AmfLookup(set, anim, tick, direction, loopWhole, event, &image);
  if (image == -1) return result;
  int32_t w, h;
  if (!GetLpcImageSize(sheet, image, &w, &h)) return 0;
  const AmfAnim& a = set->anims[anim];
  SetClipEnable(1);
  // The file places the image; keep the far edges inside 32 bits.
  const int32_t right = (int32_t)std::min<int64_t>((int64_t)a.x + w, INT32_MAX);
  const int32_t bottom = (int32_t)std::min<int64_t>((int64_t)a.y + h, INT32_MAX);
  FillTextureRect(texture, a.x, a.y, right, bottom, 0, 0, 0, 0);
  DrawLpcToTexture(sheet, texture, a.x, a.y, image);
  return result;
}
