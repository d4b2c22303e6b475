/*
 * Draws the map's ground in one pass and turns cells into decal meshes laid over it. Both kinds of
 * mark go through MarkCreate and DrawMarks and differ in picture, alpha, depth bias and the
 * function that picks a cell's tile. The hindrance tiles come from the computed fields blocked and
 * stepMask, so MapDeriveCells has to run before those marks are built. The passes share planes and
 * are kept apart by depth bias: overlay layers 1, prop shadows 2, hindrance marks 5, event marks
 * 7.
 */
#include "battle/ground_marks.h"

#include <vector>

#include "base/system_config.h"
#include "battle/map_mesh.h"
#include "battle/sim_file.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/model_helpers.h"
#include "platform/d3dx.h"

GroundMarks gHindranceMarks, gEventMarks;

GroundMarks::~GroundMarks() { GroundMarksRelease(this); }

namespace {

constexpr float kMarkTile = 1.0f / 16.0f;
// The marks use the cells' own corner heights and so lie in the floor's plane; without a bias the
// two would flicker through each other. The higher value wins where one cell carries both marks.
constexpr uint32_t kHindranceZBias = 5, kEventZBias = 7;

// Which tile of the 16 x 16 mark atlas a cell shows, -1 for none.
using MarkTile = int32_t (*)(const MapCell& cell);

int32_t HindranceTile(const MapCell& c) {
  // Tested first because blocked cells can carry step bits too. Tile 0 is free for this use, since
  // a cell with an empty mask shows no mark.
  if (c.blocked) return 0;                  // a cell one cannot stand on
  // The mask itself is the tile number: no step towards +z (bit 0) and +x (bit 2) gives 5, the
  // sixth tile of the top row.
  return c.stepMask ? c.stepMask : -1;      // the directions one cannot step to
}
int32_t EventTile(const MapCell& c) { return c.eventNumber ? c.eventNumber : -1; }

// Rebuilds the mesh for a new map but loads the picture just once. Cells without a tile add no
// vertices, so the mesh covers marked cells alone.
int MarkCreate(GroundMarks* marks, const MapObject* map, const char* file, float alpha, MarkTile tileOf) {
  MapMeshRelease(&marks->mesh);
  MaterialSet(&marks->material, alpha, 1.0f, 1.0f, 1.0f, 1.0f);
  MatrixIdentity(&marks->world);
  if (!marks->texture.texture && !SimTextureLoad(&marks->texture, file, 0xFFFFFFFFu)) return 0;
  std::vector<FloorVertex> vertices;
  std::vector<uint16_t> indices;
  for (int32_t z = 0; z < map->cells.height; ++z)
    for (int32_t x = 0; x < map->cells.width; ++x) {
      const MapCell& c = map->cells.rows[z][x];
      const int32_t tile = tileOf(c);
      // Indices are 16 bits wide, so the mesh stops at 65532 vertices, which is 16383 marked
      // cells; cells after that get no quad.
      if (tile < 0 || vertices.size() + 4 > 65534) continue;
      // The low four bits are the column and the next four the row: tile 18 is column 2, row 1, so
      // u0 = 0.125 and v0 = 0.0625.
      const float u0 = (tile & 15) * kMarkTile, v0 = ((tile >> 4) & 15) * kMarkTile;
      const float u1 = u0 + kMarkTile, v1 = v0 + kMarkTile;
      const uint16_t base = (uint16_t)vertices.size();
      const float* h = c.heights;
      vertices.push_back({(float)x, h[0], (float)z, 0, 1, 0, u0, v1});
      vertices.push_back({(float)x, h[1], (float)z + 1, 0, 1, 0, u0, v0});
      vertices.push_back({(float)x + 1, h[2], (float)z + 1, 0, 1, 0, u1, v0});
      vertices.push_back({(float)x + 1, h[3], (float)z, 0, 1, 0, u1, v1});
      // The first and third corners of the quad are the ends of the cell's own split, 0-2 or 1-3,
      // so that the mark can follow an uneven top. With base 8 and diagonal set the indices are 9,
      // 10, 11, 8.
      const uint16_t order[2][4] = {{0, 1, 2, 3}, {1, 2, 3, 0}};
      for (uint16_t k : order[c.diagonal ? 1 : 0]) indices.push_back((uint16_t)(base + k));
    }
  // A map without marked cells is no failure; DrawMarks likewise accepts a null mesh.
  if (vertices.empty()) return 1;
  std::vector<const uint16_t*> quads;
  // The pointers are taken once indices is complete, because a push_back that reallocates would
  // leave earlier ones dangling.
  for (size_t q = 0; q < indices.size(); q += 4) quads.push_back(&indices[q]);
  return MapMeshCreate(kFloorFvf, vertices.data(), (int32_t)vertices.size(), quads.data(), (int32_t)quads.size(),
                       &marks->mesh);
}

int DrawMarks(GroundMarks* marks, uint32_t zBias) {
  if (!marks->mesh) return 1;
  Device3D* d = gD3DDevice;
  return Device3DSetTransform(d, TS_WORLD, &marks->world) && Device3DSetRenderState(d, RS_ZBIAS, zBias) &&
         Device3DSetTexture(d, 0, marks->texture.texture) && Device3DSetMaterial(d, &marks->material) &&
         Mesh3DDrawSubset(marks->mesh->mesh, 0) && Device3DSetRenderState(d, RS_ZBIAS, 0);
}

int DrawSubset(MapMesh* mesh, uint32_t subset, Texture3D* texture, const Material3D* material) {
  Device3D* d = gD3DDevice;
  return Device3DSetTexture(d, 0, texture) && Device3DSetMaterial(d, material) && Mesh3DDrawSubset(mesh->mesh, subset);
}

}  // namespace

