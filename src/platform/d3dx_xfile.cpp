// Meshes from X data: a Mesh object with its normals, texture coordinates, vertex colours, material
// list and skin weights into a mesh of the helper library; and the whole-file mesh loader on top.
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3dx.h"
#include "platform/d3dx_mesh.h"
#include "platform/xfile_data.h"

namespace {

// hasTexture is kept apart from the string so that a texture entry with an empty name still yields
// a name, while no entry yields null.
struct XMaterial {
  Material3D material;
  std::string texture;
  bool hasTexture = false;
};

// One Mesh object as the file gives it, before vertices are split or faces cut into triangles.
// Texture coordinates and colours are numbered by vertex, while normals have a numbering of their
// own that is reached through normalFaces.
struct XMeshPart {
  std::vector<Vec3> positions;
  std::vector<std::vector<uint32_t>> faces;
  std::vector<Vec3> normals;
  // Once ReadMesh has succeeded and normals is not empty, this matches faces in face count and in
  // the corner count of each face, and BuildMesh indexes it on that basis.
  std::vector<std::vector<uint32_t>> normalFaces;
  std::vector<std::pair<float, float>> uvs;
  std::vector<uint32_t> colours;  // ARGB per vertex; empty without MeshVertexColors
  // Numbers into materials, by face. The list may be shorter than faces; BuildMesh then repeats
  // the last entry.
  std::vector<uint32_t> faceMaterials;
  std::vector<XMaterial> materials;
  bool hasMaterialList = false;
  std::vector<SkinBone3D> bones;
};

// The number given to Count is how many values one element takes, here three floats; the other
// readers in this unit follow the same pattern.
bool ReadVectors(XDataReader* r, std::vector<Vec3>* out) {
  uint32_t count;
  if (!r->Count(&count, 3)) return false;
  out->resize(count);
  for (Vec3& v : *out)
    if (!r->Float(&v.x) || !r->Float(&v.y) || !r->Float(&v.z)) return false;
  return true;
}

// Every index must lie below limit, the size of the array it points into, which is why that array
// has to be read first. A face of fewer than three corners fails the whole read.
bool ReadFaces(XDataReader* r, std::vector<std::vector<uint32_t>>* faces, size_t limit) {
  uint32_t count;
  if (!r->Count(&count, 1)) return false;
  faces->resize(count);
  for (std::vector<uint32_t>& face : *faces) {
    uint32_t n;
    if (!r->Count(&n, 1) || n < 3) return false;
    face.resize(n);
    for (uint32_t& index : face)
      if (!r->UInt(&index) || index >= limit) return false;
  }
  return true;
}

// Clamps to 0..1 and rounds to the nearest step: 0.5 becomes 127.5 + 0.5, stored as 128.
uint8_t Channel(float v) { return (uint8_t)(v <= 0.0f ? 0 : v >= 1.0f ? 255 : v * 255.0f + 0.5f); }

// The first object of that name and type in file order, for references: a reference names any
// object of the file, at the top or inside another (materials declared in a frame and used by its
// meshes). Null when there is none.
const XDataObject* NamedIn(const std::vector<XDataObject>& objects, const std::string& name, const char* type) {
  for (const XDataObject& o : objects) {
    if (o.name == name && o.type == type) return &o;
    // The search goes depth first: an object is tested before its children, and all of its
    // children before its next sibling.
    if (const XDataObject* inner = NamedIn(o.children, name, type)) return inner;
  }
  return nullptr;
}

const XDataObject* Named(const XDataFile* file, const std::string& name, const char* type) {
  return NamedIn(file->objects, name, type);
}

// The values must be read in this order: four of diffuse, the power, three of specular, three of
// emissive. Reading several through the address of r relies on the colour's members lying next to
// each other as r, g, b, a.
bool ReadMaterial(const XDataObject* o, XMaterial* m) {
  XDataReader r(o);
  Material3D& mat = m->material;
  std::memset(&mat, 0, sizeof mat);
  if (!r.Floats(&mat.diffuse.r, 4) || !r.Float(&mat.power) || !r.Floats(&mat.specular.r, 3) ||
      !r.Floats(&mat.emissive.r, 3))
    return false;
  // The file gives only three channels for these two colours, so their alpha is set to opaque
  // here.
  mat.specular.a = mat.emissive.a = 1.0f;
  for (const XDataObject& c : o->children) {
    // Both spellings of the template name are accepted. When a material holds several, the last
    // one read stays.
    if (c.type != "TextureFilename" && c.type != "TextureFileName") continue;
    XDataReader t(&c);
    if (!t.String(&m->texture)) return false;
    m->hasTexture = true;
  }
  return true;
}

bool ReadMaterialList(const XDataFile* file, const XDataObject* o, XMeshPart* part) {
  XDataReader r(o);
  uint32_t materialCount, indexCount;
  if (!r.UInt(&materialCount) || !r.Count(&indexCount, 1)) return false;
  part->faceMaterials.resize(indexCount);
  // Each face's number is checked against the declared count, and the final test makes the list
  // exactly that long, so these numbers can index materials without a further check.
  for (uint32_t& m : part->faceMaterials)
    if (!r.UInt(&m) || m >= materialCount) return false;
  // The count decides: the faces are checked against it, so materials a list holds beyond it are
  // never used and are passed over (exporters write such lists); too few is a broken list.
  for (const XDataObject& c : o->children) {
    if (part->materials.size() == materialCount) break;
    // A child is either a material written in place or a reference by name. A reference that names
    // no Material anywhere in the file fails the mesh.
    const XDataObject* material = c.IsReference() ? Named(file, c.name, "Material") : &c;
    if (!material) return false;
    if (material->type != "Material") continue;
    part->materials.emplace_back();
    if (!ReadMaterial(material, &part->materials.back())) return false;
  }
  part->hasMaterialList = true;
  return part->materials.size() == materialCount;
}

// Reads the bone's name, the count, all vertex numbers, all weights and then the 16 floats of the
// offset matrix, in that order. The bone joins the part only when everything was read.
bool ReadSkinWeights(const XDataObject* o, size_t vertexCount, XMeshPart* part) {
  XDataReader r(o);
  SkinBone3D bone;
  uint32_t count;
  if (!r.String(&bone.name) || !r.Count(&count, 2)) return false;
  bone.vertices.resize(count);
  bone.weights.resize(count);
  // These numbers refer to the file's vertices. BuildMesh may split and renumber vertices, so they
  // do not index the finished mesh's vertex buffer.
  for (uint32_t& v : bone.vertices)
    if (!r.UInt(&v) || v >= vertexCount) return false;
  if (!r.Floats(bone.weights.data(), count) || !r.Floats(&bone.offset._11, 16)) return false;
  part->bones.push_back(std::move(bone));
  return true;
}

bool ReadMesh(const XDataFile* file, const XDataObject* o, XMeshPart* part) {
  XDataReader r(o);
  // Positions and faces come first because the children are checked against them: vertex numbers
  // in colours and skin weights against the vertex count, normal faces against the face list.
  if (!ReadVectors(&r, &part->positions) || !ReadFaces(&r, &part->faces, part->positions.size())) return false;
  const size_t vertexCount = part->positions.size();
  for (const XDataObject& c : o->children) {
    XDataReader cr(&c);
    if (c.type == "MeshNormals") {
      if (!ReadVectors(&cr, &part->normals) || !ReadFaces(&cr, &part->normalFaces, part->normals.size()))
        return false;
    } else if (c.type == "MeshTextureCoords") {
      uint32_t count;
      if (!cr.Count(&count, 2)) return false;
      part->uvs.resize(count);
      for (auto& uv : part->uvs)
        if (!cr.Float(&uv.first) || !cr.Float(&uv.second)) return false;
    } else if (c.type == "MeshVertexColors") {
      uint32_t count;
      if (!cr.Count(&count, 5)) return false;
      // Vertices the list does not name stay opaque white. If one is named twice, the later colour
      // wins.
      part->colours.assign(vertexCount, 0xFFFFFFFFu);
      for (uint32_t i = 0; i < count; ++i) {
        uint32_t index;
        float rgba[4];
        if (!cr.UInt(&index) || index >= vertexCount || !cr.Floats(rgba, 4)) return false;
        // The file's order is red, green, blue, alpha, while the packed value has alpha on top:
        // (1, 0.5, 0, 1) becomes 0xFFFF8000.
        part->colours[index] = (uint32_t)Channel(rgba[3]) << 24 | Channel(rgba[0]) << 16 | Channel(rgba[1]) << 8 |
                               Channel(rgba[2]);
      }
    } else if (c.type == "MeshMaterialList") {
      if (!ReadMaterialList(file, &c, part)) return false;
    } else if (c.type == "SkinWeights") {
      if (!ReadSkinWeights(&c, vertexCount, part)) return false;
    }
  }
  // Normals and coordinates that do not match the faces are left out rather than misread.
  if (part->normalFaces.size() != part->faces.size()) part->normals.clear();
  // Clearing the normals also ends the loop, as its condition asks for them. One face with a
  // different corner count is enough to drop the normals of the whole part.
  for (size_t f = 0; !part->normals.empty() && f < part->faces.size(); ++f)
    if (part->normalFaces[f].size() != part->faces[f].size()) part->normals.clear();
  if (part->uvs.size() != vertexCount) part->uvs.clear();
  return true;
}

// Positions take the full transform, while normals go through the one for directions, which leaves
// out translation. The bones' offset matrices are left as read.
void TransformPart(XMeshPart* part, const Matrix4& m) {
  for (Vec3& p : part->positions) Vec3TransformCoord(&p, &p, &m);
  for (Vec3& n : part->normals) Vec3TransformNormal(&n, &n, &m);
}

// Every Mesh of the file with the frame transforms above it applied.
bool CollectMeshes(const XDataFile* file, const XDataObject* o, const Matrix4& parent,
                   std::vector<XMeshPart>* parts) {
  // A Mesh ends the descent. The reference to the new part stays valid while it is read because
  // ReadMesh adds nothing to the parts list.
  if (o->type == "Mesh") {
    parts->emplace_back();
    if (!ReadMesh(file, o, &parts->back())) return false;
    TransformPart(&parts->back(), parent);
    return true;
  }
  // Objects of other types are passed over together with their children, so a Mesh is collected
  // only at the top level or beneath a chain of Frames.
  if (o->type != "Frame") return true;
  Matrix4 combined = parent;
  // The matrix is looked for in a pass of its own, so it also applies to meshes listed before it
  // in the frame. A frame without one passes on its parent's transform.
  for (const XDataObject& c : o->children)
    if (c.type == "FrameTransformMatrix") {
      Matrix4 local;
      XDataReader r(&c);
      if (!r.Floats(&local._11, 16)) return false;
      // The local matrix stands on the left because vectors are rows here: a point goes through
      // its own frame first, then through the parent's.
      MatrixMultiply(&combined, &local, &parent);
    }
  for (const XDataObject& c : o->children)
    if (!CollectMeshes(file, &c, combined, parts)) return false;
  return true;
}

// The copy includes the terminator. When memory runs out the result is null, and the material then
// looks as if it had no texture.
char* CopyString(const std::string& s) {
  char* out = static_cast<char*>(std::malloc(s.size() + 1));
  if (out) std::memcpy(out, s.c_str(), s.size() + 1);
  return out;
}

// The parts as one mesh: vertices split where a corner's normal differs, faces fanned into
// triangles, attributes the material numbers (counted across the parts).
int BuildMesh(const std::vector<XMeshPart>& parts, const std::vector<XMaterial>& materials,
              const std::vector<uint32_t>& materialBase, uint32_t options, Device3D* device,
              MeshMaterial3D** outMaterials, uint32_t* materialCount, Mesh3D** mesh) {
  // The mesh has one layout for all its vertices, so an element is kept only when every part has
  // it; a single part without texture coordinates removes them from all.
  bool normals = true, uvs = true, colours = true;
  for (const XMeshPart& part : parts) {
    normals = normals && !part.normals.empty();
    uvs = uvs && !part.uvs.empty();
    colours = colours && !part.colours.empty();
  }
  const uint32_t fvf = FVF_XYZ | (normals ? (uint32_t)FVF_NORMAL : 0u) | (colours ? (uint32_t)FVF_DIFFUSE : 0u) |
                       (uvs ? (uint32_t)FVF_TEX1 : 0u);
  struct Corner {
    size_t part;
    uint32_t vertex, normal;
  };
  std::vector<Corner> corners;
  std::vector<uint16_t> indices;
  std::vector<uint32_t> attributes;
  // Packing vertex and normal into one number makes each pairing unique: vertex 5 with normal 2 is
  // 0x500000002. Corners that share both also share one output vertex.
  std::map<std::pair<size_t, uint64_t>, uint32_t> seen;  // (part, vertex << 32 | normal) -> output vertex
  for (size_t pi = 0; pi < parts.size(); ++pi) {
    const XMeshPart& part = parts[pi];
    for (size_t f = 0; f < part.faces.size(); ++f) {
      std::vector<uint32_t> out;
      for (size_t c = 0; c < part.faces[f].size(); ++c) {
        // Without normals n is 0 throughout, so no vertex is split. Vertices that no face uses
        // never reach the output.
        const uint32_t v = part.faces[f][c], n = normals ? part.normalFaces[f][c] : 0;
        // The current size of corners is the number the new entry would get; for a pair already
        // seen the stored number is kept and this one ignored.
        auto [it, fresh] = seen.try_emplace({pi, (uint64_t)v << 32 | n}, (uint32_t)corners.size());
        if (fresh) {
          corners.push_back({pi, v, n});
          if (corners.size() > 65535) return 0;
        }
        out.push_back(it->second);
      }
      // The face's material; a list shorter than the faces repeats its last entry.
      const uint32_t material =
          part.faceMaterials.empty() ? 0
          : part.faceMaterials[f < part.faceMaterials.size() ? f : part.faceMaterials.size() - 1];
      // The fan starts at the first corner, so a face 0 1 2 3 4 becomes (0,1,2), (0,2,3), (0,3,4).
      // The winding is kept, and the shape is covered correctly when the face is convex.
      for (size_t c = 2; c < out.size(); ++c) {
        indices.insert(indices.end(), {(uint16_t)out[0], (uint16_t)out[c - 1], (uint16_t)out[c]});
        // One attribute goes with each triangle, not with each original face. The part's base
        // moves its material into the joint list: base 3 and material 1 give 4.
        attributes.push_back(materialBase[pi] + material);
      }
    }
  }
  if (!CreateMesh3DFVF((uint32_t)attributes.size(), (uint32_t)corners.size(), options, fvf, device, mesh)) return 0;
  uint8_t* vb;
  uint16_t* ib;
  uint32_t* ab;
  Mesh3DLockVertexBuffer(*mesh, 0, reinterpret_cast<void**>(&vb));
  Mesh3DLockIndexBuffer(*mesh, 0, reinterpret_cast<void**>(&ib));
  Mesh3DLockAttributeBuffer(*mesh, 0, &ab);
  const uint32_t stride = Mesh3DGetVertexSize(*mesh);
  for (size_t i = 0; i < corners.size(); ++i) {
    const XMeshPart& part = parts[corners[i].part];
    // The elements must be written in the order the vertex format lays down: position, normal,
    // diffuse, texture coordinates. d moves on only past those the layout has.
    uint8_t* d = vb + i * stride;
    std::memcpy(d, &part.positions[corners[i].vertex], 12);
    d += 12;
    if (normals) {
      std::memcpy(d, &part.normals[corners[i].normal], 12);
      d += 12;
    }
    if (colours) {
      std::memcpy(d, &part.colours[corners[i].vertex], 4);
      d += 4;
    }
    if (uvs) {
      const float uv[2] = {part.uvs[corners[i].vertex].first, part.uvs[corners[i].vertex].second};
      std::memcpy(d, uv, 8);
    }
  }
  std::memcpy(ib, indices.data(), indices.size() * sizeof(uint16_t));
  std::memcpy(ab, attributes.data(), attributes.size() * sizeof(uint32_t));
  Mesh3DUnlockVertexBuffer(*mesh);
  Mesh3DUnlockIndexBuffer(*mesh);
  Mesh3DUnlockAttributeBuffer(*mesh);

  *outMaterials = nullptr;
  *materialCount = (uint32_t)materials.size();
  // A mesh without materials is still a success, with a null array and a count of 0.
  if (materials.empty()) return 1;
  *outMaterials = static_cast<MeshMaterial3D*>(std::calloc(materials.size(), sizeof(MeshMaterial3D)));
  // The mesh already exists at this point, so it is released and the outputs cleared again; on
  // this failure the caller has nothing to free.
  if (!*outMaterials) {
    Mesh3DRelease(*mesh);
    *mesh = nullptr;
    *materialCount = 0;
    return 0;
  }
  // The array was zeroed when allocated, so a material without a texture keeps a null name.
  for (size_t i = 0; i < materials.size(); ++i) {
    (*outMaterials)[i].material = materials[i].material;
    if (materials[i].hasTexture) (*outMaterials)[i].textureFilename = CopyString(materials[i].texture);
  }
  return 1;
}

void ClearOut(MeshMaterial3D** materials, uint32_t* materialCount, Mesh3D** mesh) {
  *materials = nullptr;
  *materialCount = 0;
  *mesh = nullptr;
}

}  // namespace

