// The render states of the strategy screens' 2D drawing.
#pragma once

// Alpha blending on, no lighting or depth, texture times diffuse in colour and alpha, no culling,
// point filtering in stages 0 and 1, alpha reference 4 (on gLsContext's device).
void Set2DRenderStates();
// Stage 0 colour and alpha = texture times diffuse (on gLsContext's device).
void SetTextureTimesDiffuse();
