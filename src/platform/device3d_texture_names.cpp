// The GL names of a lockable texture. A game may rewrite one shared texture many times a frame
// (a sprite image or a gauge for each figure on screen) and draw it between the writes. A software
// rasteriser must finish every queued draw that reads a texture before that texture's storage may
// change, and keeps what recent frames read for a while after they are shown; so a texture
// written after a draw of this frame moves to another of its GL names, one no draw of this frame
// reads, and only that name is written. Each name keeps the bounds of what it lacks of the CPU
// copy, so catching up sends only what changed since it was last current. Each name also keeps
// the bytes of the rectangle last written into it: when a write leaves the CPU copy equal to what
// a name holds (the next frame writes the same image again), that name becomes current and
// nothing is sent. A draw always reads the texture as the latest write left it.
#include <cstdlib>
#include <cstring>

#include "platform/device3d_internal.h"

// Names one texture may have; past that, writes reuse the least recently drawn name, which may
// make them wait.
constexpr uint32_t kTextureNames3D = 8;

struct TextureNames3D {
  uint32_t count, current;
  GLuint name[kTextureNames3D];
  uint64_t drawnInFrame[kTextureNames3D];        // as Texture3D::drawnInFrame, for each name
  Rect3D lacking[kTextureNames3D][kMaxLevels3D];  // bounds of what a name lacks; empty when none
  // The rectangle (and level) last written into a name and its bytes, rows packed.
  Rect3D heldRect[kTextureNames3D];
  uint32_t heldLevel[kTextureNames3D];
  uint8_t* held[kTextureNames3D];
  size_t heldSize[kTextureNames3D];
};