int LoadMeshFromXData(const XDataFile* file, const XDataObject* object, uint32_t options, Device3D* device,
                      MeshMaterial3D** materials, uint32_t* materialCount, std::vector<SkinBone3D>* bones,
                      Mesh3D** mesh) {
  if (!materials || !materialCount || !mesh) return 0;
  // The outputs are cleared before the remaining arguments are checked, so every later refusal
  // leaves null pointers and a zero count.
  ClearOut(materials, materialCount, mesh);
  if (bones) bones->clear();
  if (!file || !object || object->type != "Mesh") return 0;
  std::vector<XMeshPart> parts(1);
  if (!ReadMesh(file, object, &parts[0])) return 0;
  // There is a single part, so its materials start at 0. Frame transforms are not applied: the
  // vertices stay in the mesh's own space.
  if (!BuildMesh(parts, parts[0].materials, {0}, options, device, materials, materialCount, mesh)) return 0;
  // The bones are handed over only once the mesh has been built; on failure the caller's list
  // stays empty.
  if (bones) *bones = std::move(parts[0].bones);
  return 1;
}

int LoadMeshFromXInMemory(const void* data, uint32_t size, uint32_t options, Device3D* device,
                          MeshMaterial3D** materials, uint32_t* materialCount, Mesh3D** mesh) {
  if (!materials || !materialCount || !mesh) return 0;
  ClearOut(materials, materialCount, mesh);
  XDataFile file;
  if (!ParseXData(data, size, &file)) return 0;
  Matrix4 identity;
  MatrixIdentity(&identity);
  std::vector<XMeshPart> parts;
  for (const XDataObject& o : file.objects)
    if (!CollectMeshes(&file, &o, identity, &parts)) return 0;
  // A file that parses but holds no mesh that can be reached counts as a failure.
  if (parts.empty()) return 0;
  // Every part brings its materials; a part without a list brings one white material.
  std::vector<XMaterial> all;
  // base holds the position in all of each part's first material, index for index with parts. It
  // has to be recorded before that part's materials are added: parts with 2, 0 and 3 materials get
  // 0, 2 and 3.
  std::vector<uint32_t> base;
  for (const XMeshPart& part : parts) {
    base.push_back((uint32_t)all.size());
    // The added material also gives the part's faces a valid number: without a list their material
    // is 0, which the base turns into this entry.
    if (part.materials.empty()) {
      XMaterial white;
      std::memset(&white.material, 0, sizeof white.material);
      white.material.diffuse = {1, 1, 1, 1};
      white.material.specular.a = white.material.emissive.a = 1.0f;
      all.push_back(white);
    }
    all.insert(all.end(), part.materials.begin(), part.materials.end());
  }
  return BuildMesh(parts, all, base, options, device, materials, materialCount, mesh);
}
