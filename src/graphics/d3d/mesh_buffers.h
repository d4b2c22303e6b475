// Filling a mesh's buffers from the caller's arrays.
#pragma once
#include <cstdint>

#include "platform/d3dx_mesh.h"

// Faces subsetEnds[i - 1] .. subsetEnds[i] - 1 get attribute i (i = 1 .. count - 1); faces before
// subsetEnds[0] are left as they are. Ends past the faces are cut to them.
void MeshSetAttributes(Mesh3D* mesh, const int32_t* subsetEnds, int32_t count);
// Copies count vertices of the mesh's layout (at most the mesh's vertex count).
void MeshSetVertices(Mesh3D* mesh, const void* vertices, int32_t count);
// Every quad (a, b, c, d) becomes the faces (a, b, c) and (a, c, d) (at most the mesh's faces).
void MeshSetQuadIndices(Mesh3D* mesh, const uint16_t* const* quads, int32_t count);
