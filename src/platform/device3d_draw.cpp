// Vertex layouts, vertex and index buffers, and the draw calls.
#include <cstdlib>
#include <cstring>

#include "platform/device3d_internal.h"

namespace {

// Decodes a packed vertex format into byte offsets, checks each draw against the memory it will
// read, and points GL's client arrays at that memory. The four draw entry points turn a primitive
// count into an element count and meet in Submit, which lights the vertices when needed, applies
// the device state and issues the GL call. Buffer draws read the stream, stride, indices and base
// vertex kept in the device, so those must be set first, while the UP draws clear them and read
// the caller's memory. Every refusal returns 0 before any GL state changes.
struct FvfLayout {
  uint32_t size;
  bool screen;  // pre-transformed
  int normal, diffuse, specular;  // byte offsets, -1 when absent
  uint32_t texCount;
  uint32_t texOffset[8], texSize[8];
};

// The size doubles as the running offset, so fields must be visited in their memory order.
// Position, normal, diffuse and one two-float texture set give 12, then normal at 12, diffuse at
// 24, texture at 28 and a size of 36. On failure the output is left unwritten.
int LayoutOf(uint32_t fvf, FvfLayout* out) {
  FvfLayout l = {};
  l.normal = l.diffuse = l.specular = -1;
  const uint32_t position = fvf & FVF_POSITION_MASK;
  if (position == FVF_XYZ)
    l.size = 12;
  else if (position == FVF_XYZRHW)
    l.size = 16, l.screen = true;
  else if (position >= FVF_XYZB1)
    l.size = 12 + 4 * ((position - FVF_XYZB1) / 2 + 1);  // the blend weights follow x, y, z
  else
    return 0;
  if (fvf & FVF_NORMAL) l.normal = static_cast<int>(l.size), l.size += 12;
  // Point size is never read, but its four bytes must be counted or every later offset would be
  // wrong.
  if (fvf & FVF_PSIZE) l.size += 4;
  if (fvf & FVF_DIFFUSE) l.diffuse = static_cast<int>(l.size), l.size += 4;
  if (fvf & FVF_SPECULAR) l.specular = static_cast<int>(l.size), l.size += 4;
  l.texCount = (fvf & FVF_TEXCOUNT_MASK) >> FVF_TEXCOUNT_SHIFT;
  if (l.texCount > 8) return 0;
  for (uint32_t i = 0; i < l.texCount; i++) {
    // Each set has a two-bit code starting at bit 16, and the codes are not in numeric order: 0
    // means two floats and 3 means one.
    static const uint32_t floats[4] = {2, 3, 4, 1};
    l.texOffset[i] = l.size;
    l.texSize[i] = floats[(fvf >> (16 + 2 * i)) & 3];
    l.size += 4 * l.texSize[i];
  }
  *out = l;
  return 1;
}

GLenum Mode(uint32_t type) {
  switch (type) {
    case PT_POINTLIST: return GL_POINTS;
    case PT_LINELIST: return GL_LINES;
    case PT_LINESTRIP: return GL_LINE_STRIP;
    case PT_TRIANGLELIST: return GL_TRIANGLES;
    case PT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    // Unknown types do not get this far, because ElementCount gives them 0 and a zero count is
    // refused.
    default: return GL_TRIANGLE_FAN;
  }
}

// Vertices (or indices) a primitive count takes; 0 for an unknown type.
uint32_t ElementCount(uint32_t type, uint32_t primitives) {
  switch (type) {
    case PT_POINTLIST: return primitives;
    case PT_LINELIST: return 2 * primitives;
    case PT_LINESTRIP: return primitives + 1;
    case PT_TRIANGLELIST: return 3 * primitives;
    case PT_TRIANGLESTRIP:
    // After the first triangle each vertex adds one more, so 4 triangles take 6 vertices.
    case PT_TRIANGLEFAN: return primitives + 2;
    default: return 0;
  }
}

// The vertices the indices name, as [*low, *high); 0 when one lies at or past `limit`.
template <class Index>
int IndexRange(const Index* p, uint32_t count, uint32_t limit, uint32_t* low, uint32_t* high) {
  // Starting at the limit lets the first valid index replace it. Indices 5, 3, 9 under a limit of
  // 20 give low 3 and high 10.
  uint32_t least = limit, most = 0;
  for (uint32_t i = 0; i < count; i++) {
    if (p[i] >= limit) return 0;
    if (p[i] < least) least = p[i];
    if (p[i] > most) most = p[i];
  }
  *low = least, *high = most + 1;
  return 1;
}

int IndexRange(const void* indices, GLenum type, uint32_t count, uint32_t limit, uint32_t* low, uint32_t* high) {
  if (type == GL_UNSIGNED_SHORT) return IndexRange(static_cast<const uint16_t*>(indices), count, limit, low, high);
  return IndexRange(static_cast<const uint32_t*>(indices), count, limit, low, high);
}

// Hands vertices [0, span) at `base` to GL and draws `count` of them from `first`, or through the
// indices when given.
int Submit(Device3D* d, uint32_t type, const uint8_t* base, uint32_t stride, uint32_t span, uint32_t first,
           uint32_t count, const void* indices, GLenum indexType) {
  FvfLayout l;
  // A stride below the layout's size would make the last vertex read past its end; a larger one
  // just skips the extra bytes.
  if (!d->inScene || !base || !count || !LayoutOf(d->fvf, &l) || stride < l.size) return 0;
  uint32_t low = first, high = first + count;
  // Narrows the range to the vertices really used, so that lighting skips the others, and refuses
  // the draw if an index reaches past the span.
  if (indices && !IndexRange(indices, indexType, count, span, &low, &high)) return 0;
  const bool lit = Lit3D(d, d->fvf);
  if (lit) LightVertices3D(d, base, stride, l.normal, l.diffuse, low, high);
  Device3DApplyDrawState(d, d->fvf);
  Device3DMarkDrawn(d);
  if (l.screen) {
    // (x, y, z, rhw) becomes the homogeneous (x, y, z, 1) / rhw, so textures stay perspective-correct.
    d->scratch.resize(static_cast<size_t>(span) * 4);
    float* out = d->scratch.data();
    // Converts from vertex 0 rather than from `first`, so that `first` and the indices still name
    // the same vertices in the scratch array.
    for (uint32_t i = 0; i < span; i++) {
      float p[4];
      memcpy(p, base + static_cast<size_t>(i) * stride, sizeof p);
      // With rhw 0.5, w is 2 and x 100 is stored as 200; GL's divide by w brings back 100. A zero
      // rhw falls back to w = 1 instead of dividing by zero.
      const float w = p[3] != 0.0f ? 1.0f / p[3] : 1.0f;
      out[4 * i] = p[0] * w, out[4 * i + 1] = p[1] * w, out[4 * i + 2] = p[2] * w, out[4 * i + 3] = w;
    }
    glVertexPointer(4, GL_FLOAT, 0, out);
  } else {
    // Blend weights after x, y, z are stepped over by the stride and take no part in the
    // transform.
    glVertexPointer(3, GL_FLOAT, static_cast<GLsizei>(stride), base);
  }
  glEnableClientState(GL_VERTEX_ARRAY);
  if (l.normal >= 0) {
    glNormalPointer(GL_FLOAT, static_cast<GLsizei>(stride), base + l.normal);
    glEnableClientState(GL_NORMAL_ARRAY);
  } else {
    // Array switches persist between draws, so each attribute is either enabled or disabled here,
    // with a constant set in place of a missing array.
    glDisableClientState(GL_NORMAL_ARRAY);
    glNormal3f(0.0f, 0.0f, 0.0f);
  }
  if (lit) {
    // The lit colours are tightly packed and indexed like the source vertices, so the same `first`
    // or indices address both. BGRA byte order matches an ARGB word in little-endian memory.
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, 0, d->litDiffuse.data());
    glEnableClientState(GL_COLOR_ARRAY);
  } else if (l.diffuse >= 0) {
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(stride), base + l.diffuse);
    glEnableClientState(GL_COLOR_ARRAY);
  } else {
    glDisableClientState(GL_COLOR_ARRAY);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  }
  if (lit) {
    glSecondaryColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, 0, d->litSpecular.data());
    glEnableClientState(GL_SECONDARY_COLOR_ARRAY);
  } else if (l.specular >= 0) {
    glSecondaryColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(stride), base + l.specular);
    glEnableClientState(GL_SECONDARY_COLOR_ARRAY);
  } else {
    glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
    glSecondaryColor3f(0.0f, 0.0f, 0.0f);
  }
  for (uint32_t i = 0; i < kStages3D; i++) {
    glClientActiveTexture(GL_TEXTURE0 + i);
    const uint32_t set = d->tss[i][TSS_TEXCOORDINDEX];
    // Several stages may share one set. An index carrying coordinate-generation bits is far above
    // the set count, so it also takes the branch without an array.
    if (set < l.texCount) {
      glTexCoordPointer(static_cast<GLint>(l.texSize[set]), GL_FLOAT, static_cast<GLsizei>(stride),
                        base + l.texOffset[set]);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    } else {
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
      glMultiTexCoord4f(GL_TEXTURE0 + i, 0.0f, 0.0f, 0.0f, 1.0f);
    }
  }
  // The loop ends on the last unit; later client-array calls expect unit 0.
  glClientActiveTexture(GL_TEXTURE0);
  if (indices)
    glDrawElements(Mode(type), static_cast<GLsizei>(count), indexType, indices);
  else
    glDrawArrays(Mode(type), static_cast<GLint>(first), static_cast<GLsizei>(count));
  return 1;
}

}  // namespace

