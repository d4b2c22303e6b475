// The device's life: the adapter object, creation on a GL context (the window's, or a headless EGL
// one), Reset, Present into the window, scenes, Clear and the viewport.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>
#include <cstring>

#include "platform/device3d_internal.h"
#include "platform/window_internal.h"

// The only live device of the process. Creation refuses while it is set, and releasing the device
// clears it.
Device3D* gDevice3D = nullptr;

// The adapter object has no state; it exists so that callers have a handle that can be checked for
// null and released.
struct Graphics3D {
  int unused;
};

namespace {

// Faults that tests switch on for the whole process. All zero means that nothing is simulated.
Device3DTestFaults gFaults = {};

constexpr uint32_t kDefaultWidth = 800;
constexpr uint32_t kDefaultHeight = 600;

int DepthFormatKnown(uint32_t format) {
  return format == FORMAT_D24S8 || format == FORMAT_D15S1 || format == FORMAT_D16;
}

// The headless display lives for the whole process; only contexts come and go.
EGLDisplay HeadlessDisplay() {
  static EGLDisplay display = EGL_NO_DISPLAY;
  static int tried = 0;
  // The outcome of the first attempt is kept, failure included, so a missing display is not probed
  // again for each device.
  if (tried) return display;
  tried = 1;
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  EGLDisplay d = EGL_NO_DISPLAY;
  // The surfaceless platform needs no display server. If the extension is missing or gives
  // nothing, the default display is tried.
  if (getPlatformDisplay) d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (d == EGL_NO_DISPLAY) d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  EGLint major = 0, minor = 0;
  if (d != EGL_NO_DISPLAY && eglInitialize(d, &major, &minor)) display = d;
  return display;
}

// Makes a context and leaves it current on the calling thread, on the window when there is one and
// otherwise through EGL. On failure it destroys what it made and leaves the device's fields
// untouched.
int CreateContext(Device3D* d) {
  if (SDL_Window* window = WindowSdlHandle()) {
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return 0;
    if (SDL_GL_MakeCurrent(window, context) != 0) {
      SDL_GL_DeleteContext(context);
      return 0;
    }
    SDL_GL_SetSwapInterval(0);  // the frame timer paces the game
    d->window = window;
    d->sdlContext = context;
    // The window code shares this handle; DestroyContext clears it again so that no dead context
    // stays behind.
    gPlatformWindow.glContext = context;
    return 1;
  }
  EGLDisplay display = HeadlessDisplay();
  // EGL creates contexts for the API bound last, so desktop GL has to be chosen before the context
  // is created.
  if (display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_API)) return 0;
  EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // Without a matching config, creation goes on with none, which EGL permits where contexts
  // without a config are supported.
  if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1) config = nullptr;
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
  if (context == EGL_NO_CONTEXT) return 0;
  // No EGL surface is needed, because all drawing goes into framebuffer objects.
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    eglDestroyContext(display, context);
    return 0;
  }
  d->eglDisplay = display;
  d->eglContext = context;
  return 1;
}

// Covers either kind of context and also a device that has none. GL objects must be deleted before
// this call, while the context is still current.
void DestroyContext(Device3D* d) {
  if (d->sdlContext) {
    // The shared handle is cleared only if it is still this device's context.
    if (gPlatformWindow.glContext == d->sdlContext) gPlatformWindow.glContext = nullptr;
    SDL_GL_MakeCurrent(nullptr, nullptr);  // the window may already have gone
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(d->sdlContext));
  }
  if (d->eglContext) {
    eglMakeCurrent(d->eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(d->eglDisplay, d->eglContext);
  }
  d->sdlContext = d->eglContext = nullptr;
}

// Back-buffer size for the parameters: 0 means the window's picture (800x600 headless).
void ResolveSize(PresentParams3D* p) {
  // The given size counts only when both sides are set; 640x0 has both replaced. The result is
  // written into the structure passed in.
  if (p->backBufferWidth && p->backBufferHeight) return;
  int w = 0, h = 0;
  if (WindowSdlHandle()) WindowClientSize(&w, &h);
  p->backBufferWidth = w > 0 ? w : kDefaultWidth;
  p->backBufferHeight = h > 0 ? h : kDefaultHeight;
}

