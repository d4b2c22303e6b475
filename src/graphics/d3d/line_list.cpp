// Line lists of the battle's 3D markers.
#include "graphics/d3d/line_list.h"

#include <cstring>

#include "graphics/d3d/dx_device.h"
#include "platform/d3dx.h"

namespace {
// Keeps coloured line ends in a managed vertex buffer and draws them as separate lines.
// LineListInit must come first, because LineListCreate begins by releasing the buffer pointer it
// finds. The world matrix is independent of the buffer and survives a release, so it may be set
// before or after creation.
constexpr uint32_t kLineFvf = FVF_XYZ | FVF_DIFFUSE;
}

void LineListInit(LineList* list) {
  list->buffer = nullptr;
  MatrixIdentity(&list->world);
  list->lineCount = 0;
}

void LineListRelease(LineList* list) {
  VertexBuffer3DRelease(list->buffer);
  list->buffer = nullptr;
  list->lineCount = 0;
}

void LineListDestroy(LineList* list) { LineListRelease(list); }

int LineListCreate(LineList* list, const void* vertices, uint32_t byteSize) {
  LineListRelease(list);
  if (!vertices || !Device3DCreateVertexBuffer(gD3DDevice, byteSize, 0, kLineFvf, POOL_MANAGED, &list->buffer))
    return 0;
  void* bits = nullptr;
  // A buffer that cannot be filled is given back, so that LineListDraw finds none.
  if (!VertexBuffer3DLock(list->buffer, 0, byteSize, &bits, 0)) {
    LineListRelease(list);
    return 0;
  }
  std::memcpy(bits, vertices, byteSize);
  VertexBuffer3DUnlock(list->buffer);
  // A line takes two 16-byte vertices: 96 bytes make 3 lines, and an incomplete last line is
  // dropped.
  list->lineCount = byteSize / (2 * sizeof(LineVertex));
  return 1;
}

void LineListSetWorld(LineList* list, float x, float y, float z, float scale) {
  Matrix4 translation, scaling;
  MatrixTranslation(&translation, x, y, z);
  MatrixScaling(&scaling, scale, scale, scale);
  // With x = 10 and scale 2 the list's origin lands at 20.
  MatrixMultiply(&list->world, &translation, &scaling);
}

int LineListDraw(LineList* list) {
  Device3D* d = gD3DDevice;
  if (!d || !list->buffer) return 0;
  if (!Device3DSetRenderState(d, RS_LIGHTING, 0) || !Device3DSetTexture(d, 0, nullptr) ||
      !Device3DSetTransform(d, TS_WORLD, &list->world) ||
      !Device3DSetStreamSource(d, 0, list->buffer, sizeof(LineVertex)) || !Device3DSetFVF(d, kLineFvf) ||
      !Device3DDrawPrimitive(d, PT_LINELIST, 0, list->lineCount))
    return 0;
  return Device3DSetRenderState(d, RS_LIGHTING, 1);
}