uint32_t Fvf3DVertexSize(uint32_t fvf) {
  FvfLayout l;
  return LayoutOf(fvf, &l) ? l.size : 0;
}

// Only forgets the pointers: bindings hold no reference, and the buffers still belong to whoever
// created them.
void Device3DDropStreams(Device3D* d) {
  d->stream = nullptr;
  d->streamStride = 0;
  d->indices = nullptr;
  d->baseVertex = 0;
}

int Device3DSetStreamSource(Device3D* d, uint32_t stream, VertexBuffer3D* buffer, uint32_t stride) {
  if (!d || stream != 0) return 0;
  d->stream = buffer;
  d->streamStride = buffer ? stride : 0;
  return 1;
}

// The base vertex lives with the index binding and is added to each index at draw time; unbinding
// resets it to 0.
int Device3DSetIndices(Device3D* d, IndexBuffer3D* buffer, uint32_t baseVertexIndex) {
  if (!d) return 0;
  d->indices = buffer;
  d->baseVertex = buffer ? baseVertexIndex : 0;
  return 1;
}

int Device3DDrawPrimitive(Device3D* d, uint32_t type, uint32_t startVertex, uint32_t primitiveCount) {
  if (!d || !d->stream || !d->streamStride) return 0;
  const uint32_t count = ElementCount(type, primitiveCount);
  // Worked out in 64 bits so that large values cannot wrap. Start 2, one listed triangle and
  // stride 16 end at byte 80, which an 80-byte buffer just holds.
  const uint64_t end = (static_cast<uint64_t>(startVertex) + count) * d->streamStride;
  if (!count || end > d->stream->length) return 0;
  return Submit(d, type, d->stream->data, d->streamStride, startVertex + count, startVertex, count, nullptr, 0);
}

