// What the device's source files share: the objects behind the device3d.h handles and the GL side.
// Platform-internal; nothing outside src/platform includes this.
#pragma once
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

#include "platform/device3d.h"

constexpr uint32_t kStages3D = 8;
constexpr uint32_t kLights3D = 8;
constexpr uint32_t kMaxLevels3D = 14;

struct Texture3DLevel {
  uint32_t width, height, pitch;
  uint8_t* bits;  // CPU copy, null for render targets
  int locked;
  uint32_t lockFlags;
  Rect3D lockRect;
};

struct TextureNames3D;

struct Texture3D {
  Device3D* device;  // null once the device has gone (the texture is then inert)
  int refs;
  uint32_t width, height, levelCount, format, usage, pool;
  GLuint name;  // the GL texture draws read
  uint64_t drawnInFrame;  // 1 + the device's present count when a draw last read `name`; 0 never
  TextureNames3D* spareNames;  // null until the texture is rewritten while queued draws read it
  Texture3DLevel levels[kMaxLevels3D];
  uint32_t sampler[7];  // sampler states last written into the GL texture (see ApplySampler)
  int samplerValid;
  uint64_t writeStamp;  // see Texture3DWriteStamp
  Texture3D* prev;
  Texture3D* next;
};

enum SurfaceKind3D { SURFACE_BACK_BUFFER, SURFACE_TEXTURE_LEVEL, SURFACE_IMAGE, SURFACE_DEPTH };

struct Surface3D {
  int kind;
  int refs;
  Device3D* device;
  Texture3D* texture;  // texture levels: the texture (referenced) and the level
  uint32_t level;
  uint32_t width, height, format;
  uint8_t* bits;  // image surfaces
  uint32_t pitch;
  int locked;
  GLuint renderbuffer;  // back buffer and depth-stencil surfaces
  Surface3D* prev;
  Surface3D* next;
};

struct VertexBuffer3D {
  uint32_t length, usage, fvf, pool;
  uint8_t* data;
  int locked;
};

struct IndexBuffer3D {
  uint32_t length, usage, format, pool;
  uint8_t* data;
  int locked;
};

struct Device3D {
  // context and window
  void* window;  // SDL_Window*, null headless
  void* sdlContext;
  void* eglDisplay;
  void* eglContext;
  uint32_t deviceType, behaviour;
  PresentParams3D params;
  GLuint drawFbo, readFbo, whiteTexture;
  Surface3D* backBuffer;  // owned
  Surface3D* autoDepth;   // owned, null without an automatic depth buffer
  Surface3D* target;      // referenced
  Surface3D* depth;       // referenced, may be null
  int inScene;
  int lost;
  uint64_t presents;  // frames presented, so textures can tell whether this frame's draws read them
  uint64_t drawStamp;  // see Device3DDrawStamp
  int32_t cursorX, cursorY;
  uint32_t failingResets;
  // state
  uint32_t rs[RS_COUNT];
  uint32_t tss[kStages3D][TSS_COUNT];
  Matrix4 world, view, projection, textureMatrix[kStages3D];
  Viewport3D viewport;
  Material3D material;
  Light3D lights[kLights3D];
  int lightOn[kLights3D];
  Texture3D* textures[kStages3D];  // referenced
  uint32_t fvf;
  VertexBuffer3D* stream;
  uint32_t streamStride;
  IndexBuffer3D* indices;
  uint32_t baseVertex;
  // live resources, made inert when the device goes
  Texture3D* textureList;
  Surface3D* surfaceList;
  std::vector<float> scratch;  // pre-transformed positions turned homogeneous
  std::vector<uint32_t> litDiffuse, litSpecular;  // the last lit draw's vertex colours (ARGB)
};

// The live device (one at a time), or null.
extern Device3D* gDevice3D;

// Takes a new draw stamp: at every draw, clear and (re)building of the back buffer.
void Device3DMarkDrawn(Device3D* d);

// device3d_state.cpp
void Device3DResetState(Device3D* d);
void Device3DApplyDrawState(Device3D* d, uint32_t fvf);
void Device3DDropTextures(Device3D* d);

// device3d_texture.cpp
struct PixelLayout3D {
  uint32_t bytes;  // per pixel
  GLenum internalFormat, format, type;
};
int PixelLayoutOf(uint32_t format, PixelLayout3D* out);  // colour formats only
void ClearGlErrors3D();  // so that the next glGetError speaks of what follows
uint32_t RowPitch3D(uint32_t width, uint32_t bytesPerPixel);
uint32_t PixelToArgb(uint32_t format, const uint8_t* p);  // alpha 0xFF for formats without alpha
void ArgbToPixel(uint32_t format, uint32_t argb, uint8_t* p);
Surface3D* NewSurface3D(Device3D* d, int kind, uint32_t width, uint32_t height, uint32_t format);
int AllocRenderbuffer3D(Surface3D* s);
void AttachSurfaceToFbo(GLuint fbo, Surface3D* colour, Surface3D* depth);
// A GL texture with every level of `t` allocated and filled from its CPU copy (null pixels for
// render targets); 0 on a GL failure.
GLuint NewGlTexture3D(Texture3D* t);
void SendTextureRect3D(Texture3D* t, GLuint name, uint32_t level, const Rect3D& r);
void OrphanResources3D(Device3D* d);
// Whole surface as ARGB words, top row first; and a rectangle written from ARGB words (pitch in
// words). Lockable surfaces and render targets both serve; the back buffer reads but is not written.
int Surface3DReadArgb(Surface3D* s, uint32_t* out);
int Surface3DWriteArgb(Surface3D* s, const Rect3D* rect, const uint32_t* pixels, uint32_t pitchWords);

// device3d_texture_names.cpp: the GL names a lockable texture moves between, so that rewriting it
// between draws does not wait for the queued draws that read its old picture.
void TextureDrawn3D(Texture3D* t);  // a draw is about to read t->name
// Brings the GL side up to a rectangle of a level that changed in the CPU copy.
void WriteTextureRect3D(Texture3D* t, uint32_t level, const Rect3D& r);
void ReleaseTextureNames3D(Texture3D* t);  // deletes every GL name of t; t->name becomes 0

// device3d_draw.cpp
void Device3DDropStreams(Device3D* d);

// device3d_lighting.cpp
// Whether a draw of this layout is lit: transformed vertices with lighting on.
bool Lit3D(const Device3D* d, uint32_t fvf);
// Lights vertices [first, end) at `base` under the device's lights, material and transforms into
// litDiffuse and litSpecular, indexed like the vertices (offsets -1 when the layout has no normal or
// no diffuse colour).
void LightVertices3D(Device3D* d, const uint8_t* base, uint32_t stride, int normalOffset, int diffuseOffset,
                     uint32_t first, uint32_t end);
