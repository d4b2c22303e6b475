// The 3D device: a fixed-function device on OpenGL with the conventions the game's drawing code
// was written for.
//
// Conventions kept from that model:
// - Matrices are row-major and multiply row vectors (v' = v * World * View * Projection); clip depth
//   runs 0..1; screen y runs downwards; surface row 0 is the top row.
// - Pre-transformed vertices (FVF_XYZRHW) are in render-target pixels with pixel centres on whole
//   coordinates: a quad from -0.5 to W - 0.5 covers pixels 0..W-1 exactly.
// - Culling names the winding as seen on the screen: CULL_CCW (the default) hides counter-clockwise
//   faces.
// - A texture stage whose texture is null reads its TEXTURE argument as opaque white, so the default
//   MODULATE shows the vertex colour.
// - X8R8G8B8 and X1R5G5B5 textures read alpha as 1.
// - All resources keep a CPU copy or live on the GPU as the pool says; a Reset loses nothing, but it
//   puts every render state, stage state, transform, light and the material back to the defaults.
//
// Rendering goes into an offscreen frame buffer the size of the back buffer. Present shows it in
// the program's window (scaled and letterboxed when the window is larger) and keeps it, so the last
// frame can always be read back. Without a window the device runs headless on its own context.
//
// - Lighting is per vertex in camera space: ambient, diffuse and specular (half vector) terms;
//   point and spot lights reach no further than their range and fade by 1 / (a0 + a1 d + a2 d^2);
//   a spot light is full inside half its inner angle (theta), dark outside half its outer angle
//   (phi) and falls off between them by the power `falloff`.
// - Fog (vertex or table mode; range fog measures the distance from the eye) applies to transformed
//   vertices only; pre-transformed vertices are drawn without fog.
// - Generated texture coordinates (TCI_CAMERASPACE* in TEXCOORDINDEX) are camera-space (x, y, z, 1)
//   and go through the whole texture matrix under TTFF_COUNT2.
//
// Not built (no caller needs them yet): vertex blending weights (FVF_XYZB1..5 are laid out but not
// blended), the specular, ambient and emissive material-source states (the material serves), the
// SPECULAR and TEMP stage arguments, the premodulate stage ops, texture transforms
// other than COUNT2, volume and cube textures, multisampling, clip planes, cursor images, gamma ramps,
// programmable shaders, CopyRects and writing into the back buffer from the CPU.
#pragma once
#include <cstdint>

// ---- plain records ----
struct Matrix4 {
  union {
    struct {
      float _11, _12, _13, _14;
      float _21, _22, _23, _24;
      float _31, _32, _33, _34;
      float _41, _42, _43, _44;
    };
    float m[4][4];
  };
};
struct Vec3 {
  float x, y, z;
};
struct Color4 {
  float r, g, b, a;
};
struct Rect3D {  // right and bottom exclusive
  int32_t left, top, right, bottom;
};
struct Viewport3D {
  uint32_t x, y, width, height;
  float minZ, maxZ;
};
struct Material3D {
  Color4 diffuse, ambient, specular, emissive;
  float power;
};
enum LightType3D : uint32_t { LIGHT_POINT = 1, LIGHT_SPOT = 2, LIGHT_DIRECTIONAL = 3 };
struct Light3D {
  uint32_t type;
  Color4 diffuse, specular, ambient;
  Vec3 position, direction;
  float range, falloff, attenuation0, attenuation1, attenuation2, theta, phi;
};
struct LockedRect3D {
  int32_t pitch;
  void* bits;
};
enum ResourceType3D : uint32_t { RTYPE_SURFACE = 1, RTYPE_TEXTURE = 3, RTYPE_VERTEXBUFFER = 6, RTYPE_INDEXBUFFER = 7 };
struct SurfaceDesc3D {
  uint32_t format, type, usage, pool, size, width, height;
};
struct DisplayMode3D {
  uint32_t width, height, refreshRate, format;
};
enum TextureCaps3D : uint32_t { TEXCAPS_POW2 = 0x2, TEXCAPS_SQUAREONLY = 0x20 };
struct DeviceCaps3D {
  uint32_t deviceType, adapter;
  uint32_t textureCaps;  // TEXCAPS_*; this device needs neither
  uint32_t maxTextureWidth, maxTextureHeight;
  uint32_t maxActiveLights, maxTextureBlendStages, maxSimultaneousTextures;
};
struct PresentParams3D {
  uint32_t backBufferWidth, backBufferHeight;  // 0: the window's client size (800x600 headless)
  uint32_t backBufferFormat, backBufferCount, multiSampleType, swapEffect;
  uint32_t windowed, enableAutoDepthStencil, autoDepthStencilFormat, flags;
  uint32_t fullScreenRefreshRate, presentationInterval;
};

