// The draw callback body every strategy screen shares.
#include "graphics/d3d/ls_render_states.h"
#include "graphics/d3d/ls_texture.h"
#include "graphics/d3d/texture_list.h"
#include "strategy/subframe_frame.h"

void SubFrameCommonDraw() {
  Set2DRenderStates();
  if (gVMesh && DcnDraw(&gWorkLayout, &gTgaVram)) {
    BlitTargaToTexture(&gTgaVram, GetTexturePtr(&gTextureList, gVMesh->textureIds[0]), 0, 0, 0, 0,
                       TargaWidth(&gTgaVram), TargaHeight(&gTgaVram), 0);
  }
  Texture3D* last = DrawLsMesh(0, gVMesh, nullptr, &gSubFrameWorld);
  if (gFadeMeshVisible) DrawLsMesh(0, gFadeMesh, last, &gSubFrameWorld);
}
