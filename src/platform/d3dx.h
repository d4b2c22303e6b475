// Helpers around the 3D device: matrix and vector routines (row vectors, left-handed), texture
// creation with size rounding, textures and surfaces from image files in memory, surface copies
// with conversion, and image information.
//
// Image files are decoded by their own rules (BMP and TGA with either row order, also PNG and JPEG);
// the game's own reading of its BMP and TGA files is a different thing and lives in the game.
//
// Meshes, their bounding box, ray picking and meshes from X data live in d3dx_mesh.h. Not built yet:
// Vec3Unproject and the rest of the matrix family (quaternions, planes, off-centre projections).
#pragma once
#include <cstdint>

#include "platform/device3d.h"

// ---- matrices and vectors; each returns `out` (MatrixInverse null when the matrix is singular) ----
Matrix4* MatrixIdentity(Matrix4* out);
Matrix4* MatrixMultiply(Matrix4* out, const Matrix4* a, const Matrix4* b);  // a then b; out may be a or b
Matrix4* MatrixTranspose(Matrix4* out, const Matrix4* m);
Matrix4* MatrixInverse(Matrix4* out, float* determinant, const Matrix4* m);
Matrix4* MatrixTranslation(Matrix4* out, float x, float y, float z);
Matrix4* MatrixScaling(Matrix4* out, float x, float y, float z);
Matrix4* MatrixRotationX(Matrix4* out, float angle);
Matrix4* MatrixRotationY(Matrix4* out, float angle);
Matrix4* MatrixRotationZ(Matrix4* out, float angle);
Matrix4* MatrixRotationYawPitchRoll(Matrix4* out, float yaw, float pitch, float roll);  // roll, pitch, then yaw
Matrix4* MatrixLookAtLH(Matrix4* out, const Vec3* eye, const Vec3* at, const Vec3* up);
Matrix4* MatrixLookAtRH(Matrix4* out, const Vec3* eye, const Vec3* at, const Vec3* up);
Matrix4* MatrixPerspectiveFovLH(Matrix4* out, float fovy, float aspect, float zNear, float zFar);
Matrix4* MatrixOrthoLH(Matrix4* out, float width, float height, float zNear, float zFar);

float Vec3Dot(const Vec3* a, const Vec3* b);
float Vec3Length(const Vec3* v);
Vec3* Vec3Cross(Vec3* out, const Vec3* a, const Vec3* b);
Vec3* Vec3Normalize(Vec3* out, const Vec3* v);  // a zero vector stays zero
Vec3* Vec3TransformCoord(Vec3* out, const Vec3* v, const Matrix4* m);   // (x, y, z, 1), divided by w
Vec3* Vec3TransformNormal(Vec3* out, const Vec3* v, const Matrix4* m);  // (x, y, z, 0)
// Object space to viewport pixels and depth; null matrices count as identity.
Vec3* Vec3Project(Vec3* out, const Vec3* v, const Viewport3D* viewport, const Matrix4* projection,
                  const Matrix4* view, const Matrix4* world);

// ---- textures and images ----
constexpr uint32_t kDefault3D = 0xFFFFFFFFu;  // "take it from the file" / "the usual choice"

enum ImageFilter3D : uint32_t {
  FILTER_NONE = 1,      // no scaling: the image lands top-left, the rest is transparent black
  FILTER_POINT = 2,
  FILTER_LINEAR = 3,
  FILTER_TRIANGLE = 4,  // the default
  FILTER_BOX = 5,
};
enum ImageFileFormat3D : uint32_t { IFF_BMP = 0, IFF_JPG = 1, IFF_TGA = 2, IFF_PNG = 3 };

struct ImageInfo3D {
  uint32_t width, height, depth, mipLevels;
  uint32_t format;  // the file's own pixel format (FORMAT_R8G8B8 for 24-bit files and the like)
  uint32_t resourceType, imageFileFormat;
};

// A texture whose size the device can make (this device takes any size up to 4096); levels 0 or
// kDefault3D make the whole chain; format kDefault3D or FORMAT_UNKNOWN means A8R8G8B8.
int CreateTexture3D(Device3D* d, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                    uint32_t pool, Texture3D** out);
// A texture from an image file in memory. width/height kDefault3D take the image's size rounded up
// to powers of two; format kDefault3D or FORMAT_UNKNOWN follows the file (X8R8G8B8 for opaque images,
// A8R8G8B8 when the file has alpha or a colour key is given). With a colour key (non-zero ARGB,
// compared with alpha 0xFF for opaque files) every matching pixel becomes 0x00000000. mipLevels 0
// or kDefault3D make the whole chain. info, when given, receives the file's description.
int CreateTexture3DFromFileInMemoryEx(Device3D* d, const void* data, uint32_t size, uint32_t width, uint32_t height,
                                      uint32_t mipLevels, uint32_t usage, uint32_t format, uint32_t pool,
                                      uint32_t filter, uint32_t mipFilter, uint32_t colorKey, ImageInfo3D* info,
                                      Texture3D** out);
// The same with every choice left at its default (no colour key).
int CreateTexture3DFromFileInMemory(Device3D* d, const void* data, uint32_t size, Texture3D** out);
int GetImageInfoFromFileInMemory(const void* data, uint32_t size, ImageInfo3D* out);
// Loads an image file in memory (or its srcRect) into a surface (or its dstRect), converting the
// format and scaling unless the filter is FILTER_NONE.
int LoadSurface3DFromFileInMemory(Surface3D* dst, const Rect3D* dstRect, const void* data, uint32_t size,
                                  const Rect3D* srcRect, uint32_t filter, uint32_t colorKey, ImageInfo3D* info);
// Copies one surface (or a part) into another with conversion; the source may be the back buffer or
// a render target.
int LoadSurface3DFromSurface(Surface3D* dst, const Rect3D* dstRect, Surface3D* src, const Rect3D* srcRect,
                             uint32_t filter, uint32_t colorKey);