// ---- value enums (numbered like the drawing code's tables expect) ----
enum Format3D : uint32_t {
  FORMAT_UNKNOWN = 0,
  FORMAT_R8G8B8 = 20,
  FORMAT_A8R8G8B8 = 21,
  FORMAT_X8R8G8B8 = 22,
  FORMAT_R5G6B5 = 23,
  FORMAT_X1R5G5B5 = 24,
  FORMAT_A1R5G5B5 = 25,
  FORMAT_P8 = 41,  // palette images: image descriptions only, no such textures
  FORMAT_L8 = 50,  // grey images: image descriptions only
  FORMAT_D15S1 = 73,
  FORMAT_D24S8 = 75,
  FORMAT_D16 = 80,
  FORMAT_INDEX16 = 101,
  FORMAT_INDEX32 = 102,
};
enum DeviceType3D : uint32_t { DEVTYPE_HAL = 1, DEVTYPE_REF = 2 };
enum CreateFlags3D : uint32_t {
  CREATE_SOFTWARE_VERTEXPROCESSING = 0x20,
  CREATE_HARDWARE_VERTEXPROCESSING = 0x40,
  CREATE_MIXED_VERTEXPROCESSING = 0x80,
};
enum SwapEffect3D : uint32_t { SWAPEFFECT_DISCARD = 1, SWAPEFFECT_FLIP = 2, SWAPEFFECT_COPY = 3 };
enum Usage3D : uint32_t { USAGE_RENDERTARGET = 0x1, USAGE_DEPTHSTENCIL = 0x2, USAGE_WRITEONLY = 0x8, USAGE_DYNAMIC = 0x200 };
enum Pool3D : uint32_t { POOL_DEFAULT = 0, POOL_MANAGED = 1, POOL_SYSTEMMEM = 2, POOL_SCRATCH = 3 };
enum Lock3D : uint32_t { LOCK_READONLY = 0x10, LOCK_NOSYSLOCK = 0x800, LOCK_NOOVERWRITE = 0x1000, LOCK_DISCARD = 0x2000 };
enum Clear3D : uint32_t { CLEAR_TARGET = 1, CLEAR_ZBUFFER = 2, CLEAR_STENCIL = 4 };
enum Primitive3D : uint32_t {
  PT_POINTLIST = 1,
  PT_LINELIST = 2,
  PT_LINESTRIP = 3,
  PT_TRIANGLELIST = 4,
  PT_TRIANGLESTRIP = 5,
  PT_TRIANGLEFAN = 6,
};
enum Fvf3D : uint32_t {
  FVF_XYZ = 0x002,
  FVF_XYZRHW = 0x004,
  FVF_XYZB1 = 0x006,
  FVF_XYZB2 = 0x008,
  FVF_XYZB3 = 0x00A,
  FVF_XYZB4 = 0x00C,
  FVF_XYZB5 = 0x00E,
  FVF_POSITION_MASK = 0x00E,
  FVF_NORMAL = 0x010,
  FVF_PSIZE = 0x020,
  FVF_DIFFUSE = 0x040,
  FVF_SPECULAR = 0x080,
  FVF_TEXCOUNT_MASK = 0xF00,
  FVF_TEXCOUNT_SHIFT = 8,
  FVF_TEX1 = 0x100,
  FVF_TEX2 = 0x200,
  FVF_LASTBETA_UBYTE4 = 0x1000,
};
// Size code of texture coordinate set i lives in bits 16 + 2i: 0 two floats, 1 three, 2 four, 3 one.

