// The textured quad of a layer mesh layer (kind 1) as X-file text, which the X-file loader reads
// from memory like any mesh file.
#pragma once
#include <cstdint>

#include "graphics/d3d/layer_mesh_model.h"

constexpr uint32_t kQuadXTextSize = 3840;

// The quad's plane: the whole part of the layer's plane value; values other than 0, 1 and 2 (and
// non-numbers) are taken as plane 0 so the corners are always defined.
int QuadPlane(const LayerMeshLayer* layer);
// The four corners (x, y, z each) and the normal of the layer's quad.
void QuadCorners(const LayerMeshLayer* layer, float corners[4][3], float normal[3]);
// Writes the quad as NUL-terminated X-file text into text (kQuadXTextSize bytes); returns its length,
// or 0 when it would not fit.
uint32_t WriteQuadXText(const LayerMeshLayer* layer, char* text);
