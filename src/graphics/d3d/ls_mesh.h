// LsMesh: a small vertex/index mesh of one vertex format with a texture and a material per subset,
// and the helpers for the screen quads (and their fade) built from it.
#pragma once
#include <cstdint>

#include "platform/device3d.h"

struct TextureList;

struct LsMesh {
  uint32_t inUse;
  uint32_t visible;
  TextureList* list;
  int32_t* textureIds;      // one per subset, -1 = no texture (owned)
  Material3D* materials;    // one per subset (owned)
  uint32_t reserved0;
  int32_t subsetCount;      // 1
  uint32_t reserved1;
  uint32_t fvf;
  int32_t primitiveType;    // PT_POINTLIST .. PT_TRIANGLEFAN
  uint32_t stride;          // bytes per vertex
  uint32_t vertexCount;
  uint32_t primitiveCount;
  uint16_t* indices;        // owned
  uint8_t* vertices;        // owned
};

LsMesh* AllocLsMeshArray(int32_t count);
void FreeLsMeshArray(LsMesh** array, int32_t count);
// Frees the buffers, gives every subset's texture back to its list, and marks the mesh unused.
void ReleaseLsMesh(LsMesh* mesh);
// Allocates vertices and indices for the counts, stride and primitive type set in the mesh.
int CreateLsMeshFVF(LsMesh* mesh);
// Draws every subset with the world matrix and returns the texture set last, so that consecutive
// meshes skip setting the same texture again; a missing or hidden mesh returns lastTexture.
Texture3D* DrawLsMesh(int useMaterial, LsMesh* mesh, Texture3D* lastTexture, const Matrix4* world);

// Screen quads (pre-transformed, white, two triangles) with an optional texture from the list.
int CreateRHWLsMesh(LsMesh* mesh, TextureList* list, float x, float y, float w, float h, float z,
                    const char* textureName);
// Texture coordinates from a source rectangle in texture pixels, clamped to the texture.
void SetRHWLsMeshUV(LsMesh* mesh, float textureWidth, float textureHeight, float left, float top, float right,
                    float bottom);
void SetRHWLsMeshColor(LsMesh* mesh, uint32_t r, uint32_t g, uint32_t b, uint32_t a);
// Moves the quad's top-left corner, keeping its size.
void MoveRHWLsMesh(LsMesh* mesh, float x, float y);
// Steps a black fade of the quad's alpha every intervalMs by `step` from startAlpha: 0 while it
// runs, 1 once the alpha has left 1..254 (or at once with run or step 0, or without a mesh). One
// fade runs at a time: the state is shared by all meshes.
int FadeRHWLsMesh(int run, LsMesh* mesh, int32_t step, int32_t startAlpha, uint32_t intervalMs);

// Vertex field setters for the formats the meshes use (XYZ|DIFFUSE, XYZRHW|DIFFUSE, XYZ|NORMAL|TEX1,
// XYZ|DIFFUSE|TEX1, XYZRHW|DIFFUSE|TEX1); a field the format lacks is left alone.
void SetLsVertexXYZ(uint32_t fvf, void* vertex, float x, float y, float z);
void SetLsVertexRHW(uint32_t fvf, void* vertex, float rhw);
void SetLsVertexColor(uint32_t fvf, void* vertex, uint32_t colour);
void SetLsVertexUV(uint32_t fvf, void* vertex, float u, float v);