enum TransformState3D : uint32_t {
  TS_VIEW = 2,
  TS_PROJECTION = 3,
  TS_TEXTURE0 = 16,  // TS_TEXTURE0 + stage, stages 0..7
  TS_WORLD = 256,
};

// Render states, with the default each takes at creation and after Reset.
enum RenderState3D : uint32_t {
  RS_ZENABLE,                // ZB_TRUE when the device has an automatic depth buffer, else ZB_FALSE
  RS_FILLMODE,               // FILL_SOLID
  RS_SHADEMODE,              // SHADE_GOURAUD
  RS_ZWRITEENABLE,           // 1
  RS_ALPHATESTENABLE,        // 0
  RS_SRCBLEND,               // BLEND_ONE
  RS_DESTBLEND,              // BLEND_ZERO
  RS_CULLMODE,               // CULL_CCW
  RS_ZFUNC,                  // CMP_LESSEQUAL
  RS_ALPHAREF,               // 0 (0..255)
  RS_ALPHAFUNC,              // CMP_ALWAYS
  RS_DITHERENABLE,           // 0
  RS_ALPHABLENDENABLE,       // 0
  RS_SPECULARENABLE,         // 0
  RS_ZBIAS,                  // 0 (0..16; larger draws nearer)
  RS_STENCILENABLE,          // 0
  RS_STENCILFAIL,            // STENCILOP_KEEP
  RS_STENCILZFAIL,           // STENCILOP_KEEP
  RS_STENCILPASS,            // STENCILOP_KEEP
  RS_STENCILFUNC,            // CMP_ALWAYS
  RS_STENCILREF,             // 0
  RS_STENCILMASK,            // 0xFFFFFFFF
  RS_STENCILWRITEMASK,       // 0xFFFFFFFF
  RS_TEXTUREFACTOR,          // 0xFFFFFFFF (ARGB)
  RS_LIGHTING,               // 1
  RS_AMBIENT,                // 0 (ARGB)
  RS_COLORVERTEX,            // 1
  RS_LOCALVIEWER,            // 1
  RS_NORMALIZENORMALS,       // 0
  RS_DIFFUSEMATERIALSOURCE,  // MCS_COLOR1
  RS_CLIPPING,               // 1 (always clipped)
  RS_FOGENABLE,              // 0
  RS_FOGCOLOR,               // 0 (ARGB; alpha not used)
  RS_FOGTABLEMODE,           // FOG_NONE (per pixel)
  RS_FOGVERTEXMODE,          // FOG_NONE (per vertex)
  RS_FOGSTART,               // 0.0f (float bits, FloatState3D)
  RS_FOGEND,                 // 1.0f
  RS_FOGDENSITY,             // 1.0f
  RS_RANGEFOGENABLE,         // 0
  RS_COUNT
};
enum FogMode3D : uint32_t { FOG_NONE = 0, FOG_EXP = 1, FOG_EXP2 = 2, FOG_LINEAR = 3 };
// The bits of a float render state, and back.
inline uint32_t FloatState3D(float f) {
  uint32_t u;
  __builtin_memcpy(&u, &f, sizeof u);
  return u;
}
inline float StateFloat3D(uint32_t u) {
  float f;
  __builtin_memcpy(&f, &u, sizeof f);
  return f;
}
enum ZBuffer3D : uint32_t { ZB_FALSE = 0, ZB_TRUE = 1, ZB_USEW = 2 };
enum FillMode3D : uint32_t { FILL_POINT = 1, FILL_WIREFRAME = 2, FILL_SOLID = 3 };
enum ShadeMode3D : uint32_t { SHADE_FLAT = 1, SHADE_GOURAUD = 2, SHADE_PHONG = 3 };
enum Blend3D : uint32_t {
  BLEND_ZERO = 1,
  BLEND_ONE = 2,
  BLEND_SRCCOLOR = 3,
  BLEND_INVSRCCOLOR = 4,
  BLEND_SRCALPHA = 5,
  BLEND_INVSRCALPHA = 6,
  BLEND_DESTALPHA = 7,
  BLEND_INVDESTALPHA = 8,
  BLEND_DESTCOLOR = 9,
  BLEND_INVDESTCOLOR = 10,
  BLEND_SRCALPHASAT = 11,
  BLEND_BOTHSRCALPHA = 12,     // source SRCALPHA and destination INVSRCALPHA
  BLEND_BOTHINVSRCALPHA = 13,  // source INVSRCALPHA and destination SRCALPHA
};
enum Cull3D : uint32_t { CULL_NONE = 1, CULL_CW = 2, CULL_CCW = 3 };
enum Cmp3D : uint32_t {
  CMP_NEVER = 1,
  CMP_LESS = 2,
  CMP_EQUAL = 3,
  CMP_LESSEQUAL = 4,
  CMP_GREATER = 5,
  CMP_NOTEQUAL = 6,
  CMP_GREATEREQUAL = 7,
  CMP_ALWAYS = 8,
};
enum StencilOp3D : uint32_t {
  STENCILOP_KEEP = 1,
  STENCILOP_ZERO = 2,
  STENCILOP_REPLACE = 3,
  STENCILOP_INCRSAT = 4,
  STENCILOP_DECRSAT = 5,
  STENCILOP_INVERT = 6,
  STENCILOP_INCR = 7,
  STENCILOP_DECR = 8,
};
enum MaterialSource3D : uint32_t { MCS_MATERIAL = 0, MCS_COLOR1 = 1, MCS_COLOR2 = 2 };

