// The text X-file reader behind LoadMeshFromXInMemory.
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3dx.h"
#include "platform/d3dx_mesh.h"

namespace {

struct XMaterial {
  Material3D material;
  std::string texture;
  bool hasTexture = false;
};

struct XMeshPart {
  std::vector<Vec3> positions;
  std::vector<std::vector<uint32_t>> faces;
  std::vector<Vec3> normals;
  std::vector<std::vector<uint32_t>> normalFaces;
  std::vector<std::pair<float, float>> uvs;
  std::vector<uint32_t> faceMaterials;
  std::vector<XMaterial> materials;
};

class XReader {
 public:
  XReader(const char* p, const char* end) : p_(p), end_(end) {}

  // Next token: "{", "}", a string (quotes kept off, *isString set), or a word/number. Commas,
  // semicolons, GUIDs and comments are skipped. Empty at the end.
  std::string Next(bool* isString = nullptr) {
    if (isString) *isString = false;
    for (;;) {
      while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\r' || *p_ == '\n' || *p_ == ',' || *p_ == ';')) ++p_;
      if (p_ >= end_) return {};
      if (*p_ == '#' || (*p_ == '/' && p_ + 1 < end_ && p_[1] == '/')) {
        while (p_ < end_ && *p_ != '\n') ++p_;
        continue;
      }
      if (*p_ == '<') {
        while (p_ < end_ && *p_ != '>') ++p_;
        if (p_ < end_) ++p_;
        continue;
      }
      break;
    }
    if (*p_ == '{' || *p_ == '}') return std::string(1, *p_++);
    if (*p_ == '"') {
      const char* start = ++p_;
      while (p_ < end_ && *p_ != '"') ++p_;
      std::string s(start, p_);
      if (p_ < end_) ++p_;
      if (isString) *isString = true;
      return s;
    }
    const char* start = p_;
    while (p_ < end_ && !strchr(" \t\r\n,;{}\"<", *p_)) ++p_;
    return std::string(start, p_);
  }
  std::string Peek() {
    const char* save = p_;
    std::string t = Next();
    p_ = save;
    return t;
  }
  bool Float(float* out) {
    const std::string t = Next();
    char* stop = nullptr;
    if (t.empty()) return false;
    *out = std::strtof(t.c_str(), &stop);
    return *stop == '\0';
  }
  bool Count(uint32_t* out) {
    const std::string t = Next();
    char* stop = nullptr;
    if (t.empty() || t[0] == '-') return false;
    const unsigned long v = std::strtoul(t.c_str(), &stop, 10);
    if (*stop != '\0' || v > 0xFFFFFFFFul) return false;
    *out = (uint32_t)v;
    return true;
  }
  // Skips to the brace that closes the block just opened.
  bool SkipBlock() {
    for (int depth = 1; depth > 0;) {
      bool isString;
      const std::string t = Next(&isString);
      if (t.empty() && !isString) return false;
      if (!isString && t == "{") ++depth;
      if (!isString && t == "}") --depth;
    }
    return true;
  }
  // After a template name: an optional object name, then "{".
  bool OpenBlock(std::string* name) {
    std::string t = Next();
    if (t != "{") {
      if (name) *name = t;
      t = Next();
    }
    return t == "{";
  }

 private:
  const char* p_;
  const char* end_;
};

class XFile {
 public:
  explicit XFile(XReader& r) : r_(r) {}
  std::vector<XMeshPart> parts;

  bool ReadTop() {
    Matrix4 identity;
    MatrixIdentity(&identity);
    for (;;) {
      const std::string t = r_.Next();
      if (t.empty()) return true;
      if (!ReadObject(t, identity)) return false;
    }
  }

 private:
  XReader& r_;
  std::map<std::string, XMaterial> namedMaterials_;