void SetTarget(Device3D* d, Surface3D* target, Surface3D* depth) {
  // The new references are taken before the old ones are dropped. When the same surface is set
  // again, releasing first could free it while it is still needed.
  if (target) target->refs++;
  if (depth) depth->refs++;
  Surface3DRelease(d->target);
  Surface3DRelease(d->depth);
  d->target = target;
  d->depth = depth;
  AttachSurfaceToFbo(d->drawFbo, target, depth);
  // Changing the target puts the viewport back to the whole of it with the full depth range, so a
  // caller's own viewport has to be set afterwards. target must not be null; depth may be.
  d->viewport = {0, 0, target->width, target->height, 0.0f, 1.0f};
}

// Makes the back buffer and the automatic depth buffer for the parameters; keeps surfaces whose
// size and format still fit.
int BuildBackBuffer(Device3D* d, PresentParams3D* p) {
  const uint32_t w = p->backBufferWidth, h = p->backBufferHeight;
  // Every format but the one with alpha ends up as X8R8G8B8.
  const uint32_t colourFormat = p->backBufferFormat == FORMAT_A8R8G8B8 ? FORMAT_A8R8G8B8 : FORMAT_X8R8G8B8;
  if (!d->backBuffer || d->backBuffer->width != w || d->backBuffer->height != h ||
      d->backBuffer->format != colourFormat) {
    Surface3D* s = NewSurface3D(d, SURFACE_BACK_BUFFER, w, h, colourFormat);
    // The new surface is complete before the old one is let go, so a failed allocation leaves the
    // old back buffer in place.
    if (!s || !AllocRenderbuffer3D(s)) {
      Surface3DRelease(s);
      return 0;
    }
    Surface3DRelease(d->backBuffer);
    d->backBuffer = s;
  }
  // Zero stands for no automatic depth buffer, in which case one left from earlier parameters is
  // dropped.
  const uint32_t depthFormat = p->enableAutoDepthStencil ? p->autoDepthStencilFormat : 0;
  if (!depthFormat) {
    Surface3DRelease(d->autoDepth);
    d->autoDepth = nullptr;
  } else if (!d->autoDepth || d->autoDepth->width != w || d->autoDepth->height != h ||
             d->autoDepth->format != depthFormat) {
    if (!DepthFormatKnown(depthFormat)) return 0;
    Surface3D* s = NewSurface3D(d, SURFACE_DEPTH, w, h, depthFormat);
    if (!s || !AllocRenderbuffer3D(s)) {
      Surface3DRelease(s);
      return 0;
    }
    Surface3DRelease(d->autoDepth);
    d->autoDepth = s;
  }
  // The device holds one reference through backBuffer and another through target, and likewise for
  // depth, so each can be replaced on its own.
  SetTarget(d, d->backBuffer, d->autoDepth);
  Device3DMarkDrawn(d);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Needs a current context and runs once per device. Both framebuffer objects made here last until
// Device3DRelease.
void SetUpContextDefaults(Device3D* d) {
  glGenFramebuffers(1, &d->drawFbo);
  glGenFramebuffers(1, &d->readFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, d->drawFbo);
  // Stands in for a stage without texture: its TEXTURE argument reads opaque white.
  const uint32_t white = 0xFFFFFFFFu;
  glGenTextures(1, &d->whiteTexture);
  glBindTexture(GL_TEXTURE_2D, d->whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Limiting the texture to level 0 makes it complete with its single level.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // Flat shading takes the first vertex's colour; specular is added after texturing.
  glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
  // Rows read back are packed without padding; the GL default of 4 would pad rows whose byte
  // length is not a multiple of four.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

}  // namespace

Graphics3D* Graphics3DCreate() { return static_cast<Graphics3D*>(calloc(1, sizeof(Graphics3D))); }

void Graphics3DRelease(Graphics3D* g) { free(g); }

int Graphics3DGetDisplayMode(Graphics3D* g, uint32_t adapter, DisplayMode3D* out) {
  if (!g || adapter != 0 || !out) return 0;
  int w = 0, h = 0;
  // Without a usable desktop size, the 800x600 defaults are reported and the call still succeeds.
  if (!DesktopSize(&w, &h) || w <= 0 || h <= 0) {
    w = kDefaultWidth;
    h = kDefaultHeight;
  }
  // Whatever the desktop holds, the frame buffer we draw into has 8 bits a channel.
  *out = {static_cast<uint32_t>(w), static_cast<uint32_t>(h), 60, FORMAT_X8R8G8B8};
  return 1;
}

int Graphics3DGetDeviceCaps(Graphics3D* g, uint32_t adapter, uint32_t deviceType, DeviceCaps3D* out) {
  if (!g || adapter != 0 || !out || (deviceType != DEVTYPE_HAL && deviceType != DEVTYPE_REF)) return 0;
  *out = {deviceType, adapter, 0, 4096, 4096, kLights3D, kStages3D, kStages3D};
  return 1;
}

int Graphics3DCheckDeviceFormat(Graphics3D* g, uint32_t adapter, uint32_t deviceType, uint32_t displayFormat,
                                uint32_t usage, uint32_t resourceType, uint32_t format) {
  if (!g || adapter != 0 || (deviceType != DEVTYPE_HAL && deviceType != DEVTYPE_REF)) return 0;
  // Depth formats are decided before the pixel layout is looked up, so this branch alone answers
  // for them.
  if (usage & USAGE_DEPTHSTENCIL) {
    if (format == FORMAT_D24S8 && gFaults.noD24S8) return 0;
    return DepthFormatKnown(format);
  }
  PixelLayout3D layout;
  if (!PixelLayoutOf(format, &layout)) return 0;
  // Any format with a pixel layout can be a texture, but the 24-bit one is refused as a render
  // target.
  if (usage & USAGE_RENDERTARGET) return format != FORMAT_R8G8B8;
  return 1;
}

int Graphics3DCreateDevice(Graphics3D* g, uint32_t adapter, uint32_t deviceType, uint32_t behaviour,
                           PresentParams3D* params, Device3D** out) {
  if (out) *out = nullptr;
  // Only one device may exist at a time; a second request fails until the first is released.
  if (!g || adapter != 0 || !params || !out || gDevice3D) return 0;
  if (deviceType != DEVTYPE_HAL && deviceType != DEVTYPE_REF) return 0;
  if (deviceType == DEVTYPE_HAL && gFaults.refuseHal) return 0;
  if (behaviour & gFaults.refuseBehaviour) return 0;
  // The depth format is checked before a context is made, so a bad request costs nothing to undo.
  if (params->enableAutoDepthStencil && !DepthFormatKnown(params->autoDepthStencilFormat)) return 0;
  Device3D* d = new Device3D();
  if (!CreateContext(d)) {
    delete d;
    return 0;
  }
  // Registered before the remaining steps, because a failure in them goes through Device3DRelease,
  // which clears the pointer again.
  gDevice3D = d;
  d->deviceType = deviceType;
  d->behaviour = behaviour;
  // The size is filled in within the caller's own structure, so the caller can read the one in use
  // there.
  ResolveSize(params);
  d->params = *params;
  SetUpContextDefaults(d);
  if (!BuildBackBuffer(d, &d->params)) {
    Device3DRelease(d);
    return 0;
  }
  Device3DResetState(d);
  *out = d;
  return 1;
}

// The order matters: bindings and surfaces go first, then the remaining resources are cut loose,
// then the device's own GL names are deleted. All of this needs the context, which is destroyed
// only afterwards. It also serves a device whose creation stopped halfway.
void Device3DRelease(Device3D* d) {
  if (!d) return;
  Device3DDropTextures(d);
  Device3DDropStreams(d);
  Surface3DRelease(d->target);
  Surface3DRelease(d->depth);
  Surface3DRelease(d->backBuffer);
  Surface3DRelease(d->autoDepth);
  d->target = d->depth = d->backBuffer = d->autoDepth = nullptr;
  OrphanResources3D(d);
  glDeleteFramebuffers(1, &d->drawFbo);
  glDeleteFramebuffers(1, &d->readFbo);
  glDeleteTextures(1, &d->whiteTexture);
  DestroyContext(d);
  if (gDevice3D == d) gDevice3D = nullptr;
  delete d;
}

int Device3DGetCreationParameters(Device3D* d, uint32_t* deviceType, uint32_t* behaviour) {
  if (!d) return 0;
  if (deviceType) *deviceType = d->deviceType;
  if (behaviour) *behaviour = d->behaviour;
  return 1;
}

void Device3DSetCursorPosition(Device3D* d, int32_t x, int32_t y, uint32_t /*flags*/) {
  if (!d) return;
  d->cursorX = x;
  d->cursorY = y;
}

int Device3DGetCursorPosition(Device3D* d, int32_t* x, int32_t* y) {
  if (!d) return 0;
  if (x) *x = d->cursorX;
  if (y) *y = d->cursorY;
  return 1;
}

int Device3DReset(Device3D* d, PresentParams3D* params) {
  if (!d || !params) return 0;
  // A device marked lost by a test fails the chosen number of resets before one may succeed.
  if (d->lost && d->failingResets > 0) {
    d->failingResets--;
    return 0;
  }
  if (params->enableAutoDepthStencil && !DepthFormatKnown(params->autoDepthStencilFormat)) return 0;
  ResolveSize(params);
  // From here the reset changes the device: an open scene is ended and the bound textures and
  // streams are dropped, even if rebuilding then fails.
  d->inScene = 0;
  Device3DDropTextures(d);
  Device3DDropStreams(d);
  PresentParams3D p = *params;
  if (!BuildBackBuffer(d, &p)) return 0;
  // The parameters are recorded and the lost mark is cleared only after the buffers were rebuilt,
  // so a failed reset leaves a lost device lost.
  d->params = p;
  Device3DResetState(d);
  d->lost = 0;
  return 1;
}

// Gives the device a new stamp whenever its picture may have changed. As the count is shared, a
// stamp remembered from an earlier device never equals one given to a later device.
void Device3DMarkDrawn(Device3D* d) {
  static uint64_t lastDrawStamp = 0;  // one count for every device of the process
  d->drawStamp = ++lastDrawStamp;
}

uint64_t Device3DDrawStamp(const Device3D* d) { return d ? d->drawStamp : 0; }

uint64_t Device3DPresentCount(const Device3D* d) { return d ? d->presents : 0; }

int Device3DPresent(Device3D* d) {
  if (!d || d->lost || d->inScene) return 0;
  // Counted before the window is looked at, so headless presents count, and so does one that fails
  // because the window has gone.
  d->presents++;
  if (!d->window) {
    glFinish();  // headless: the frame is complete and stays readable
    return 1;
  }
  SDL_Window* window = static_cast<SDL_Window*>(d->window);
  if (WindowSdlHandle() != window) return 0;  // the window has gone
  int dw = 0, dh = 0;
  WindowDrawableSize(&dw, &dh);
  const LetterboxRect box = WindowLetterbox();
  const int w = d->backBuffer->width, h = d->backBuffer->height;
  AttachSurfaceToFbo(d->readFbo, d->backBuffer, nullptr);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d->readFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The scissor test would cut both the clear and the copy, so it has to be off before either.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, dw, dh);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  // Blackens the whole window first, which leaves the bars around the picture black.
  glClear(GL_COLOR_BUFFER_BIT);
  // Our rows run top-down; the window's frame buffer counts from the bottom.
  const bool scaled = box.width != w || box.height != h;
  // The destination's vertical edges are given from top to bottom, which flips the picture. With a
  // height of 1080 and a box at y 60 that is 960 high, they run from 1020 down to 60.
  glBlitFramebuffer(0, 0, w, h, box.x, dh - box.y, box.x + box.width, dh - box.y - box.height, GL_COLOR_BUFFER_BIT,
                    scaled ? GL_LINEAR : GL_NEAREST);
  SDL_GL_SwapWindow(window);
  // Binds the drawing framebuffer for both reading and drawing again, undoing the separate
  // bindings made for the copy.
  glBindFramebuffer(GL_FRAMEBUFFER, d->drawFbo);
  return 1;
}

int Device3DBeginScene(Device3D* d) {
  if (!d || d->inScene) return 0;
  d->inScene = 1;
  return 1;
}

int Device3DEndScene(Device3D* d) {
  if (!d || !d->inScene) return 0;
  d->inScene = 0;
  return 1;
}

int Device3DClear(Device3D* d, uint32_t rectCount, const Rect3D* rects, uint32_t flags, uint32_t argb, float z,
                  uint32_t stencil) {
  // At least one flag is required, bits beyond the lowest three are refused, and a rectangle count
  // needs its array.
  if (!d || !flags || (flags & ~7u) || (rectCount && !rects)) return 0;
  if ((flags & (CLEAR_ZBUFFER | CLEAR_STENCIL)) && !d->depth) return 0;
  // This depth format has no stencil bits. Reading the format is valid because the line above has
  // already refused a missing depth surface.
  if ((flags & CLEAR_STENCIL) && d->depth->format == FORMAT_D16) return 0;
  Device3DMarkDrawn(d);
  GLbitfield mask = 0;
  if (flags & CLEAR_TARGET) {
    // GL clears respect the write masks, so each buffer's mask is opened first. The masks stay
    // open when the method returns.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(((argb >> 16) & 255) / 255.0f, ((argb >> 8) & 255) / 255.0f, (argb & 255) / 255.0f,
                 (argb >> 24) / 255.0f);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (flags & CLEAR_ZBUFFER) {
    glDepthMask(GL_TRUE);
    glClearDepth(z);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (flags & CLEAR_STENCIL) {
    glStencilMask(0xFFFFFFFFu);
    glClearStencil(static_cast<GLint>(stencil));
    mask |= GL_STENCIL_BUFFER_BIT;
  }
  // Clearing never reaches outside the viewport; without rectangles the whole viewport is cleared.
  const Viewport3D& v = d->viewport;
  const Rect3D whole = {static_cast<int32_t>(v.x), static_cast<int32_t>(v.y), static_cast<int32_t>(v.x + v.width),
                        static_cast<int32_t>(v.y + v.height)};
  glEnable(GL_SCISSOR_TEST);
  const uint32_t n = rectCount ? rectCount : 1;
  for (uint32_t i = 0; i < n; i++) {
    const Rect3D r = rectCount ? rects[i] : whole;
    // Each rectangle is cut down to the part it shares with the viewport. In a viewport from 0 to
    // 100, one from 80 to 150 clears 80 to 100.
    const int32_t left = r.left > whole.left ? r.left : whole.left;
    const int32_t top = r.top > whole.top ? r.top : whole.top;
    const int32_t right = r.right < whole.right ? r.right : whole.right;
    const int32_t bottom = r.bottom < whole.bottom ? r.bottom : whole.bottom;
    // Nothing is left of a rectangle outside the viewport. It is skipped, because GL rejects a
    // negative scissor size.
    if (left >= right || top >= bottom) continue;
    glScissor(left, top, right - left, bottom - top);  // our row 0 is the top row
    glClear(mask);
  }
  glDisable(GL_SCISSOR_TEST);
  return 1;
}

int Device3DSetViewport(Device3D* d, const Viewport3D* v) {
  if (!d || !v || !v->width || !v->height) return 0;
  // The viewport must lie wholly within the current target and is not clipped. Nothing is sent to
  // GL here; the values are only stored.
  if (v->x + v->width > d->target->width || v->y + v->height > d->target->height) return 0;
  if (v->minZ < 0.0f || v->maxZ > 1.0f || v->minZ > v->maxZ) return 0;
  d->viewport = *v;
  return 1;
}

int Device3DGetViewport(Device3D* d, Viewport3D* out) {
  if (!d || !out) return 0;
  *out = d->viewport;
  return 1;
}

int Device3DGetBackBuffer(Device3D* d, Surface3D** out) {
  if (!d || !out) return 0;
  // The caller receives a reference of its own and has to release it; the other getters for
  // surfaces do the same.
  d->backBuffer->refs++;
  *out = d->backBuffer;
  return 1;
}

int Device3DGetRenderTarget(Device3D* d, Surface3D** out) {
  if (!d || !out) return 0;
  d->target->refs++;
  *out = d->target;
  return 1;
}

int Device3DGetDepthStencilSurface(Device3D* d, Surface3D** out) {
  if (out) *out = nullptr;
  if (!d || !out || !d->depth) return 0;
  d->depth->refs++;
  *out = d->depth;
  return 1;
}

int Device3DSetRenderTarget(Device3D* d, Surface3D* target, Surface3D* depthStencil) {
  if (!d) return 0;
  // A null target keeps the current one, whereas a null depth surface means drawing without depth.
  if (!target) target = d->target;
  // Only this device's back buffer, or a level of a texture created as a render target, can be
  // drawn into.
  const bool colourOk = target->device == d &&
                        (target->kind == SURFACE_BACK_BUFFER ||
                         (target->kind == SURFACE_TEXTURE_LEVEL && (target->texture->usage & USAGE_RENDERTARGET)));
  if (!colourOk) return 0;
  // The depth surface may be larger than the target but not smaller in either direction.
  if (depthStencil && (depthStencil->device != d || depthStencil->kind != SURFACE_DEPTH ||
                       depthStencil->width < target->width || depthStencil->height < target->height))
    return 0;
  SetTarget(d, target, depthStencil);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void Device3DSetTestFaults(const Device3DTestFaults* faults) {
  if (faults)
    gFaults = *faults;
  else
    gFaults = {};
}

// Presents now fail until a reset succeeds. With failingResets at 2, the next two resets fail and
// the third can bring the device back.
void Device3DTestLose(Device3D* d, uint32_t failingResets) {
  if (!d) return;
  d->lost = 1;
  d->failingResets = failingResets;
}