// Texture stage states (stages 0..7), with their defaults.
enum StageState3D : uint32_t {
  TSS_COLOROP,        // stage 0 TOP_MODULATE, others TOP_DISABLE
  TSS_COLORARG1,      // TA_TEXTURE
  TSS_COLORARG2,      // TA_CURRENT
  TSS_ALPHAOP,        // stage 0 TOP_SELECTARG1, others TOP_DISABLE
  TSS_ALPHAARG1,      // TA_TEXTURE
  TSS_ALPHAARG2,      // TA_CURRENT
  TSS_TEXCOORDINDEX,  // the stage's own number; coordinate set 0..7, or'ed with a TCI_* generation
  TSS_ADDRESSU,       // TADDRESS_WRAP
  TSS_ADDRESSV,       // TADDRESS_WRAP
  TSS_BORDERCOLOR,    // 0 (ARGB)
  TSS_MAGFILTER,      // TEXF_POINT
  TSS_MINFILTER,      // TEXF_POINT
  TSS_MIPFILTER,      // TEXF_NONE
  TSS_MAXANISOTROPY,  // 1
  TSS_TEXTURETRANSFORMFLAGS,  // TTFF_DISABLE
  TSS_COLORARG0,      // TA_CURRENT (third argument of TOP_LERP)
  TSS_ALPHAARG0,      // TA_CURRENT
  TSS_COUNT
};
enum StageOp3D : uint32_t {
  TOP_DISABLE = 1,
  TOP_SELECTARG1 = 2,
  TOP_SELECTARG2 = 3,
  TOP_MODULATE = 4,
  TOP_MODULATE2X = 5,
  TOP_MODULATE4X = 6,
  TOP_ADD = 7,
  TOP_ADDSIGNED = 8,
  TOP_ADDSIGNED2X = 9,
  TOP_SUBTRACT = 10,
  TOP_ADDSMOOTH = 11,  // arg1 + arg2 - arg1 * arg2
  TOP_BLENDDIFFUSEALPHA = 12,
  TOP_BLENDTEXTUREALPHA = 13,
  TOP_BLENDFACTORALPHA = 14,
  TOP_BLENDCURRENTALPHA = 16,
  TOP_DOTPRODUCT3 = 24,
  TOP_LERP = 26,  // arg0 * arg1 + (1 - arg0) * arg2
};
enum StageArg3D : uint32_t {
  TA_DIFFUSE = 0,
  TA_CURRENT = 1,
  TA_TEXTURE = 2,
  TA_TFACTOR = 3,
  TA_COMPLEMENT = 0x10,      // modifier: 1 - x
  TA_ALPHAREPLICATE = 0x20,  // modifier: the argument's alpha in every channel
};
// Texture coordinates generated from camera-space values instead of read from the vertex.
enum TexCoordGen3D : uint32_t {
  TCI_PASSTHRU = 0,
  TCI_CAMERASPACENORMAL = 0x10000,
  TCI_CAMERASPACEPOSITION = 0x20000,
  TCI_CAMERASPACEREFLECTIONVECTOR = 0x30000,
};
enum TextureAddress3D : uint32_t { TADDRESS_WRAP = 1, TADDRESS_MIRROR = 2, TADDRESS_CLAMP = 3, TADDRESS_BORDER = 4 };
enum TextureFilter3D : uint32_t { TEXF_NONE = 0, TEXF_POINT = 1, TEXF_LINEAR = 2, TEXF_ANISOTROPIC = 3 };
// TTFF_COUNT2 on two-component coordinates takes (u, v, 1, 0) through the matrix, so a 2-D offset
// goes into _31 and _32.
enum TextureTransformFlags3D : uint32_t { TTFF_DISABLE = 0, TTFF_COUNT2 = 2 };

