/*
 * Builds and draws the water body of a map, and draws the sky box. WaterCreate makes a mesh at
 * rest level 0 from WaterVertices and splits it into three subsets; WaterDraw stretches that mesh
 * to the current level and shifts the texture per subset, so neither level nor scroll needs a
 * rebuild. The water's number stands for the loaded picture and, when 0, switches drawing off.
 */
#include "battle/water_surface.h"
#include "battle/saved_draw_states.h"

#include <cstdio>
#include <cstring>

#include "base/error_message.h"
#include "battle/map_data.h"
#include "base/main_window.h"
#include "battle/map_mesh.h"
#include "battle/model_holders.h"
#include "battle/sim_file.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/mesh_buffers.h"
#include "graphics/d3d/model_helpers.h"
#include "platform/d3dx.h"

WaterSurface gWater;

WaterSurface::~WaterSurface() { WaterRelease(this); }

namespace {

constexpr int kWaterVertices = 20, kWaterQuads = 5;
constexpr uint32_t kWaterZBias = 15;

int WaterFail(const char* file) {
  return ErrorMessage("■WATER::Create", "水面の初期化に失敗しました。テクスチャーが無いかもしれません！\n%s", file);
}

}  // namespace

// Faces share no vertices because their normals differ. The texture repeats every two map units
// along an edge, so a width of 20 gives u from 0 to 10. The order of the quads, x walls, z walls,
// surface, must match the subset ends in WaterCreate.
void WaterVertices(float w, float h, float out[20][8]) {
  const float hw = w * 0.5f, hh = h * 0.5f;
  // Per quad: four (x, y, z, u, v) and the quad's normal.
  const float quads[kWaterQuads][4][5] = {
      {{0, 0, h, 0, 0}, {0, 0, 0, hw, 0}, {0, -1, 0, hw, 1}, {0, -1, h, 0, 1}},
      {{w, 0, 0, hw, 1}, {w, 0, h, 0, 1}, {w, -1, h, 0, 0}, {w, -1, 0, hw, 0}},
      {{0, 0, 0, 0, 1}, {w, 0, 0, hw, 1}, {w, -1, 0, hw, 0}, {0, -1, 0, 0, 0}},
      {{w, 0, h, hw, 0}, {0, 0, h, 0, 0}, {0, -1, h, 0, 1}, {w, -1, h, hw, 1}},
      {{0, 0, 0, 0, 0}, {0, 0, h, 0, hh}, {w, 0, h, hw, hh}, {w, 0, 0, hw, 0}},
  };
  const float normals[kWaterQuads][3] = {{-1, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, 1}, {0, 1, 0}};
  for (int q = 0; q < kWaterQuads; ++q)
    for (int k = 0; k < 4; ++k) {
      float* v = out[q * 4 + k];
      const float* p = quads[q][k];
      v[0] = p[0], v[1] = p[1], v[2] = p[2];
      v[3] = normals[q][0], v[4] = normals[q][1], v[5] = normals[q][2];
      v[6] = p[3], v[7] = p[4];
    }
}

void WaterRelease(WaterSurface* water) {
  MapMeshRelease(&water->mesh);
  TextureObjectRelease(&water->texture);
  water->number = 0;  // without its picture, so that the next water loads one
}