namespace {

uint64_t ThisFrame(const Texture3D* t) { return t->device->presents + 1; }

bool Empty(const Rect3D& r) { return r.left >= r.right || r.top >= r.bottom; }

bool SameRect(const Rect3D& a, const Rect3D& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool Inside(const Rect3D& inner, const Rect3D& outer) {
  return Empty(inner) || (inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
                          inner.bottom <= outer.bottom);
}

void Grow(Rect3D* into, const Rect3D& r) {
  if (Empty(*into)) {
    *into = r;
    return;
  }
  if (r.left < into->left) into->left = r.left;
  if (r.top < into->top) into->top = r.top;
  if (r.right > into->right) into->right = r.right;
  if (r.bottom > into->bottom) into->bottom = r.bottom;
}

uint32_t PixelBytes(const Texture3D* t) {
  PixelLayout3D layout;
  PixelLayoutOf(t->format, &layout);
  return layout.bytes;
}

size_t RowBytes(const Texture3D* t, const Rect3D& r) { return static_cast<size_t>(r.right - r.left) * PixelBytes(t); }

// Row y of the rectangle r in the CPU copy of a level.
const uint8_t* RowOf(const Texture3D* t, uint32_t level, const Rect3D& r, int32_t y) {
  const Texture3DLevel& l = t->levels[level];
  return l.bits + static_cast<size_t>(y) * l.pitch + static_cast<size_t>(r.left) * PixelBytes(t);
}

// Whether name i holds exactly the CPU copy once the rectangle r of the level has been written.
bool Holds(const Texture3D* t, const TextureNames3D* n, uint32_t i, uint32_t level, const Rect3D& r) {
  if (!n->held[i] || n->heldLevel[i] != level || !SameRect(n->heldRect[i], r)) return false;
  for (uint32_t k = 0; k < t->levelCount; k++)
    if (!(k == level ? Inside(n->lacking[i][k], r) : Empty(n->lacking[i][k]))) return false;
  const size_t row = RowBytes(t, r);
  for (int32_t y = r.top; y < r.bottom; y++)
    if (memcmp(n->held[i] + (y - r.top) * row, RowOf(t, level, r, y), row) != 0) return false;
  return true;
}

void Keep(const Texture3D* t, TextureNames3D* n, uint32_t i, uint32_t level, const Rect3D& r) {
  const size_t row = RowBytes(t, r), size = row * static_cast<size_t>(r.bottom - r.top);
  if (n->heldSize[i] != size) {
    free(n->held[i]);
    n->held[i] = static_cast<uint8_t*>(malloc(size));
    n->heldSize[i] = n->held[i] ? size : 0;
    if (!n->held[i]) return;
  }
  for (int32_t y = r.top; y < r.bottom; y++) memcpy(n->held[i] + (y - r.top) * row, RowOf(t, level, r, y), row);
  n->heldRect[i] = r;
  n->heldLevel[i] = level;
}

void MakeCurrent(Texture3D* t, TextureNames3D* n, uint32_t i) {
  if (i == n->current) return;
  n->drawnInFrame[n->current] = t->drawnInFrame;
  n->current = i;
  t->name = n->name[i];
  t->drawnInFrame = n->drawnInFrame[i];
  t->samplerValid = 0;  // sampler states live in each GL texture
}

// The name to write into: the current one while no draw of this frame or the one before read it;
// else a new one while there are fewer than the most, else the least recently drawn one that this
// frame does not read (brought up to date); the current one when there is none.
uint32_t IdleName(Texture3D* t, TextureNames3D* n) {
  if (t->drawnInFrame + 1 < ThisFrame(t)) return n->current;
  if (n->count < kTextureNames3D) {
    const GLuint name = NewGlTexture3D(t);  // filled from the CPU copy: lacks nothing
    if (name) {
      const uint32_t i = n->count++;
      n->name[i] = name;
      n->drawnInFrame[i] = 0;
      for (Rect3D& lack : n->lacking[i]) lack = {};
      return i;
    }
  }
  uint32_t pick = n->current;
  for (uint32_t i = 0; i < n->count; i++)
    if (i != n->current && n->drawnInFrame[i] != ThisFrame(t) &&
        (pick == n->current || n->drawnInFrame[i] < n->drawnInFrame[pick]))
      pick = i;
  if (pick != n->current)
    for (uint32_t level = 0; level < t->levelCount; level++) {
      Rect3D& lack = n->lacking[pick][level];
      if (!Empty(lack)) SendTextureRect3D(t, n->name[pick], level, lack);
      lack = {};
    }
  return pick;
}

}  // namespace

void TextureDrawn3D(Texture3D* t) {
  if (t->device) t->drawnInFrame = ThisFrame(t);
}

void WriteTextureRect3D(Texture3D* t, uint32_t level, const Rect3D& r) {
  TextureNames3D* n = t->spareNames;
  if (!n && t->drawnInFrame == ThisFrame(t) && t->levels[0].bits) {
    n = static_cast<TextureNames3D*>(calloc(1, sizeof(TextureNames3D)));
    if (n) {
      n->count = 1;
      n->name[0] = t->name;
      t->spareNames = n;
    }
  }
  if (!n) {
    SendTextureRect3D(t, t->name, level, r);
    return;
  }
  uint32_t target = n->count;
  for (uint32_t i = 0; i < n->count && target == n->count; i++)
    if (Holds(t, n, i, level, r)) target = i;
  const bool send = target == n->count;
  if (send) target = IdleName(t, n);
  MakeCurrent(t, n, target);
  if (send) {
    SendTextureRect3D(t, t->name, level, r);
    Keep(t, n, target, level, r);
  }
  for (uint32_t i = 0; i < n->count; i++)
    if (i != target) Grow(&n->lacking[i][level], r);
  for (Rect3D& lack : n->lacking[target]) lack = {};
}

void ReleaseTextureNames3D(Texture3D* t) {
  if (TextureNames3D* n = t->spareNames) {
    for (uint32_t i = 0; i < n->count; i++) {
      if (n->name[i] != t->name) glDeleteTextures(1, &n->name[i]);
      free(n->held[i]);
    }
    free(n);
    t->spareNames = nullptr;
  }
  if (t->name) glDeleteTextures(1, &t->name);
  t->name = 0;
  t->drawnInFrame = 0;
}