// ---- objects ----
struct Graphics3D;  // the adapter enumerator; makes the device
struct Device3D;
struct Texture3D;
struct Surface3D;
struct VertexBuffer3D;
struct IndexBuffer3D;

// Every call returns 1 on success and 0 on failure unless said otherwise.

Graphics3D* Graphics3DCreate();
void Graphics3DRelease(Graphics3D* g);  // null does nothing
int Graphics3DGetDisplayMode(Graphics3D* g, uint32_t adapter, DisplayMode3D* out);
int Graphics3DGetDeviceCaps(Graphics3D* g, uint32_t adapter, uint32_t deviceType, DeviceCaps3D* out);
// Whether `format` can serve as `usage` (USAGE_DEPTHSTENCIL, USAGE_RENDERTARGET or 0) for a resource
// of `resourceType` on a display of `displayFormat`.
int Graphics3DCheckDeviceFormat(Graphics3D* g, uint32_t adapter, uint32_t deviceType, uint32_t displayFormat,
                                uint32_t usage, uint32_t resourceType, uint32_t format);
// One device at a time. It draws into the program's window (window.h) when one exists, else it
// runs headless.
int Graphics3DCreateDevice(Graphics3D* g, uint32_t adapter, uint32_t deviceType, uint32_t behaviour,
                           PresentParams3D* params, Device3D** out);

