// The draw callback body every strategy screen shares.
#include "graphics/d3d/ls_render_states.h"
#include "graphics/d3d/ls_texture.h"
#include "graphics/d3d/texture_list.h"
#include "strategy/subframe_frame.h"

void SubFrameUploadVram() {
  // The mesh is null while the frame is down, and its texture id is read below.
  if (!gVMesh) return;
  BlitTargaToTexture(&gTgaVram, GetTexturePtr(&gTextureList, gVMesh->textureIds[0]), 0, 0, 0, 0,
                     TargaWidth(&gTgaVram), TargaHeight(&gTgaVram), 0);
}

void SubFrameScreenDraw() {
  Set2DRenderStates();
  // The upload is skipped when the layout did not change; the quad then shows the texture's
  // earlier contents, which saves copying 800x600 pixels each frame.
  if (gVMesh && DcnDraw(&gWorkLayout, &gTgaVram)) SubFrameUploadVram();
  DrawLsMesh(0, gVMesh, nullptr, &gSubFrameWorld);
}

void SubFrameFadeDraw() {
  if (gFadeMeshVisible) DrawLsMesh(0, gFadeMesh, nullptr, &gSubFrameWorld);
}

void SubFrameCommonDraw() {
  SubFrameScreenDraw();
  SubFrameFadeDraw();
}