  bool ReadObject(const std::string& type, const Matrix4& parent) {
    if (type == "template") {
      r_.Next();
      return r_.Next() == "{" && r_.SkipBlock();
    }
    std::string name;
    if (!r_.OpenBlock(&name)) return false;
    if (type == "Frame") return ReadFrame(parent);
    if (type == "Mesh") return ReadMesh(parent);
    if (type == "Material") {
      XMaterial m;
      if (!ReadMaterial(&m)) return false;
      namedMaterials_[name] = m;
      return true;
    }
    return r_.SkipBlock();
  }

  bool ReadFrame(const Matrix4& parent) {
    Matrix4 local, combined = parent;
    for (;;) {
      const std::string t = r_.Next();
      if (t == "}") return true;
      if (t.empty()) return false;
      if (t == "FrameTransformMatrix") {
        if (!r_.OpenBlock(nullptr)) return false;
        for (int i = 0; i < 16; ++i)
          if (!r_.Float(&local.m[i / 4][i % 4])) return false;
        if (r_.Next() != "}") return false;
        MatrixMultiply(&combined, &local, &parent);
      } else if (!ReadObject(t, combined)) {
        return false;
      }
    }
  }

  bool ReadIndexedFaces(std::vector<std::vector<uint32_t>>* faces, uint32_t limit) {
    uint32_t count;
    if (!r_.Count(&count)) return false;
    for (uint32_t f = 0; f < count; ++f) {
      uint32_t n;
      if (!r_.Count(&n) || n < 3) return false;
      std::vector<uint32_t> face;
      for (uint32_t i = 0; i < n; ++i) {
        uint32_t index;
        if (!r_.Count(&index) || index >= limit) return false;
        face.push_back(index);
      }
      faces->push_back(std::move(face));
    }
    return true;
  }