// The destructors of the two globals end here as well, at program exit.
void GroundMarksRelease(GroundMarks* marks) {
  MapMeshRelease(&marks->mesh);
  TextureObjectRelease(&marks->texture);
}

int HindranceMarkCreate(const MapObject* map) {
  return MarkCreate(&gHindranceMarks, map, "SYSTEM\\HINDRANCE_MARK.bmp", 0.3f, HindranceTile);
}
int EventMarkCreate(const MapObject* map) {
  return MarkCreate(&gEventMarks, map, "SYSTEM\\EVENT_MARK.bmp", 1.0f, EventTile);
}
int DrawHindranceMarks() { return DrawMarks(&gHindranceMarks, kHindranceZBias); }
int DrawEventMarks() { return DrawMarks(&gEventMarks, kEventZBias); }

// Runs from the bottom up: floor, overlay layers, prop shadows. A mesh that is null is skipped,
// while the first device call that fails ends the pass with 0.
int DrawGround() {
  Device3D* d = gD3DDevice;
  MapObject& map = gMapObject;
  if (!Device3DSetTransform(d, TS_WORLD, &map.world)) return 0;
  if (MapMesh* floor = map.meshes[0]) {
    // Stencil writing is on for subset 2 alone: its pixels that pass the depth test get the value
    // 1. It goes off again before the layers, which would otherwise mark their pixels too.
    if (!DrawSubset(floor, 0, map.textures[0].texture, &map.materials[0]) ||
        !DrawSubset(floor, 1, map.textures[1].texture, &map.materials[1]) ||
        !Device3DSetRenderState(d, RS_STENCILENABLE, 1) || !Device3DSetRenderState(d, RS_STENCILFUNC, CMP_ALWAYS) ||
        !Device3DSetRenderState(d, RS_STENCILPASS, STENCILOP_REPLACE) ||
        !Device3DSetRenderState(d, RS_STENCILREF, 1) || !DrawSubset(floor, 2, nullptr, &map.materials[2]) ||
        !Device3DSetRenderState(d, RS_STENCILENABLE, 0))
      return 0;
  }
  MapMesh* layers[2] = {map.meshes[1], map.meshes[2]};
  if (layers[0] || layers[1]) {
    // Stage 0 holds textures[2] for both layers, and stage 1 multiplies it by the terrain picture,
    // read through the second set of texture coordinates.
    if (!Device3DSetRenderState(d, RS_ZBIAS, 1) || !Device3DSetTextureStageState(d, 1, TSS_MAGFILTER, TEXF_LINEAR) ||
        !Device3DSetTextureStageState(d, 1, TSS_MINFILTER, TEXF_LINEAR) ||
        !Device3DSetTextureStageState(d, 1, TSS_COLOROP, TOP_MODULATE) ||
        !Device3DSetTextureStageState(d, 1, TSS_COLORARG1, TA_TEXTURE) ||
        !Device3DSetTextureStageState(d, 1, TSS_COLORARG2, TA_CURRENT) ||
        !Device3DSetTextureStageState(d, 1, TSS_TEXCOORDINDEX, 1) ||
        !Device3DSetTexture(d, 0, map.textures[2].texture))
      return 0;
    for (uint32_t subset = 0; subset < 2; ++subset) {
      if (!Device3DSetMaterial(d, &map.materials[subset]) || !Device3DSetTexture(d, 1, map.textures[subset].texture))
        return 0;
      for (int layer = 0; layer < 2; ++layer) {
        if (!layers[layer]) continue;
        // The first layer enters the blend at full strength, the second weighted by its alpha. The
        // destination factor is left as the caller set it.
        if (!Device3DSetRenderState(d, RS_SRCBLEND, layer == 0 ? BLEND_ONE : BLEND_SRCALPHA) ||
            !Mesh3DDrawSubset(layers[layer]->mesh, subset))
          return 0;
      }
    }
    // With stage 1 left on, later draws with a single texture would still be multiplied by the
    // terrain picture.
    if (!Device3DSetTextureStageState(d, 1, TSS_COLOROP, TOP_DISABLE) || !Device3DSetTexture(d, 1, nullptr))
      return 0;
  }
  if (map.meshes[3] && map.textures[3].texture && gSystemConfig.optionC) {
    if (!Device3DSetRenderState(d, RS_ZBIAS, 2) || !DrawSubset(map.meshes[3], 0, map.textures[3].texture, &map.materials[4]))
      return 0;
  }
  // The source blend needs restoring because a map with just the first layer leaves it at
  // BLEND_ONE.
  return Device3DSetRenderState(d, RS_ZBIAS, 0) && Device3DSetRenderState(d, RS_SRCBLEND, BLEND_SRCALPHA);
}
