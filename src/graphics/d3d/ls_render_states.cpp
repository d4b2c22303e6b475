// Set2DRenderStates.
#include "graphics/d3d/ls_render_states.h"

#include "graphics/d3d/ls_context.h"

// Sets the Ls device up for flat, alpha-blended drawing, with Set2DRenderStates calling
// SetTextureTimesDiffuse for stage 0. Nothing is saved or restored, so the states last until other
// code changes them. The context's device must be set first.
void SetTextureTimesDiffuse() {
  Device3D* d = gLsContext.device;
  Device3DSetTextureStageState(d, 0, TSS_COLOROP, TOP_MODULATE);
  Device3DSetTextureStageState(d, 0, TSS_COLORARG1, TA_TEXTURE);
  Device3DSetTextureStageState(d, 0, TSS_COLORARG2, TA_DIFFUSE);
  Device3DSetTextureStageState(d, 0, TSS_ALPHAOP, TOP_MODULATE);
  Device3DSetTextureStageState(d, 0, TSS_ALPHAARG1, TA_TEXTURE);
  Device3DSetTextureStageState(d, 0, TSS_ALPHAARG2, TA_DIFFUSE);
}

void Set2DRenderStates() {
  Device3D* d = gLsContext.device;
  Device3DSetRenderState(d, RS_ALPHABLENDENABLE, 1);
  Device3DSetRenderState(d, RS_SRCBLEND, BLEND_SRCALPHA);
  Device3DSetRenderState(d, RS_DESTBLEND, BLEND_INVSRCALPHA);
  Device3DSetRenderState(d, RS_LIGHTING, 0);
  Device3DSetRenderState(d, RS_ZENABLE, ZB_FALSE);
  SetTextureTimesDiffuse();
  // Without culling, quads of either winding show.
  Device3DSetRenderState(d, RS_CULLMODE, CULL_NONE);
  for (uint32_t stage = 0; stage < 2; stage++) {
    Device3DSetTextureStageState(d, stage, TSS_MAGFILTER, TEXF_POINT);
    Device3DSetTextureStageState(d, stage, TSS_MINFILTER, TEXF_POINT);
  }
  // Sets only the reference value; the alpha test's switch and comparison are left as they are.
  Device3DSetRenderState(d, RS_ALPHAREF, 4);
}