void Device3DRelease(Device3D* d);  // null does nothing; resources still held go inert
int Device3DGetCreationParameters(Device3D* d, uint32_t* deviceType, uint32_t* behaviour);
// The device cursor's position in back-buffer pixels. No cursor image is ever given to the device,
// so it draws nothing there; the position is kept and reads back.
void Device3DSetCursorPosition(Device3D* d, int32_t x, int32_t y, uint32_t flags);
int Device3DGetCursorPosition(Device3D* d, int32_t* x, int32_t* y);
int Device3DReset(Device3D* d, PresentParams3D* params);
int Device3DPresent(Device3D* d);
// Frames presented since the device was made.
uint64_t Device3DPresentCount(const Device3D* d);
// A number no other device or earlier state of this one has had: it changes at every draw and clear
// (whatever the target) and whenever the back buffer is made anew (creation, Reset), so a caller
// that kept it knows the back buffer still holds what it left there. 0 for null.
uint64_t Device3DDrawStamp(const Device3D* d);
int Device3DBeginScene(Device3D* d);
int Device3DEndScene(Device3D* d);
// Clears the viewport, or the given rectangles inside it; write masks do not apply.
int Device3DClear(Device3D* d, uint32_t rectCount, const Rect3D* rects, uint32_t flags, uint32_t argb, float z,
                  uint32_t stencil);
int Device3DSetViewport(Device3D* d, const Viewport3D* viewport);
int Device3DGetViewport(Device3D* d, Viewport3D* out);
int Device3DSetTransform(Device3D* d, uint32_t state, const Matrix4* matrix);
int Device3DGetTransform(Device3D* d, uint32_t state, Matrix4* out);
int Device3DSetRenderState(Device3D* d, RenderState3D state, uint32_t value);
int Device3DGetRenderState(Device3D* d, RenderState3D state, uint32_t* out);
int Device3DSetTextureStageState(Device3D* d, uint32_t stage, StageState3D state, uint32_t value);
int Device3DGetTextureStageState(Device3D* d, uint32_t stage, StageState3D state, uint32_t* out);
int Device3DSetTexture(Device3D* d, uint32_t stage, Texture3D* texture);  // the device keeps a reference
int Device3DGetTexture(Device3D* d, uint32_t stage, Texture3D** out);    // borrowed, may be null
int Device3DSetMaterial(Device3D* d, const Material3D* material);
int Device3DGetMaterial(Device3D* d, Material3D* out);
int Device3DSetLight(Device3D* d, uint32_t index, const Light3D* light);  // lights 0..7
int Device3DGetLight(Device3D* d, uint32_t index, Light3D* out);
int Device3DLightEnable(Device3D* d, uint32_t index, int enable);
int Device3DGetLightEnable(Device3D* d, uint32_t index, int* out);
int Device3DSetFVF(Device3D* d, uint32_t fvf);  // the vertex layout of the next draws
int Device3DGetFVF(Device3D* d, uint32_t* out);

// Drawing happens between BeginScene and EndScene. The user-pointer draws reset stream 0 (and the
// indexed one the index buffer) to none, as the stream state is theirs for the call only.
int Device3DSetStreamSource(Device3D* d, uint32_t stream, VertexBuffer3D* buffer, uint32_t stride);
int Device3DSetIndices(Device3D* d, IndexBuffer3D* buffer, uint32_t baseVertexIndex);
int Device3DDrawPrimitive(Device3D* d, uint32_t type, uint32_t startVertex, uint32_t primitiveCount);
int Device3DDrawIndexedPrimitive(Device3D* d, uint32_t type, uint32_t minIndex, uint32_t vertexCount,
                                 uint32_t startIndex, uint32_t primitiveCount);
int Device3DDrawPrimitiveUP(Device3D* d, uint32_t type, uint32_t primitiveCount, const void* vertices,
                            uint32_t stride);
int Device3DDrawIndexedPrimitiveUP(Device3D* d, uint32_t type, uint32_t minIndex, uint32_t vertexCount,
                                   uint32_t primitiveCount, const void* indices, uint32_t indexFormat,
                                   const void* vertices, uint32_t stride);

