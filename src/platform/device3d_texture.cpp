// Textures and surfaces: pixel formats, CPU copies with lock and unlock, GPU render targets,
// depth-stencil buffers and the read-back that the loaders and captures go through.
#include <cstdlib>
#include <cstring>

#include "platform/device3d_internal.h"

namespace {

uint64_t gLastWriteStamp = 0;  // the stamps of every texture of the process come from one count

// Inserts at the head, so t->prev must already be null, as the zeroed allocation leaves it. The
// list is how OrphanResources3D finds the textures that outlive the device.
void LinkTexture(Device3D* d, Texture3D* t) {
  t->next = d->textureList;
  if (d->textureList) d->textureList->prev = t;
  d->textureList = t;
}

void UnlinkTexture(Texture3D* t) {
  // OrphanResources3D has already cut such a texture out of the list and cleared its links.
  if (!t->device) return;
  if (t->prev) t->prev->next = t->next;
  if (t->next) t->next->prev = t->prev;
  // The head has no prev to pass the removal on to, so the list start moves by hand.
  if (t->device->textureList == t) t->device->textureList = t->next;
  t->prev = t->next = nullptr;
}

void LinkSurface(Device3D* d, Surface3D* s) {
  s->next = d->surfaceList;
  if (d->surfaceList) d->surfaceList->prev = s;
  d->surfaceList = s;
}

void UnlinkSurface(Surface3D* s) {
  if (!s->device) return;
  if (s->prev) s->prev->next = s->next;
  if (s->next) s->next->prev = s->prev;
  if (s->device->surfaceList == s) s->device->surfaceList = s->next;
  s->prev = s->next = nullptr;
}

// Also takes a half-built texture: levels not reached yet have null bits, which free accepts, and
// unlinking one that was never linked changes nothing.
void FreeTexture(Texture3D* t) {
  if (t->device) ReleaseTextureNames3D(t);
  UnlinkTexture(t);
  for (uint32_t i = 0; i < t->levelCount; i++) free(t->levels[i].bits);
  free(t);
}

int IsRenderTarget(const Texture3D* t) { return (t->usage & USAGE_RENDERTARGET) != 0; }

// Sends a rectangle of a level's CPU copy to the GL texture; every change of a level's contents
// passes here, so this is where the texture takes a new write stamp.
void UploadRect(Texture3D* t, uint32_t level, const Rect3D& r) {
  // Taken before the early return, so a texture without a device still shows that its CPU copy
  // changed. Counting up before use keeps 0 free for the null texture.
  t->writeStamp = ++gLastWriteStamp;
  if (!t->device || !t->name || r.left >= r.right || r.top >= r.bottom) return;
  WriteTextureRect3D(t, level, r);
}

// Right and bottom are exclusive and empty rectangles fail. On a 256x256 level {0,0,256,256}
// passes and {0,0,257,1} does not. Checking left >= 0 and left < right first proves right positive
// before the cast to unsigned.
int RectInside(const Rect3D* r, uint32_t w, uint32_t h) {
  return r->left >= 0 && r->top >= 0 && r->left < r->right && r->top < r->bottom &&
         static_cast<uint32_t>(r->right) <= w && static_cast<uint32_t>(r->bottom) <= h;
}

// The layout result goes unchecked, so the format must be one PixelLayoutOf knows; the create
// functions refuse the others. An unknown one would leave layout.bytes unset.
void ConvertRowToArgb(uint32_t format, const uint8_t* src, uint32_t count, uint32_t* dst) {
  PixelLayout3D layout;
  PixelLayoutOf(format, &layout);
  for (uint32_t x = 0; x < count; x++) dst[x] = PixelToArgb(format, src + x * layout.bytes);
}

void ConvertRowFromArgb(uint32_t format, const uint32_t* src, uint32_t count, uint8_t* dst) {
  PixelLayout3D layout;
  PixelLayoutOf(format, &layout);
  for (uint32_t x = 0; x < count; x++) ArgbToPixel(format, src[x], dst + x * layout.bytes);
}

}  // namespace

