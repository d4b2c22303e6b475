/*
 * Loads the wheel's model with a card for each candidate, draws it at the angle held in
 * HotelWheel, and finds the card under the mouse. Drawing and picking share Turn and the frame
 * number, so they agree on where the cards are. gWheelEntry is set once loading has succeeded;
 * while it is null, both do nothing.
 */
#include "strategy/hotel_wheel_mesh.h"

#include <cmath>
#include <cstdio>

#include "base/game_folders.h"
#include "graphics/d3d/draw_callbacks.h"
#include "graphics/d3d/layer_mesh_draw.h"
#include "graphics/d3d/ls_context.h"
#include "graphics/d3d/texture_list.h"
#include "graphics/d3d/x_model_draw.h"
#include "platform/d3dx.h"
#include "strategy/subframe_frame.h"

namespace {

LayerMeshModel gWheelModel = {};
LayerMeshHolders gWheelHolders = {0, nullptr};
LayerMeshEntry* gWheelEntry = nullptr;
int32_t gWheelCards = 0;

constexpr uint32_t kViewX = 0, kViewY = 5, kViewW = 500, kViewH = 380;
// The mouse on the wheel's viewport, as the picking sees the whole screen.
constexpr float kPickScale = 1.6f, kPickShiftY = 8.0f;
constexpr float kDegrees = 3.14159265f / 180.0f;

Matrix4 Turn(const HotelWheel* wheel) {
  Matrix4 m;
  MatrixRotationY(&m, (float)(wheel->current * kDegrees));
  return m;
}

}  // namespace

int LoadHotelWheel(const int32_t* candidates, int32_t count) {
  // Drops the previous wheel first, so an empty list succeeds with nothing loaded.
  ReleaseHotelWheel();
  if (count <= 0) return 1;
  char base[kGamePathSize + 64], folder[kGamePathSize + 64];
  std::snprintf(folder, sizeof folder, "%s\\SubFrame\\Frame", gDataRootPath);
  std::snprintf(base, sizeof base, "%s\\Select", folder);
  LoadLayerMeshData(&gWheelModel, &gWheelHolders, base);
  LayerMeshEntry* entry = LayerMeshEntryAt(&gWheelModel, 0, count - 1);
  // Layer 0 isn't a card, so three candidates need an entry with four layers.
  if (!entry || entry->layerCount < count + 1) return 0;
  for (int32_t i = 0; i < count; ++i) {
    // The names must be in place before AddLayerMeshAll, which loads the entry's meshes and
    // textures.
    LayerMeshLayer& card = entry->layers[i + 1];
    std::snprintf(card.meshName, sizeof card.meshName, "sel%02d", candidates[i]);
    std::snprintf(card.textureName, sizeof card.textureName, "sel%02d.tga", candidates[i]);
  }
  AddLayerMeshAll(0, count - 1, &gWheelModel, &gWheelHolders, &gTextureList, folder);
  gWheelEntry = entry;
  gWheelCards = count;
  return 1;
}

void DrawHotelWheel(const HotelWheel* wheel, int32_t frame) {
  Device3D* d = gLsContext.device;
  if (!gWheelEntry || !d || !gLsContext.view) return;
  // The wheel has its own viewport and view; both are put back after the draw because the rest of
  // the screen relies on them.
  SetLsViewport(kViewX, kViewY, kViewW, kViewH);
  Device3DSetTransform(d, TS_VIEW, gLsContext.view);
  Device3DSetTextureStageState(d, 0, TSS_MAGFILTER, TEXF_LINEAR);
  Device3DSetTextureStageState(d, 0, TSS_MINFILTER, TEXF_LINEAR);
  DrawLayerMeshEntryNoAmf(1, nullptr, frame, gWheelEntry, &gWheelModel, &gWheelHolders, 0, 1.0f, Turn(wheel), 1.0);
  Device3DSetTransform(d, TS_VIEW, &gSubFrameView);
  SetLsViewport(0, 0, kSubFrameScreenW, kSubFrameScreenH);
}

int32_t PickHotelWheel(const HotelWheel* wheel, int32_t frame, int32_t x, int32_t y) {
  if (!gWheelEntry || !gLsContext.view) return -1;
  // The cards are turned at draw time; the ray is cast into the unturned wheel instead.
  const Matrix4 turn = Turn(wheel);
  Matrix4 view;
  // The turn comes first in the product, so the ray meets the cards where the player sees them.
  MatrixMultiply(&view, &turn, gLsContext.view);
  // Point (100, 50) becomes (160, 88).
  GetPickRay(&view, (float)x * kPickScale, (float)y * kPickScale + kPickShiftY);
  const int layer = PickLayerMesh(gWheelEntry, &gWheelHolders, frame);
  // Layer 1 is candidate 0. A hit on layer 0 counts as a miss.
  return layer >= 1 && layer <= gWheelCards ? layer - 1 : -1;
}

void ReleaseHotelWheel() {
  FreeLayerMeshList(&gWheelHolders);
  ClearLayerMeshModel(&gWheelModel);
  gWheelEntry = nullptr;
  gWheelCards = 0;
}