int Device3DDrawIndexedPrimitive(Device3D* d, uint32_t type, uint32_t minIndex, uint32_t vertexCount,
                                 uint32_t startIndex, uint32_t primitiveCount) {
  if (!d || !d->stream || !d->streamStride || !d->indices) return 0;
  const uint32_t count = ElementCount(type, primitiveCount);
  const uint32_t indexSize = d->indices->format == FORMAT_INDEX32 ? 4 : 2;
  // The highest index allowed is one below this sum: minIndex 4 with 10 vertices admits indices up
  // to 13.
  const uint64_t span = static_cast<uint64_t>(minIndex) + vertexCount;
  if (!count || (static_cast<uint64_t>(startIndex) + count) * indexSize > d->indices->length) return 0;
  if ((d->baseVertex + span) * d->streamStride > d->stream->length) return 0;
  // Moving the base pointer forward by the base vertex lets GL and the lighting code use the
  // indices unchanged.
  return Submit(d, type, d->stream->data + static_cast<size_t>(d->baseVertex) * d->streamStride, d->streamStride,
                static_cast<uint32_t>(span), 0, count, d->indices->data + static_cast<size_t>(startIndex) * indexSize,
                indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT);
}

int Device3DDrawPrimitiveUP(Device3D* d, uint32_t type, uint32_t primitiveCount, const void* vertices,
                            uint32_t stride) {
  if (!d) return 0;
  // The buffer bindings are gone even if the draw is then refused, so a later buffer draw must set
  // them again.
  Device3DDropStreams(d);
  const uint32_t count = ElementCount(type, primitiveCount);
  return count && Submit(d, type, static_cast<const uint8_t*>(vertices), stride, count, 0, count, nullptr, 0);
}