// Textures. levels 0 makes the whole chain down to 1x1. Render-target textures (USAGE_RENDERTARGET,
// POOL_DEFAULT) live on the GPU only and cannot be locked; read them with LoadSurface3DFromSurface.
int Device3DCreateTexture(Device3D* d, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                          uint32_t format, uint32_t pool, Texture3D** out);
void Texture3DRelease(Texture3D* t);  // drops one reference; null does nothing
uint32_t Texture3DGetLevelCount(Texture3D* t);
int Texture3DGetLevelDesc(Texture3D* t, uint32_t level, SurfaceDesc3D* out);
// rect null: the whole level. The changed rectangle reaches the GPU at unlock (not for LOCK_READONLY).
int Texture3DLockRect(Texture3D* t, uint32_t level, LockedRect3D* out, const Rect3D* rect, uint32_t flags);
int Texture3DUnlockRect(Texture3D* t, uint32_t level);
// A number no other texture or earlier state of this one has had: it changes when the texture is
// made and at every write of its pixels (unlock or surface write), so a caller that kept it knows
// the pixels are still the ones it left. 0 for null.
uint64_t Texture3DWriteStamp(const Texture3D* t);
int Texture3DGetSurfaceLevel(Texture3D* t, uint32_t level, Surface3D** out);  // release the surface

// Surfaces: a texture level, the back buffer, an image surface in system memory or a depth-stencil
// buffer. Each Get/Create hands out a reference to be released.
int Device3DCreateImageSurface(Device3D* d, uint32_t width, uint32_t height, uint32_t format, Surface3D** out);
int Device3DCreateDepthStencilSurface(Device3D* d, uint32_t width, uint32_t height, uint32_t format,
                                      Surface3D** out);
int Device3DGetBackBuffer(Device3D* d, Surface3D** out);
int Device3DGetRenderTarget(Device3D* d, Surface3D** out);
int Device3DGetDepthStencilSurface(Device3D* d, Surface3D** out);  // 0 when drawing without depth
// target null keeps the current target; depth null draws without a depth-stencil buffer. The
// viewport becomes the whole new target.
int Device3DSetRenderTarget(Device3D* d, Surface3D* target, Surface3D* depthStencil);
void Surface3DRelease(Surface3D* s);  // null does nothing
int Surface3DGetDesc(Surface3D* s, SurfaceDesc3D* out);
// Image surfaces and lockable texture levels only.
int Surface3DLockRect(Surface3D* s, LockedRect3D* out, const Rect3D* rect, uint32_t flags);
int Surface3DUnlockRect(Surface3D* s);

// Vertex and index buffers in system memory.
int Device3DCreateVertexBuffer(Device3D* d, uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                               VertexBuffer3D** out);
void VertexBuffer3DRelease(VertexBuffer3D* b);
int VertexBuffer3DLock(VertexBuffer3D* b, uint32_t offset, uint32_t size, void** out, uint32_t flags);
int VertexBuffer3DUnlock(VertexBuffer3D* b);
int Device3DCreateIndexBuffer(Device3D* d, uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                              IndexBuffer3D** out);
void IndexBuffer3DRelease(IndexBuffer3D* b);
int IndexBuffer3DLock(IndexBuffer3D* b, uint32_t offset, uint32_t size, void** out, uint32_t flags);
int IndexBuffer3DUnlock(IndexBuffer3D* b);

// Bytes per vertex of a layout, 0 for a layout without position.
uint32_t Fvf3DVertexSize(uint32_t fvf);

// ---- test hooks ----
struct Device3DTestFaults {
  uint32_t refuseHal;    // every DEVTYPE_HAL device creation fails
  uint32_t noD24S8;      // FORMAT_D24S8 is refused as a depth-stencil format
  uint32_t refuseBehaviour;  // creation with any of these CREATE_* flags fails
};
void Device3DSetTestFaults(const Device3DTestFaults* faults);  // null clears them
// Loses the device: Present fails until a Reset succeeds, and the next `failingResets` Resets fail.
void Device3DTestLose(Device3D* d, uint32_t failingResets);
