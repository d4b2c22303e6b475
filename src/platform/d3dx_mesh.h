// Meshes of the helper library: vertices of one layout, 16-bit triangle indices and one attribute
// (subset number) a face, drawn a subset at a time; their bounding box; and meshes read from
// DirectX X data (every form xfile_data.h reads).
//
// A Mesh object gives its faces (of any size, fanned into triangles), MeshNormals (vertices split
// where a corner's normal differs), MeshTextureCoords, MeshVertexColors, MeshMaterialList with
// Material and TextureFilename (inline or by reference to a top-level Material) and SkinWeights.
// The layout is XYZ, + NORMAL, + DIFFUSE, + TEX1 as the mesh has them. Other templates are skipped;
// meshes of more than 65535 vertices are refused.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/device3d.h"
#include "platform/xfile_data.h"

struct Mesh3D;

// options: MESH_SYSTEMMEM and the like are accepted and do not matter (meshes live in memory).
enum MeshOptions3D : uint32_t { MESH_SYSTEMMEM = 0x110, MESH_MANAGED = 0x220 };

int CreateMesh3DFVF(uint32_t faceCount, uint32_t vertexCount, uint32_t options, uint32_t fvf, Device3D* device,
                    Mesh3D** out);
void Mesh3DRelease(Mesh3D* mesh);  // null does nothing
uint32_t Mesh3DGetFVF(const Mesh3D* mesh);
uint32_t Mesh3DGetNumVertices(const Mesh3D* mesh);
uint32_t Mesh3DGetNumFaces(const Mesh3D* mesh);
uint32_t Mesh3DGetVertexSize(const Mesh3D* mesh);
// The buffers in memory: vertices (vertex size each), three u16 indices a face, one u32 attribute
// a face. Lock flags are accepted and do not matter; every lock pairs with its unlock.
int Mesh3DLockVertexBuffer(Mesh3D* mesh, uint32_t flags, void** out);
int Mesh3DUnlockVertexBuffer(Mesh3D* mesh);
int Mesh3DLockIndexBuffer(Mesh3D* mesh, uint32_t flags, void** out);
int Mesh3DUnlockIndexBuffer(Mesh3D* mesh);
int Mesh3DLockAttributeBuffer(Mesh3D* mesh, uint32_t flags, uint32_t** out);
int Mesh3DUnlockAttributeBuffer(Mesh3D* mesh);
// Draws the faces whose attribute is `subset` as a triangle list on the mesh's device under the
// states in force (1 when there are none).
int Mesh3DDrawSubset(Mesh3D* mesh, uint32_t subset);

// The nearest face a ray meets, either side of it: *hit 1 with the face, the barycentric u and v
// (point = p0 + u (p1 - p0) + v (p2 - p0)) and the distance along the direction in its units;
// *hit 0 when the ray meets nothing. 0 only for a missing argument.
int Mesh3DIntersect(Mesh3D* mesh, const Vec3* origin, const Vec3* direction, int* hit, uint32_t* face, float* u,
                    float* v, float* distance);
// Whether a ray meets the triangle (either side, in front of the origin): 1 with the barycentric u
// and v and the distance along the direction (each may be null), else 0.
int IntersectTri(const Vec3* p0, const Vec3* p1, const Vec3* p2, const Vec3* origin, const Vec3* direction, float* u,
                 float* v, float* distance);
// The three corner positions of a face; 0 for a face or index past the mesh.
int Mesh3DGetFacePositions(Mesh3D* mesh, uint32_t face, Vec3 out[3]);

// Smallest and largest coordinates of `count` positions `stride` bytes apart.
int ComputeBoundingBox(const void* positions, uint32_t count, uint32_t stride, Vec3* min, Vec3* max);

// One material of a loaded mesh; the texture file name (Shift-JIS, as the file gives it) or null.
struct MeshMaterial3D {
  Material3D material;  // ambient left 0, as the file has none
  char* textureFilename;
};
// The materials of MeshLoadFromX; free them with MeshMaterialsFree.
void MeshMaterialsFree(MeshMaterial3D* materials, uint32_t count);

// The skin weights of one bone of a mesh: the frame it follows, its offset matrix, and the weights
// of the mesh's own vertices (numbered as in the file).
struct SkinBone3D {
  std::string name;
  Matrix4 offset;
  std::vector<uint32_t> vertices;
  std::vector<float> weights;
};

// One Mesh object of a parsed file (the file resolves references to its top-level Materials) into
// a new mesh, its materials as the file lists them (none, and a null array, without a material
// list) and their count, and its bones (when asked for). Face attributes are the material numbers.
int LoadMeshFromXData(const XDataFile* file, const XDataObject* mesh, uint32_t options, Device3D* device,
                      MeshMaterial3D** materials, uint32_t* materialCount, std::vector<SkinBone3D>* bones,
                      Mesh3D** out);

// Reads a whole X file in memory into one new mesh: every Mesh of the file, moved by the
// FrameTransformMatrix of each Frame above it, joins it; the materials of all meshes in order (a
// mesh without a material list brings one white material); face attributes are material numbers.
int LoadMeshFromXInMemory(const void* data, uint32_t size, uint32_t options, Device3D* device,
                          MeshMaterial3D** materials, uint32_t* materialCount, Mesh3D** mesh);