int WaterCreate(WaterSurface* water, int32_t width, int32_t height, int32_t number) {
  // The mesh depends on the map size and is always remade; the texture is kept while the number
  // stays the same.
  MapMeshRelease(&water->mesh);
  if (number == 0) {
    water->number = 0;
    return 1;
  }
  char file[64];
  std::snprintf(file, sizeof file, "WATER\\WATER_%02d.tga", number);
  if (number != water->number) {
    if (!SimTextureLoad(&water->texture, file, 0)) return WaterFail(file);
    MaterialSet(&water->material, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
  }
  float vertices[kWaterVertices][8];
  WaterVertices((float)width, (float)height, vertices);
  uint16_t indices[kWaterQuads][4];
  const uint16_t* quads[kWaterQuads];
  for (int q = 0; q < kWaterQuads; ++q) {
    for (int k = 0; k < 4; ++k) indices[q][k] = (uint16_t)(q * 4 + k);
    quads[q] = indices[q];
  }
  if (!MapMeshCreate(kFloorFvf, vertices, kWaterVertices, quads, kWaterQuads, &water->mesh)) return WaterFail(file);
  // Ends count triangles, two per quad: 0..3 are the x walls, 4..7 the z walls, 8..9 the surface.
  const int32_t ends[3] = {4, 8, 10};
  MeshSetAttributes(water->mesh->mesh, ends, 3);
  // Set only once the mesh exists, so a new number is not recorded for a failed creation.
  water->number = number;
  return 1;
}

int WaterDraw(WaterSurface* water, float level, float speedU, float speedV) {
  if (level <= -1.0f || water->number == 0 || !water->mesh) return 1;
  water->scrollU += speedU;
  water->scrollV += speedV;
  Device3D* d = gD3DDevice;
  Matrix4 scale, move, world;
  // Scaling comes before the move, which keeps the walls' foot at -1 for any level. At level 0.5
  // the factor is 1.5: the top goes from 0 to 0.5, the foot from -1 to -1.5 and then back to -1.
  MatrixScaling(&scale, 1.0f, level + 1.0f, 1.0f);
  MatrixTranslation(&move, 0.0f, level, 0.0f);
  MatrixMultiply(&world, &scale, &move);
  uint32_t cull = CULL_CCW;
  // The stencil test passes where the reference 1 is greater than the stored value, so water
  // appears only on pixels still holding 0. COUNT2 sends both texture coordinates through the
  // texture matrix.
  if (!Device3DSetTransform(d, TS_WORLD, &world) || !Device3DGetRenderState(d, RS_CULLMODE, &cull) ||
      !Device3DSetRenderState(d, RS_CULLMODE, CULL_NONE) || !Device3DSetRenderState(d, RS_STENCILENABLE, 1) ||
      !Device3DSetRenderState(d, RS_STENCILFUNC, CMP_GREATER) ||
      !Device3DSetRenderState(d, RS_STENCILPASS, STENCILOP_KEEP) || !Device3DSetRenderState(d, RS_STENCILREF, 1) ||
      !Device3DSetTextureStageState(d, 0, TSS_TEXTURETRANSFORMFLAGS, TTFF_COUNT2) ||
      !Device3DSetRenderState(d, RS_ZBIAS, kWaterZBias) || !Device3DSetTexture(d, 0, water->texture.texture) ||
      !Device3DSetMaterial(d, &water->material))
    return 0;
  Matrix4 shift;
  MatrixIdentity(&shift);
  // Two-component texture coordinates are extended with a 1 in third place, so the shift belongs
  // in the third row and not the fourth.
  shift._31 = -water->scrollU;
  shift._32 = -water->scrollV;
  if (!Device3DSetTransform(d, TS_TEXTURE0, &shift) || !Mesh3DDrawSubset(water->mesh->mesh, 0)) return 0;
  // The z walls and the surface scroll with the two offsets swapped.
  shift._31 = water->scrollV;
  shift._32 = water->scrollU;
  if (!Device3DSetTransform(d, TS_TEXTURE0, &shift) || !Mesh3DDrawSubset(water->mesh->mesh, 1) ||
      !Mesh3DDrawSubset(water->mesh->mesh, 2))
    return 0;
  // Only the cull mode returns to its earlier value; the other states go to fixed ones, with
  // stencil off and z bias 0. The world and texture matrices, texture and material stay as set
  // here.
  return Device3DSetRenderState(d, RS_ZBIAS, 0) &&
         Device3DSetTextureStageState(d, 0, TSS_TEXTURETRANSFORMFLAGS, TTFF_DISABLE) &&
         Device3DSetRenderState(d, RS_STENCILENABLE, 0) && Device3DSetRenderState(d, RS_CULLMODE, cull);
}

uint32_t gSkyBoxTick = 0;

int LoadSkyBox() { return LoadSkyBoxModel(SimDataPath("MODEL\\SKYBOX\\SKYBOX")); }

int DrawSkyBox() {
  if (gSimSkyNumber == 0) return 1;
  Device3D* d = gD3DDevice;
  Matrix4 wide, world;
  SavedDrawStates saved;
  saved.projection = true;
  uint32_t address0, address1;
  if (!SaveDrawStates(d, &saved) || !Device3DGetTextureStageState(d, 0, TSS_ADDRESSU, &address0) ||
      !Device3DGetTextureStageState(d, 1, TSS_ADDRESSU, &address1))
    return 0;
  // The casts keep the fraction: 800 by 600 gives 1.333, where integer division would give 1.
  MatrixPerspectiveFovLH(&wide, 3.14159265f / 4.0f, (float)gScreenWidth / (float)gScreenHeight, 0.1f, 100.0f);
  MatrixIdentity(&world);
  // The chain stops at the first failure, so the tick advances only when the entry's draw is
  // reached.
  const int drawn = Device3DSetTransform(d, TS_PROJECTION, &wide) &&
                    Device3DSetTextureStageState(d, 0, TSS_ADDRESSU, TADDRESS_MIRROR) &&
                    Device3DSetTextureStageState(d, 1, TSS_ADDRESSU, TADDRESS_MIRROR) &&
                    DrawSkyBoxEntry((int32_t)gSimSkyNumber, gSkyBoxTick++, &world);
  // Restoring is tried even after a failed draw, so that the wide projection and mirrored
  // addressing do not carry over to later drawing.
  const int restored = RestoreDrawStates(d, &saved) && Device3DSetTextureStageState(d, 0, TSS_ADDRESSU, address0) &&
                       Device3DSetTextureStageState(d, 1, TSS_ADDRESSU, address1);
  return drawn && restored;
}
