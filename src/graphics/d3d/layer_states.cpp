// The render states a layer mesh's layers set: each only when it changes, and their reset at the
// end of every entry draw.
#include "graphics/d3d/layer_mesh_draw.h"
#include "graphics/d3d/ls_context.h"

namespace {

// What the layer states last set here (the reset values at start).
struct LayerStateMemory {
  uint32_t colourOp, shadeMode, cullMode, zEnable, zWrite, lighting, filter;
};
// The same values that ResetLayerStates sets; the two lists have to change together.
LayerStateMemory gLast = {TOP_MODULATE, SHADE_GOURAUD, CULL_CW, 1, 1, 1, TEXF_LINEAR};

// Values of a layer's colourOp that choose a frame buffer blend; they are not passed on as texture
// operations.
enum LayerBlend : int32_t { kBlendAlpha = 12, kBlendAdd = 13, kBlendSubtract = 14 };

// Compares with the device and not with gLast, so changes made by other code are noticed. If the
// state cannot be read, it is set anyway.
void SetIfChanged(Device3D* d, RenderState3D state, uint32_t value) {
  uint32_t current;
  if (!Device3DGetRenderState(d, state, &current) || current != value) Device3DSetRenderState(d, state, value);
}

// Sets the blend factors and the texture operation together, so that no factor of an earlier blend
// mode stays behind.
void Blend(Device3D* d, uint32_t src, uint32_t dst, uint32_t op) {
  Device3DSetRenderState(d, RS_SRCBLEND, src);
  Device3DSetRenderState(d, RS_DESTBLEND, dst);
  Device3DSetTextureStageState(d, 0, TSS_COLOROP, op);
}

}  // namespace

// Takes over one layer's settings before it is drawn. Shade mode and filter are compared with
// gLast, so code elsewhere that changes them on the device goes unnoticed here until the next
// reset.
void ApplyLayerStates(LayerMeshLayer* layer) {
  Device3D* d = gLsContext.device;
  uint32_t op = 0;
  Device3DGetTextureStageState(d, 0, TSS_COLOROP, &op);
  const int32_t colourOp = layer->colourOp;
  if ((uint32_t)colourOp != op) {
    if (colourOp < kBlendAlpha) Blend(d, BLEND_SRCALPHA, BLEND_INVSRCALPHA, (uint32_t)colourOp);
    else if (colourOp == kBlendAlpha) Blend(d, BLEND_SRCALPHA, BLEND_INVSRCALPHA, TOP_MODULATE);
    else if (colourOp == kBlendAdd) Blend(d, BLEND_SRCALPHA, BLEND_ONE, TOP_MODULATE);
    else if (colourOp == kBlendSubtract) Blend(d, BLEND_ZERO, BLEND_INVSRCCOLOR, TOP_MODULATE);
    gLast.colourOp = (uint32_t)colourOp;
  }
  const uint32_t shade = (uint32_t)layer->shadeMode;
  // A shade mode outside 1 to 4 leaves the previous one in force.
  if (shade != gLast.shadeMode && shade >= 1 && shade <= 4) {
    // 3 takes the camera-space normals as texture coordinates (an environment look).
    Device3DSetRenderState(d, RS_SHADEMODE, shade <= 2 ? shade : SHADE_GOURAUD);
    // Modes 3 and 4 both shade as Gouraud and differ only here, which is why gLast keeps the
    // layer's mode and not the device's value.
    Device3DSetTextureStageState(d, 0, TSS_TEXCOORDINDEX, shade == 3 ? (uint32_t)TCI_CAMERASPACENORMAL : 0u);
    gLast.shadeMode = shade;
  }
  SetIfChanged(d, RS_CULLMODE, (uint32_t)layer->cullMode);
  SetIfChanged(d, RS_ZENABLE, layer->zEnable);
  SetIfChanged(d, RS_ZWRITEENABLE, layer->zWrite);
  SetIfChanged(d, RS_LIGHTING, (uint32_t)layer->lighting);
  if ((uint32_t)layer->filter != gLast.filter) {
    Device3DSetTextureStageState(d, 0, TSS_MAGFILTER, (uint32_t)layer->filter);
    Device3DSetTextureStageState(d, 0, TSS_MINFILTER, (uint32_t)layer->filter);
    gLast.filter = (uint32_t)layer->filter;
  }
}

// Writes each state without comparing, so the device ends in a known condition whatever the layers
// or other code did.
void ResetLayerStates() {
  Device3D* d = gLsContext.device;
  Blend(d, BLEND_SRCALPHA, BLEND_INVSRCALPHA, TOP_MODULATE);
  Device3DSetRenderState(d, RS_SHADEMODE, SHADE_GOURAUD);
  Device3DSetTextureStageState(d, 0, TSS_TEXCOORDINDEX, 0);
  Device3DSetRenderState(d, RS_CULLMODE, CULL_CW);
  Device3DSetRenderState(d, RS_ZENABLE, ZB_TRUE);
  Device3DSetRenderState(d, RS_ZWRITEENABLE, 1);
  Device3DSetRenderState(d, RS_LIGHTING, 1);
  Device3DSetTextureStageState(d, 0, TSS_MAGFILTER, TEXF_LINEAR);
  Device3DSetTextureStageState(d, 0, TSS_MINFILTER, TEXF_LINEAR);
  // Has to match the calls above: a stale shade mode or filter here would make the next
  // ApplyLayerStates skip a change it needs.
  gLast = {TOP_MODULATE, SHADE_GOURAUD, CULL_CW, 1, 1, 1, TEXF_LINEAR};
}