// The GL texture must already have storage for this level, because glTexSubImage2D only replaces
// contents, and the level needs a CPU copy to read from. The texture stays bound afterwards.
void SendTextureRect3D(Texture3D* t, GLuint name, uint32_t level, const Rect3D& r) {
  const Texture3DLevel& l = t->levels[level];
  PixelLayout3D layout;
  PixelLayoutOf(t->format, &layout);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // our rows are padded to 4 bytes, as GL counts them
  // GL gets the start of the whole level and finds the rectangle itself, so nothing is repacked.
  // For left 8, top 4 in a 64-wide level of 4-byte pixels it starts 4 * 256 + 8 * 4 = 1056 bytes
  // in.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(l.width));
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.left);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, r.top);
  glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), r.left, r.top, r.right - r.left, r.bottom - r.top,
                  layout.format, layout.type, l.bits);
  // These settings belong to the GL context, not the texture. Left in place, they would make the
  // next upload, such as the scratch block in Surface3DWriteArgb, read with the wrong stride.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

// Builds storage for the full set of levels and returns the name, or 0 with nothing left behind.
// Old GL errors are cleared first, so the check at the end sees only those raised here.
GLuint NewGlTexture3D(Texture3D* t) {
  PixelLayout3D layout;
  PixelLayoutOf(t->format, &layout);
  GLuint name = 0;
  ClearGlErrors3D();
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // GL otherwise expects mip levels down to 1x1 and treats a shorter chain as incomplete when a
  // mipmap filter is used.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(t->levelCount - 1));
  if (t->format == FORMAT_X8R8G8B8 && !IsRenderTarget(t)) {
    // Kept as four bytes in our order (a three-channel GL texture converts every upload, pixel by
    // pixel); the unused byte reads as opaque.
    layout.internalFormat = GL_RGBA;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  for (uint32_t i = 0; i < t->levelCount; i++) {
    const Texture3DLevel& l = t->levels[i];
    // Render targets pass null bits here, which gives them storage with undefined contents.
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), static_cast<GLint>(layout.internalFormat),
                 static_cast<GLsizei>(l.width), static_cast<GLsizei>(l.height), 0, layout.format, layout.type, l.bits);
  }
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &name);
    return 0;
  }
  return name;
}

