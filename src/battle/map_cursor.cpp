/*
 * Keeps and draws the cell cursors, each with a flat quad and a quad refitted to one cell's
 * corners. CursorCreate comes first, as it loads the sheet and makes both buffers; CursorSetCell
 * then clamps a cell, shows the cursor and has CursorFitCell rewrite the fitted quad, which
 * CursorDrawAt draws. Frames are chosen through the texture matrix, so animating does not touch
 * the vertex buffers.
 */
#include "battle/map_cursor.h"

#include <initializer_list>

#include "battle/map_mesh.h"
#include "battle/sim_file.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/model_helpers.h"
#include "platform/d3dx.h"

MapCursor gMapCursor;
MapCursor gSelectCursor;

namespace {

constexpr uint32_t kQuadBytes = 4 * sizeof(FloorVertex);

// Corner offsets from the cell's centre and the first frame's coordinates, corners 0..3.
constexpr float kCornerX[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
constexpr float kCornerZ[4] = {-0.5f, 0.5f, 0.5f, -0.5f};
constexpr float kCornerU[4] = {0.0f, 0.0f, 0.125f, 0.125f};
constexpr float kCornerV[4] = {0.125f, 0.0f, 0.0f, 0.125f};

// Writes the quad with the corners in the given order and these heights.
int FillQuad(VertexBuffer3D* buffer, const int order[4], const float heights[4]) {
  void* bits = nullptr;
  if (!VertexBuffer3DLock(buffer, 0, kQuadBytes, &bits, 0)) return 0;
  FloorVertex* v = static_cast<FloorVertex*>(bits);
  for (int i = 0; i < 4; i++) {
    const int c = order[i];
    // Heights are looked up by corner number, not by place in the order. x and z lie around the
    // cell's centre, which is why CursorDraw adds 0.5 to both.
    v[i] = {kCornerX[c], heights[c], kCornerZ[c], 0, 1, 0, kCornerU[c], kCornerV[c]};
  }
  VertexBuffer3DUnlock(buffer);
  return 1;
}

constexpr int kCornerOrder[4] = {0, 1, 2, 3};
// A fan splits its quad from the first vertex to the third, so starting at corner 1 moves the
// split from 0-2 to 1-3.
constexpr int kAlong13Order[4] = {1, 2, 3, 0};

}  // namespace

MapCursor::~MapCursor() { CursorRelease(this); }

void CursorRelease(MapCursor* cursor) {
  VertexBuffer3DRelease(cursor->flatQuad);
  VertexBuffer3DRelease(cursor->fittedQuad);
  // Nulled so that the destructor, running after an explicit release, does not release the same
  // buffers twice.
  cursor->flatQuad = cursor->fittedQuad = nullptr;
  TextureObjectRelease(&cursor->texture);
}

int CursorCreate(MapCursor* cursor, const char* textureName, uint32_t kind) {
  cursor->kind = kind;
  if (!SimTextureLoad(&cursor->texture, textureName, 0xFFFFFFFFu)) return 0;
  MaterialSet(&cursor->material, 0.75f, 1.0f, 1.0f, 1.0f, 1.0f);
  static constexpr float kFlat[4] = {0, 0, 0, 0};
  for (VertexBuffer3D** buffer : {&cursor->flatQuad, &cursor->fittedQuad}) {
    // Dropping the old buffer lets a cursor be created again without leaking it.
    VertexBuffer3DRelease(*buffer);
    *buffer = nullptr;
    if (!Device3DCreateVertexBuffer(gD3DDevice, kQuadBytes, 0, kFloorFvf, POOL_MANAGED, buffer)) return 0;
    if (!FillQuad(*buffer, kCornerOrder, kFlat)) return 0;
  }
  return 1;
}

int CursorFitCell(MapCursor* cursor, CellPoint cell, const MapObject* map) {
  const MapCell* row = map->cells.Row(cell.z);
  // The unsigned comparison turns away negative columns as well. A cursor without its buffer fails
  // here too.
  if (!row || static_cast<uint32_t>(cell.x) >= static_cast<uint32_t>(map->cells.width) || !cursor->fittedQuad)
    return 0;
  const MapCell& c = row[cell.x];
  if (!FillQuad(cursor->fittedQuad, c.diagonal ? kAlong13Order : kCornerOrder, c.heights)) return 0;
  for (int i = 0; i < 4; i++) cursor->cornerHeights[i] = c.heights[i];
  cursor->meanHeight = Float4Average(c.heights);
  return 1;
}

int CursorSetCell(MapCursor* cursor, CellPoint cell, const MapObject* map) {
  cursor->visible = 1;
  // The comparison is unsigned, so on a map 20 cells wide both x = 25 and x = -1 become 19.
  const uint32_t lastX = map->cells.width - 1u, lastZ = map->cells.height - 1u;
  cursor->cellX = static_cast<int32_t>(static_cast<uint32_t>(cell.x) > lastX ? lastX : static_cast<uint32_t>(cell.x));
  cursor->cellZ = static_cast<int32_t>(static_cast<uint32_t>(cell.z) > lastZ ? lastZ : static_cast<uint32_t>(cell.z));
  return CursorFitCell(cursor, {cursor->cellX, cursor->cellZ}, map);
}

// Frame 10 is column 2, row 1, giving the offset (0.25, 0.125).
void CursorFrameOffset(int32_t frame, float* u, float* v) {
  *u = (frame & 7) * 0.125f;
  *v = (frame >> 3) * 0.125f;
}

int CursorDraw(MapCursor* cursor, int32_t x, int32_t z, float y, int32_t frame, int fitted, int force) {
  // A hidden cursor counts as drawn; force overrides this.
  if (!cursor->visible && !force) return 1;
  Device3D* d = gD3DDevice;
  Matrix4 world, sheet;
  // y comes on top of the vertex heights. The fitted quad already holds the cell's real heights,
  // so CursorDrawAt passes 0.
  MatrixTranslation(&world, x + 0.5f, y, z + 0.5f);
  MatrixIdentity(&sheet);
  // For two-component coordinates Direct3D takes the third matrix row as the translation, hence
  // _31 and _32 rather than _41 and _42.
  CursorFrameOffset(frame, &sheet._31, &sheet._32);
  // Bias 9 puts the cursor over the ground marks. Bias and texture transform are reset at the end,
  // or later draws would have their coordinates shifted.
  return Device3DSetTransform(d, TS_WORLD, &world) && Device3DSetTransform(d, TS_TEXTURE0, &sheet) &&
         Device3DSetTextureStageState(d, 0, TSS_TEXTURETRANSFORMFLAGS, TTFF_COUNT2) &&
         Device3DSetRenderState(d, RS_ZBIAS, 9) && Device3DSetTexture(d, 0, cursor->texture.texture) &&
         Device3DSetMaterial(d, &cursor->material) &&
         Device3DSetStreamSource(d, 0, fitted ? cursor->fittedQuad : cursor->flatQuad, sizeof(FloorVertex)) &&
         Device3DSetFVF(d, kFloorFvf) && Device3DDrawPrimitive(d, PT_TRIANGLEFAN, 0, 2) &&
         Device3DSetRenderState(d, RS_ZBIAS, 0) &&
         Device3DSetTextureStageState(d, 0, TSS_TEXTURETRANSFORMFLAGS, TTFF_DISABLE);
}

int CursorDrawAt(MapCursor* cursor, int32_t frame) {
  return CursorDraw(cursor, cursor->cellX, cursor->cellZ, 0.0f, frame == -1 ? (int32_t)cursor->kind : frame, 1, 0);
}
