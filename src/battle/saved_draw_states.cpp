/*
 * Copies a set of device states into a struct and writes them back, so a caller can bracket draws
 * that change them; both directions stop at the first failing device call.
 */
#include "battle/saved_draw_states.h"

int SaveDrawStates(Device3D* d, SavedDrawStates* s) {
  // The caller sets projection before saving and leaves it alone until the restore, as it decides
  // both times whether projectionMatrix is used.
  return Device3DGetRenderState(d, RS_ZENABLE, &s->zEnable) && Device3DGetRenderState(d, RS_ZWRITEENABLE, &s->zWrite) &&
         Device3DGetRenderState(d, RS_CULLMODE, &s->cull) && Device3DGetRenderState(d, RS_LIGHTING, &s->lighting) &&
         Device3DGetTextureStageState(d, 0, TSS_COLOROP, &s->colourOp) &&
         (!s->projection || Device3DGetTransform(d, TS_PROJECTION, &s->projectionMatrix));
}

int RestoreDrawStates(Device3D* d, const SavedDrawStates* s) {
  return (!s->projection || Device3DSetTransform(d, TS_PROJECTION, &s->projectionMatrix)) &&
         Device3DSetRenderState(d, RS_ZENABLE, s->zEnable) && Device3DSetRenderState(d, RS_ZWRITEENABLE, s->zWrite) &&
         Device3DSetRenderState(d, RS_CULLMODE, s->cull) && Device3DSetRenderState(d, RS_LIGHTING, s->lighting) &&
         Device3DSetTextureStageState(d, 0, TSS_COLOROP, s->colourOp);
}