  bool ReadVectors(std::vector<Vec3>* out, const Matrix4* m, bool normal) {
    uint32_t count;
    if (!r_.Count(&count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
      Vec3 v;
      if (!r_.Float(&v.x) || !r_.Float(&v.y) || !r_.Float(&v.z)) return false;
      if (normal) Vec3TransformNormal(&v, &v, m);
      else Vec3TransformCoord(&v, &v, m);
      out->push_back(v);
    }
    return true;
  }

  bool ReadMesh(const Matrix4& world) {
    XMeshPart part;
    if (!ReadVectors(&part.positions, &world, false) ||
        !ReadIndexedFaces(&part.faces, (uint32_t)part.positions.size()))
      return false;
    for (;;) {
      const std::string t = r_.Next();
      if (t == "}") break;
      if (t.empty()) return false;
      if (t == "MeshNormals") {
        if (!r_.OpenBlock(nullptr) || !ReadVectors(&part.normals, &world, true) ||
            !ReadIndexedFaces(&part.normalFaces, (uint32_t)part.normals.size()) || r_.Next() != "}")
          return false;
      } else if (t == "MeshTextureCoords") {
        uint32_t count;
        if (!r_.OpenBlock(nullptr) || !r_.Count(&count)) return false;
        for (uint32_t i = 0; i < count; ++i) {
          float u, v;
          if (!r_.Float(&u) || !r_.Float(&v)) return false;
          part.uvs.push_back({u, v});
        }
        if (r_.Next() != "}") return false;
      } else if (t == "MeshMaterialList") {
        if (!r_.OpenBlock(nullptr) || !ReadMaterialList(&part)) return false;
      } else {
        if (!r_.OpenBlock(nullptr) || !r_.SkipBlock()) return false;
      }
    }
    // Normals and coordinates that do not match the faces are left out rather than misread.
    if (part.normalFaces.size() != part.faces.size()) part.normals.clear();
    for (size_t f = 0; !part.normals.empty() && f < part.faces.size(); ++f)
      if (part.normalFaces[f].size() != part.faces[f].size()) part.normals.clear();
    if (part.uvs.size() != part.positions.size()) part.uvs.clear();
    parts.push_back(std::move(part));
    return true;
  }

  bool ReadMaterialList(XMeshPart* part) {
    uint32_t materialCount, indexCount;
    if (!r_.Count(&materialCount) || !r_.Count(&indexCount)) return false;
    for (uint32_t i = 0; i < indexCount; ++i) {
      uint32_t m;
      if (!r_.Count(&m)) return false;
      part->faceMaterials.push_back(m);
    }
    for (;;) {
      const std::string t = r_.Next();
      if (t == "}") break;
      if (t.empty()) return false;
      if (t == "{") {  // a reference to a named material
        const std::string name = r_.Next();
        if (r_.Next() != "}") return false;
        auto it = namedMaterials_.find(name);
        if (it == namedMaterials_.end()) return false;
        part->materials.push_back(it->second);
      } else if (t == "Material") {
        XMaterial m;
        if (!r_.OpenBlock(nullptr) || !ReadMaterial(&m)) return false;
        part->materials.push_back(m);
      } else if (!r_.OpenBlock(nullptr) || !r_.SkipBlock()) {
        return false;
      }
    }
    if (part->materials.size() != materialCount) return false;
    for (uint32_t m : part->faceMaterials)
      if (m >= materialCount) return false;
    return true;
  }

  bool ReadMaterial(XMaterial* m) {
    Material3D& mat = m->material;
    std::memset(&mat, 0, sizeof mat);
    if (!r_.Float(&mat.diffuse.r) || !r_.Float(&mat.diffuse.g) || !r_.Float(&mat.diffuse.b) ||
        !r_.Float(&mat.diffuse.a) || !r_.Float(&mat.power) || !r_.Float(&mat.specular.r) ||
        !r_.Float(&mat.specular.g) || !r_.Float(&mat.specular.b) || !r_.Float(&mat.emissive.r) ||
        !r_.Float(&mat.emissive.g) || !r_.Float(&mat.emissive.b))
      return false;
    mat.specular.a = mat.emissive.a = 1.0f;
    for (;;) {
      const std::string t = r_.Next();
      if (t == "}") return true;
      if (t.empty()) return false;
      if (t == "TextureFilename" || t == "TextureFileName") {
        bool isString = false;
        if (!r_.OpenBlock(nullptr)) return false;
        m->texture = r_.Next(&isString);
        m->hasTexture = isString;
        if (!isString || r_.Next() != "}") return false;
      } else if (!r_.OpenBlock(nullptr) || !r_.SkipBlock()) {
        return false;
      }
    }
  }
};

char* CopyString(const std::string& s) {
  char* out = static_cast<char*>(std::malloc(s.size() + 1));
  if (out) std::memcpy(out, s.c_str(), s.size() + 1);
  return out;
}

}  // namespace

int LoadMeshFromXInMemory(const void* data, uint32_t size, uint32_t options, Device3D* device,
                          MeshMaterial3D** materials, uint32_t* materialCount, Mesh3D** mesh) {
  if (!materials || !materialCount || !mesh) return 0;
  *materials = nullptr;
  *materialCount = 0;
  *mesh = nullptr;
  const char* text = static_cast<const char*>(data);
  if (!text || size < 16 || std::memcmp(text, "xof ", 4) != 0 || std::memcmp(text + 8, "txt ", 4) != 0) return 0;
  XReader reader(text + 16, text + size);
  XFile file(reader);
  if (!file.ReadTop() || file.parts.empty()) return 0;

  bool normals = true, uvs = true;
  for (const XMeshPart& part : file.parts) {
    normals = normals && !part.normals.empty();
    uvs = uvs && !part.uvs.empty();
  }
  const uint32_t fvf = FVF_XYZ | (normals ? FVF_NORMAL : 0) | (uvs ? FVF_TEX1 : 0);
  std::vector<float> vertices;
  std::vector<uint16_t> indices;
  std::vector<uint32_t> attributes;
  std::vector<XMaterial> allMaterials;
  std::map<std::pair<size_t, uint64_t>, uint32_t> corners;  // (part, vertex << 32 | normal) -> output vertex
  for (size_t pi = 0; pi < file.parts.size(); ++pi) {
    const XMeshPart& part = file.parts[pi];
    const uint32_t materialBase = (uint32_t)allMaterials.size();
    if (part.materials.empty()) {
      XMaterial white;
      std::memset(&white.material, 0, sizeof white.material);
      white.material.diffuse = {1, 1, 1, 1};
      white.material.specular.a = white.material.emissive.a = 1.0f;
      allMaterials.push_back(white);
    }
    allMaterials.insert(allMaterials.end(), part.materials.begin(), part.materials.end());
    for (size_t f = 0; f < part.faces.size(); ++f) {
      std::vector<uint32_t> out;
      for (size_t c = 0; c < part.faces[f].size(); ++c) {
        const uint32_t v = part.faces[f][c], n = normals ? part.normalFaces[f][c] : 0;
        auto [it, fresh] = corners.try_emplace({pi, (uint64_t)v << 32 | n}, (uint32_t)(vertices.size() / 8));
        if (fresh) {
          const Vec3& p = part.positions[v];
          const Vec3 nv = normals ? part.normals[n] : Vec3{0, 0, 0};
          const auto uv = uvs ? part.uvs[v] : std::pair<float, float>{0, 0};
          vertices.insert(vertices.end(), {p.x, p.y, p.z, nv.x, nv.y, nv.z, uv.first, uv.second});
          if (vertices.size() / 8 > 65535) return 0;
        }
        out.push_back(it->second);
      }
      // The face's material; a list shorter than the faces repeats its last entry.
      const uint32_t material =
          part.faceMaterials.empty() ? 0
          : part.faceMaterials[f < part.faceMaterials.size() ? f : part.faceMaterials.size() - 1];
      for (size_t c = 2; c < out.size(); ++c) {
        indices.insert(indices.end(), {(uint16_t)out[0], (uint16_t)out[c - 1], (uint16_t)out[c]});
        attributes.push_back(materialBase + material);
      }
    }
  }
  if (!CreateMesh3DFVF((uint32_t)attributes.size(), (uint32_t)(vertices.size() / 8), options, fvf, device, mesh))
    return 0;
  uint8_t* vb;
  uint16_t* ib;
  uint32_t* ab;
  Mesh3DLockVertexBuffer(*mesh, 0, reinterpret_cast<void**>(&vb));
  Mesh3DLockIndexBuffer(*mesh, 0, reinterpret_cast<void**>(&ib));
  Mesh3DLockAttributeBuffer(*mesh, 0, &ab);
  const uint32_t stride = Mesh3DGetVertexSize(*mesh);
  for (size_t i = 0; i < vertices.size() / 8; ++i) {
    uint8_t* d = vb + i * stride;
    std::memcpy(d, &vertices[i * 8], 12);
    if (normals) std::memcpy(d + 12, &vertices[i * 8 + 3], 12);
    if (uvs) std::memcpy(d + (normals ? 24 : 12), &vertices[i * 8 + 6], 8);
  }
  std::memcpy(ib, indices.data(), indices.size() * sizeof(uint16_t));
  std::memcpy(ab, attributes.data(), attributes.size() * sizeof(uint32_t));

  *materials = static_cast<MeshMaterial3D*>(std::calloc(allMaterials.size(), sizeof(MeshMaterial3D)));
  if (!*materials) {
    Mesh3DRelease(*mesh);
    *mesh = nullptr;
    return 0;
  }
  for (size_t i = 0; i < allMaterials.size(); ++i) {
    (*materials)[i].material = allMaterials[i].material;
    if (allMaterials[i].hasTexture) (*materials)[i].textureFilename = CopyString(allMaterials[i].texture);
  }
  *materialCount = (uint32_t)allMaterials.size();
  return 1;
}