int Device3DDrawIndexedPrimitiveUP(Device3D* d, uint32_t type, uint32_t minIndex, uint32_t vertexCount,
                                   uint32_t primitiveCount, const void* indices, uint32_t indexFormat,
                                   const void* vertices, uint32_t stride) {
  if (!d) return 0;
  Device3DDropStreams(d);
  const uint32_t count = ElementCount(type, primitiveCount);
  if (!count || !indices || (indexFormat != FORMAT_INDEX16 && indexFormat != FORMAT_INDEX32)) return 0;
  // The size of the caller's memory is unknown here, so the caller must supply minIndex +
  // vertexCount vertices.
  return Submit(d, type, static_cast<const uint8_t*>(vertices), stride, minIndex + vertexCount, 0, count, indices,
                indexFormat == FORMAT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT);
}

namespace {

// Vertex and index buffers are both plain memory blocks that a lock hands out a range of; the
// draw calls read them directly.
template <class Buffer>
Buffer* BufferAllocate(uint32_t length) {
  Buffer* b = static_cast<Buffer*>(calloc(1, sizeof(Buffer)));
  if (!b) return nullptr;
  b->data = static_cast<uint8_t*>(calloc(1, length));
  if (!b->data) {
    // Without its data block the header is useless, so it is freed here and the caller gets just
    // null.
    free(b);
    return nullptr;
  }
  b->length = length;
  return b;
}

template <class Buffer>
int BufferLock(Buffer* b, uint32_t offset, uint32_t size, void** out) {
  // One lock at a time. An offset equal to the length passes, but only with size 0.
  if (!b || !out || b->locked || offset > b->length) return 0;
  if (size && static_cast<uint64_t>(offset) + size > b->length) return 0;
  b->locked = 1;
  *out = b->data + offset;
  return 1;
}

template <class Buffer>
int BufferUnlock(Buffer* b) {
  if (!b || !b->locked) return 0;
  b->locked = 0;
  return 1;
}

}  // namespace

int Device3DCreateVertexBuffer(Device3D* d, uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                               VertexBuffer3D** out) {
  if (out) *out = nullptr;
  // The output was nulled first, so a refused creation leaves null and not an old pointer.
  if (!d || !out || !length) return 0;
  VertexBuffer3D* b = BufferAllocate<VertexBuffer3D>(length);
  if (!b) return 0;
  b->usage = usage, b->fvf = fvf, b->pool = pool;
  *out = b;
  return 1;
}

void VertexBuffer3DRelease(VertexBuffer3D* b) {
  if (!b) return;
  // The binding holds no reference, so it is cleared here; otherwise the next draw would read
  // freed memory.
  if (gDevice3D && gDevice3D->stream == b) gDevice3D->stream = nullptr;
  free(b->data);
  free(b);
}

int VertexBuffer3DLock(VertexBuffer3D* b, uint32_t offset, uint32_t size, void** out, uint32_t flags) {
  return BufferLock(b, offset, size, out);
}

int VertexBuffer3DUnlock(VertexBuffer3D* b) { return BufferUnlock(b); }

int Device3DCreateIndexBuffer(Device3D* d, uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                              IndexBuffer3D** out) {
  if (out) *out = nullptr;
  // Draws treat anything but the 32-bit format as 16-bit indices, so other formats are kept out at
  // creation.
  if (!d || !out || !length || (format != FORMAT_INDEX16 && format != FORMAT_INDEX32)) return 0;
  IndexBuffer3D* b = BufferAllocate<IndexBuffer3D>(length);
  if (!b) return 0;
  b->usage = usage, b->format = format, b->pool = pool;
  *out = b;
  return 1;
}

void IndexBuffer3DRelease(IndexBuffer3D* b) {
  if (!b) return;
  if (gDevice3D && gDevice3D->indices == b) gDevice3D->indices = nullptr;
  free(b->data);
  free(b);
}

int IndexBuffer3DLock(IndexBuffer3D* b, uint32_t offset, uint32_t size, void** out, uint32_t flags) {
  return BufferLock(b, offset, size, out);
}

int IndexBuffer3DUnlock(IndexBuffer3D* b) { return BufferUnlock(b); }