// Doubles as the test for supported colour formats: any other value returns 0 and leaves out
// untouched, which the create functions rely on to refuse it.
int PixelLayoutOf(uint32_t format, PixelLayout3D* out) {
  switch (format) {
    case FORMAT_A8R8G8B8:  // unsized, so GL keeps our byte order and uploads are plain copies
      *out = {4, GL_RGBA, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
      return 1;
    case FORMAT_X8R8G8B8:  // GL drops the unused byte, so alpha reads as 1
      *out = {4, GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
      return 1;
    case FORMAT_R8G8B8:
      *out = {3, GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE};
      return 1;
    case FORMAT_R5G6B5:
      *out = {2, GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
      return 1;
    case FORMAT_X1R5G5B5:
      *out = {2, GL_RGB8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
      return 1;
    case FORMAT_A1R5G5B5:
      *out = {2, GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
      return 1;
    default:
      return 0;
  }
}

// The limit of 16 keeps a GL that reports an error on every call from hanging the loop.
void ClearGlErrors3D() {
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; i++) {
  }
}

// Rounds each row up to a multiple of 4 bytes, matching the unpack alignment used for uploads: 5
// pixels of 3 bytes take 15, stored as 16.
uint32_t RowPitch3D(uint32_t width, uint32_t bytesPerPixel) { return (width * bytesPerPixel + 3) & ~3u; }

uint32_t PixelToArgb(uint32_t format, const uint8_t* p) {
  // Repeats the top bits in the low ones so the full range is reached: 31 becomes 255 and 16
  // becomes 132, where a plain shift would stop at 248.
  auto five = [](uint32_t v) { return (v << 3) | (v >> 2); };
  switch (format) {
    case FORMAT_A8R8G8B8:
      // Blue is the first byte in memory. The cast keeps a top byte of 128 or more from being
      // shifted into the sign bit of an int.
      return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
    case FORMAT_X8R8G8B8:
    case FORMAT_R8G8B8:
      return 0xFF000000u | p[0] | p[1] << 8 | p[2] << 16;
    case FORMAT_R5G6B5: {
      const uint32_t v = p[0] | p[1] << 8;
      // Green has six bits, so it is widened by 2 with its top two repeated: 63 gives 255 and 32
      // gives 130.
      const uint32_t g = (v >> 5) & 63;
      return 0xFF000000u | five(v >> 11) << 16 | ((g << 2) | (g >> 4)) << 8 | five(v & 31);
    }
    case FORMAT_X1R5G5B5:
    case FORMAT_A1R5G5B5: {
      const uint32_t v = p[0] | p[1] << 8;
      const uint32_t a = (format == FORMAT_X1R5G5B5 || (v & 0x8000)) ? 0xFF000000u : 0;
      return a | five((v >> 10) & 31) << 16 | five((v >> 5) & 31) << 8 | five(v & 31);
    }
    default:
      return 0;
  }
}

// Narrows by dropping low bits, which undoes the widening in PixelToArgb exactly: a five-bit 16 is
// read as 132, and 132 >> 3 is 16 again. An unknown format writes nothing.
void ArgbToPixel(uint32_t format, uint32_t c, uint8_t* p) {
  const uint32_t a = c >> 24, r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
  uint32_t v = 0;
  switch (format) {
    case FORMAT_A8R8G8B8:
    case FORMAT_X8R8G8B8:
      p[0] = b, p[1] = g, p[2] = r, p[3] = format == FORMAT_A8R8G8B8 ? a : 0xFF;
      return;
    case FORMAT_R8G8B8:
      p[0] = b, p[1] = g, p[2] = r;
      return;
    case FORMAT_R5G6B5:
      v = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
      break;
    case FORMAT_X1R5G5B5:
    case FORMAT_A1R5G5B5:
      // One bit is left for alpha, so 128 and above count as opaque; the format without alpha has
      // its spare bit set.
      v = (format == FORMAT_X1R5G5B5 || a >= 128 ? 0x8000u : 0) | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
      break;
    default:
      return;
  }
  p[0] = v & 255;
  p[1] = v >> 8;
}

// On success the caller owns one reference; on failure *out is null and everything built so far is
// freed. CPU levels come before the GL texture because NewGlTexture3D uploads from them, so an
// ordinary texture starts as all zero bytes.
int Device3DCreateTexture(Device3D* d, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                          uint32_t format, uint32_t pool, Texture3D** out) {
  if (out) *out = nullptr;
  PixelLayout3D layout;
  if (!d || !out || !width || !height || width > 4096 || height > 4096 || !PixelLayoutOf(format, &layout)) return 0;
  const bool renderTarget = (usage & USAGE_RENDERTARGET) != 0;
  if (renderTarget && (pool != POOL_DEFAULT || format == FORMAT_R8G8B8)) return 0;
  // Counts halvings until both sides reach zero: 256x64 gives 9 levels, and the 4096 limit allows
  // at most 13. A request for 0 or too many levels gets the full chain.
  uint32_t chain = 1;
  while ((width >> chain) || (height >> chain)) chain++;
  if (levels == 0 || levels > chain) levels = chain;
  Texture3D* t = static_cast<Texture3D*>(calloc(1, sizeof(Texture3D)));
  if (!t) return 0;
  *t = {};
  t->device = d;
  t->refs = 1;
  t->width = width, t->height = height, t->levelCount = levels;
  t->format = format, t->usage = usage, t->pool = pool;
  t->writeStamp = ++gLastWriteStamp;
  for (uint32_t i = 0; i < levels; i++) {
    Texture3DLevel& l = t->levels[i];
    // The shorter side stays at 1 once it runs out: level 7 of 256x64 is 2x1.
    l.width = width >> i ? width >> i : 1;
    l.height = height >> i ? height >> i : 1;
    l.pitch = RowPitch3D(l.width, layout.bytes);
    // Render targets are drawn by the GPU and keep null bits, which is why Texture3DLockRect
    // refuses them and Surface3DReadArgb reads them through GL.
    if (!renderTarget) {
      l.bits = static_cast<uint8_t*>(calloc(l.pitch, l.height));
      if (!l.bits) {
        FreeTexture(t);
        return 0;
      }
    }
  }
  LinkTexture(d, t);
  t->name = NewGlTexture3D(t);
  if (!t->name) {
    FreeTexture(t);
    return 0;
  }
  *out = t;
  return 1;
}

// Surfaces from Texture3DGetSurfaceLevel hold references too, so the texture may live on after its
// creator lets go.
void Texture3DRelease(Texture3D* t) {
  if (t && --t->refs <= 0) FreeTexture(t);
}

uint32_t Texture3DGetLevelCount(Texture3D* t) { return t ? t->levelCount : 0; }

// The reported size includes row padding: a 5x3 level of 3-byte pixels has 16-byte rows and
// reports 48.
int Texture3DGetLevelDesc(Texture3D* t, uint32_t level, SurfaceDesc3D* out) {
  if (!t || !out || level >= t->levelCount) return 0;
  const Texture3DLevel& l = t->levels[level];
  *out = {t->format, RTYPE_SURFACE, t->usage, t->pool, l.pitch * l.height, l.width, l.height};
  return 1;
}

// Hands out a pointer straight into the CPU copy, and the GL texture sees the changes only at
// unlock. A level takes one lock at a time, but different levels can be locked together. A null
// rect means the whole level.
int Texture3DLockRect(Texture3D* t, uint32_t level, LockedRect3D* out, const Rect3D* rect, uint32_t flags) {
  if (!t || !out || level >= t->levelCount || IsRenderTarget(t)) return 0;
  Texture3DLevel& l = t->levels[level];
  if (l.locked) return 0;
  const Rect3D whole = {0, 0, static_cast<int32_t>(l.width), static_cast<int32_t>(l.height)};
  if (rect && !RectInside(rect, l.width, l.height)) return 0;
  PixelLayout3D layout;
  PixelLayoutOf(t->format, &layout);
  // Unlock is given neither rectangle nor flags, so they are kept here for it.
  l.lockRect = rect ? *rect : whole;
  l.lockFlags = flags;
  l.locked = 1;
  out->pitch = static_cast<int32_t>(l.pitch);
  // The caller steps rows by the pitch of the whole level, not of the rectangle. With 2-byte
  // pixels, width 10, left 3 and top 2, the pointer is 2 * 20 + 3 * 2 = 46 bytes in.
  out->bits = l.bits + l.lockRect.top * l.pitch + l.lockRect.left * layout.bytes;
  return 1;
}

int Texture3DUnlockRect(Texture3D* t, uint32_t level) {
  if (!t || level >= t->levelCount || !t->levels[level].locked) return 0;
  Texture3DLevel& l = t->levels[level];
  l.locked = 0;
  // A read-only lock skips the upload and keeps the old stamp, so anything written under it would
  // stay in the CPU copy alone.
  if (!(l.lockFlags & LOCK_READONLY)) UploadRect(t, level, l.lockRect);
  return 1;
}

uint64_t Texture3DWriteStamp(const Texture3D* t) { return t ? t->writeStamp : 0; }

// The surface is in the device's list from here on, so a caller that fails later must use
// Surface3DRelease, not free. The zeroed fields let that release work at any stage.
Surface3D* NewSurface3D(Device3D* d, int kind, uint32_t width, uint32_t height, uint32_t format) {
  Surface3D* s = static_cast<Surface3D*>(calloc(1, sizeof(Surface3D)));
  if (!s) return nullptr;
  *s = {};
  s->kind = kind;
  s->refs = 1;
  s->device = d;
  s->width = width, s->height = height, s->format = format;
  LinkSurface(d, s);
  return s;
}

// On failure the renderbuffer name stays in the surface, and Surface3DRelease deletes it.
int AllocRenderbuffer3D(Surface3D* s) {
  GLenum internal;
  if (s->kind == SURFACE_DEPTH)
    internal = s->format == FORMAT_D16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH24_STENCIL8;
  else
    internal = s->format == FORMAT_A8R8G8B8 ? GL_RGBA8 : GL_RGB8;
  ClearGlErrors3D();
  glGenRenderbuffers(1, &s->renderbuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, s->renderbuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, internal, static_cast<GLsizei>(s->width), static_cast<GLsizei>(s->height));
  return glGetError() == GL_NO_ERROR;
}

// Either surface may be null, which leaves that attachment empty. The framebuffer used for drawing
// is bound again at the end, so a caller that wants fbo itself must bind it afterwards.
void AttachSurfaceToFbo(GLuint fbo, Surface3D* colour, Surface3D* depth) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  if (colour && colour->kind == SURFACE_TEXTURE_LEVEL) {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour->texture->name,
                           static_cast<GLint>(colour->level));
  } else {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour ? colour->renderbuffer : 0);
  }
  // Must match the choice in AllocRenderbuffer3D, where D16 is the depth format stored without
  // stencil.
  const bool stencil = depth && depth->format != FORMAT_D16;
  // Clears depth and stencil together first: a D16 surface sets only depth, and the stencil of the
  // previous surface would stay attached.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                            GL_RENDERBUFFER, depth ? depth->renderbuffer : 0);
  if (gDevice3D && fbo != gDevice3D->drawFbo) glBindFramebuffer(GL_FRAMEBUFFER, gDevice3D->drawFbo);
}

// Needs the GL context still current. Objects keep their memory and references so owners can
// release them later; the null device then makes those releases skip GL and the lists.
void OrphanResources3D(Device3D* d) {
  for (Texture3D* t = d->textureList; t;) {
    Texture3D* next = t->next;
    ReleaseTextureNames3D(t);
    t->device = nullptr;
    t->prev = t->next = nullptr;
    t = next;
  }
  d->textureList = nullptr;
  for (Surface3D* s = d->surfaceList; s;) {
    Surface3D* next = s->next;
    if (s->renderbuffer) glDeleteRenderbuffers(1, &s->renderbuffer);
    s->renderbuffer = 0;
    s->device = nullptr;
    s->prev = s->next = nullptr;
    s = next;
  }
  d->surfaceList = nullptr;
}

// Each call makes a new surface, but locks and pixels stay in the texture, so two surfaces of one
// level share its lock.
int Texture3DGetSurfaceLevel(Texture3D* t, uint32_t level, Surface3D** out) {
  if (out) *out = nullptr;
  if (!t || !out || level >= t->levelCount || !t->device) return 0;
  const Texture3DLevel& l = t->levels[level];
  Surface3D* s = NewSurface3D(t->device, SURFACE_TEXTURE_LEVEL, l.width, l.height, t->format);
  if (!s) return 0;
  // Counted only once the surface exists, so a failed call leaves the texture's count alone.
  // Surface3DRelease gives it back.
  t->refs++;
  s->texture = t;
  s->level = level;
  *out = s;
  return 1;
}

// Image surfaces live in CPU memory only; no GL object is made for them.
int Device3DCreateImageSurface(Device3D* d, uint32_t width, uint32_t height, uint32_t format, Surface3D** out) {
  if (out) *out = nullptr;
  PixelLayout3D layout;
  if (!d || !out || !width || !height || width > 8192 || height > 8192 || !PixelLayoutOf(format, &layout)) return 0;
  Surface3D* s = NewSurface3D(d, SURFACE_IMAGE, width, height, format);
  if (!s) return 0;
  s->pitch = RowPitch3D(width, layout.bytes);
  s->bits = static_cast<uint8_t*>(calloc(s->pitch, height));
  if (!s->bits) {
    Surface3DRelease(s);
    return 0;
  }
  *out = s;
  return 1;
}

int Device3DCreateDepthStencilSurface(Device3D* d, uint32_t width, uint32_t height, uint32_t format,
                                      Surface3D** out) {
  if (out) *out = nullptr;
  if (!d || !out || !width || !height || width > 4096 || height > 4096) return 0;
  if (format != FORMAT_D24S8 && format != FORMAT_D15S1 && format != FORMAT_D16) return 0;
  Surface3D* s = NewSurface3D(d, SURFACE_DEPTH, width, height, format);
  if (!s) return 0;
  if (!AllocRenderbuffer3D(s)) {
    Surface3DRelease(s);
    return 0;
  }
  *out = s;
  return 1;
}

// Only texture-level surfaces set texture here; for the others it is null, which Texture3DRelease
// accepts. Dropping it may free the texture as well.
void Surface3DRelease(Surface3D* s) {
  if (!s || --s->refs > 0) return;
  if (s->device && s->renderbuffer) glDeleteRenderbuffers(1, &s->renderbuffer);
  UnlinkSurface(s);
  Texture3DRelease(s->texture);
  free(s->bits);
  free(s);
}

int Surface3DGetDesc(Surface3D* s, SurfaceDesc3D* out) {
  if (!s || !out) return 0;
  if (s->kind == SURFACE_TEXTURE_LEVEL) return Texture3DGetLevelDesc(s->texture, s->level, out);
  uint32_t usage = 0;
  if (s->kind == SURFACE_BACK_BUFFER) usage = USAGE_RENDERTARGET;
  if (s->kind == SURFACE_DEPTH) usage = USAGE_DEPTHSTENCIL;
  const uint32_t pool = s->kind == SURFACE_IMAGE ? POOL_SYSTEMMEM : POOL_DEFAULT;
  *out = {s->format, RTYPE_SURFACE, usage, pool, s->pitch * s->height, s->width, s->height};
  return 1;
}

int Surface3DLockRect(Surface3D* s, LockedRect3D* out, const Rect3D* rect, uint32_t flags) {
  if (!s || !out) return 0;
  if (s->kind == SURFACE_TEXTURE_LEVEL) return Texture3DLockRect(s->texture, s->level, out, rect, flags);
  // The flags go unused for an image, since it has no GPU copy to update at unlock.
  if (s->kind != SURFACE_IMAGE || s->locked) return 0;
  if (rect && !RectInside(rect, s->width, s->height)) return 0;
  PixelLayout3D layout;
  PixelLayoutOf(s->format, &layout);
  s->locked = 1;
  out->pitch = static_cast<int32_t>(s->pitch);
  out->bits = s->bits + (rect ? rect->top * s->pitch + rect->left * layout.bytes : 0);
  return 1;
}

int Surface3DUnlockRect(Surface3D* s) {
  if (!s) return 0;
  if (s->kind == SURFACE_TEXTURE_LEVEL) return Texture3DUnlockRect(s->texture, s->level);
  if (s->kind != SURFACE_IMAGE || !s->locked) return 0;
  s->locked = 0;
  return 1;
}

// Fills out with width * height words, rows packed without padding, so the caller must provide
// that much room. Surfaces with a CPU copy are converted from it; the rest are read back from the
// GPU.
int Surface3DReadArgb(Surface3D* s, uint32_t* out) {
  if (!s || !out || s->kind == SURFACE_DEPTH) return 0;
  const uint32_t w = s->width, h = s->height;
  if (s->kind == SURFACE_IMAGE || (s->kind == SURFACE_TEXTURE_LEVEL && !IsRenderTarget(s->texture))) {
    const uint8_t* bits = s->kind == SURFACE_IMAGE ? s->bits : s->texture->levels[s->level].bits;
    const uint32_t pitch = s->kind == SURFACE_IMAGE ? s->pitch : s->texture->levels[s->level].pitch;
    for (uint32_t y = 0; y < h; y++) ConvertRowToArgb(s->format, bits + y * pitch, w, out + y * w);
    return 1;
  }
  Device3D* d = s->device;
  if (!d) return 0;
  // GPU surfaces: rows come back top-down, as everything here stores them.
  ClearGlErrors3D();
  AttachSurfaceToFbo(d->readFbo, s, nullptr);
  // AttachSurfaceToFbo may have put the drawing framebuffer back, so the read side is pointed at
  // readFbo again.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d->readFbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d->drawFbo);
  // An X8R8G8B8 target thus comes back opaque, the same as PixelToArgb gives for that format.
  if (s->format != FORMAT_A8R8G8B8)
    for (uint32_t i = 0; i < w * h; i++) out[i] |= 0xFF000000u;
  return glGetError() == GL_NO_ERROR;
}

// The first word of pixels belongs to the rectangle's top-left corner, not the surface's.
// pitchWords is the step between source rows in 32-bit words and may be larger than the
// rectangle's width.
int Surface3DWriteArgb(Surface3D* s, const Rect3D* rect, const uint32_t* pixels, uint32_t pitchWords) {
  if (!s || !rect || !pixels || !RectInside(rect, s->width, s->height)) return 0;
  const uint32_t w = rect->right - rect->left, h = rect->bottom - rect->top;
  PixelLayout3D layout;
  if (!PixelLayoutOf(s->format, &layout)) return 0;
  if (s->kind == SURFACE_IMAGE) {
    for (uint32_t y = 0; y < h; y++)
      ConvertRowFromArgb(s->format, pixels + y * pitchWords, w,
                         s->bits + (rect->top + y) * s->pitch + rect->left * layout.bytes);
    return 1;
  }
  if (s->kind != SURFACE_TEXTURE_LEVEL) return 0;
  Texture3D* t = s->texture;
  if (IsRenderTarget(t)) {
    if (!t->device) return 0;
    // Render targets have no CPU copy: convert into a scratch block and send it straight up.
    uint8_t* block = static_cast<uint8_t*>(malloc(static_cast<size_t>(RowPitch3D(w, layout.bytes)) * h));
    if (!block) return 0;
    for (uint32_t y = 0; y < h; y++)
      ConvertRowFromArgb(t->format, pixels + y * pitchWords, w, block + y * RowPitch3D(w, layout.bytes));
    glBindTexture(GL_TEXTURE_2D, t->name);
    // Matches the padding of the block: 3 pixels of 2 bytes take 6 bytes in rows of 8. The row
    // length is 0 again after SendTextureRect3D, so GL derives it from w.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(s->level), rect->left, rect->top, static_cast<GLsizei>(w),
                    static_cast<GLsizei>(h), layout.format, layout.type, block);
    // GL has taken its copy of client memory by the time the upload call returns.
    free(block);
    return 1;
  }
  Texture3DLevel& l = t->levels[s->level];
  // Whoever holds the lock has a pointer into these same bytes.
  if (l.locked) return 0;
  for (uint32_t y = 0; y < h; y++)
    ConvertRowFromArgb(t->format, pixels + y * pitchWords, w, l.bits + (rect->top + y) * l.pitch + rect->left * layout.bytes);
  // The CPU copy is changed first because the upload reads from it; only the written rectangle is
  // sent.
  UploadRect(t, s->level, *rect);
  return 1;
}
