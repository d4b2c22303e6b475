// Lighting of transformed vertices, worked out here vertex by vertex instead of by GL's lights:
// those shine without end and shape a spot light's cone by a power of the angle, where this
// device's lights stop at their range and fade a spot light across the band between its inner and
// outer cones. Everything is in camera space; the results become the vertices' colours.
#include <cmath>
#include <cstring>

#include "platform/d3dx.h"
#include "platform/device3d_internal.h"

namespace {

// One enabled light, made ready for the vertices of a draw.
struct LightTerm {
  uint32_t type;
  Vec3 position;  // camera space; point and spot lights
  Vec3 towards;   // directional: unit vector towards the light; spot: unit vector along the beam
  float range2;
  float att0, att1, att2;
  float cosInner, cosOuter, falloff;  // spot: cosines of half the inner and outer cone angles
  Color4 ambient;   // times the material's ambient
  Color4 diffuse;
  Color4 specular;  // times the material's specular
};

Color4 Times(const Color4& a, const Color4& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void AddScaled(Color4* sum, const Color4& c, float f) {
  sum->r += c.r * f;
  sum->g += c.g * f;
  sum->b += c.b * f;
}

uint32_t Channel(float c) {
  if (!(c > 0.0f)) return 0;
  if (c >= 1.0f) return 255;
  return static_cast<uint32_t>(c * 255.0f + 0.5f);
}

uint32_t Pack(const Color4& c, float alpha) {
  return Channel(alpha) << 24 | Channel(c.r) << 16 | Channel(c.g) << 8 | Channel(c.b);
}

Color4 Unpack(uint32_t argb) {
  return {((argb >> 16) & 255) / 255.0f, ((argb >> 8) & 255) / 255.0f, (argb & 255) / 255.0f, (argb >> 24) / 255.0f};
}

Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 Unit(const Vec3& v) {
  Vec3 out;
  Vec3Normalize(&out, &v);
  return out;
}

int PrepareLights(const Device3D* d, LightTerm* out) {
  const Material3D& m = d->material;
  int n = 0;
  for (uint32_t i = 0; i < kLights3D; i++) {
    if (!d->lightOn[i]) continue;
    const Light3D& l = d->lights[i];
    LightTerm& t = out[n++];
    t.type = l.type;
    Vec3TransformCoord(&t.position, &l.position, &d->view);
    Vec3 beam;
    Vec3TransformNormal(&beam, &l.direction, &d->view);
    beam = Unit(beam);
    t.towards = l.type == LIGHT_DIRECTIONAL ? Vec3{-beam.x, -beam.y, -beam.z} : beam;
    t.range2 = l.range * l.range;
    // No attenuation given at all counts as none.
    const bool none = l.attenuation0 == 0.0f && l.attenuation1 == 0.0f && l.attenuation2 == 0.0f;
    t.att0 = none ? 1.0f : l.attenuation0;
    t.att1 = l.attenuation1;
    t.att2 = l.attenuation2;
    t.cosInner = std::cos(l.theta * 0.5f);
    t.cosOuter = std::cos(l.phi * 0.5f);
    t.falloff = l.falloff;
    t.ambient = Times(l.ambient, m.ambient);
    t.diffuse = l.diffuse;
    t.specular = Times(l.specular, m.specular);
  }
  return n;
}

// The share of a light that reaches a point (attenuation times the spot factor), 0 when none does,
// and the unit vector from the point towards the light.
float Reach(const LightTerm& t, const Vec3& p, Vec3* towards) {
  if (t.type == LIGHT_DIRECTIONAL) {
    *towards = t.towards;
    return 1.0f;
  }
  const Vec3 to = Sub(t.position, p);
  const float d2 = Dot(to, to);
  if (d2 > t.range2) return 0.0f;
  const float d = std::sqrt(d2);
  *towards = d > 0.0f ? Vec3{to.x / d, to.y / d, to.z / d} : Vec3{0, 0, 0};
  const float denominator = t.att0 + t.att1 * d + t.att2 * d2;
  float share = denominator > 0.0f ? 1.0f / denominator : 1.0f;
  if (t.type == LIGHT_SPOT) {
    const float rho = -Dot(*towards, t.towards);
    if (rho <= t.cosInner) {
      if (rho <= t.cosOuter) return 0.0f;
      share *= std::pow((rho - t.cosOuter) / (t.cosInner - t.cosOuter), t.falloff);
    }
  }
  return share;
}

// Normals go through the inverse transpose of the world-view matrix, so that scaled and sheared
// objects keep their normals upright on their faces.
Matrix4 NormalMatrix(const Matrix4& worldView) {
  Matrix4 m = worldView;
  m._41 = m._42 = m._43 = 0.0f;
  Matrix4 inverse;
  if (!MatrixInverse(&inverse, nullptr, &m)) return m;
  Matrix4 out;
  return *MatrixTranspose(&out, &inverse);
}

}  // namespace

bool Lit3D(const Device3D* d, uint32_t fvf) {
  return (fvf & FVF_POSITION_MASK) != FVF_XYZRHW && d->rs[RS_LIGHTING];
}

void LightVertices3D(Device3D* d, const uint8_t* base, uint32_t stride, int normalOffset, int diffuseOffset,
                     uint32_t first, uint32_t end) {
  d->litDiffuse.resize(end);
  d->litSpecular.resize(end);
  LightTerm lights[kLights3D];
  const int count = PrepareLights(d, lights);
  Matrix4 worldView;
  MatrixMultiply(&worldView, &d->world, &d->view);
  const Matrix4 normalMatrix = NormalMatrix(worldView);
  const Material3D& m = d->material;
  const uint32_t* rs = d->rs;
  const bool vertexDiffuse = diffuseOffset >= 0 && rs[RS_COLORVERTEX] && rs[RS_DIFFUSEMATERIALSOURCE] == MCS_COLOR1;
  const bool highlights = rs[RS_SPECULARENABLE] != 0;
  const bool localViewer = rs[RS_LOCALVIEWER] != 0;
  const bool normalize = rs[RS_NORMALIZENORMALS] != 0;
  // What every vertex gets whatever the lights: emission and the global ambient.
  const Color4 global = Unpack(rs[RS_AMBIENT]);
  Color4 base0 = m.emissive;
  AddScaled(&base0, Times(global, m.ambient), 1.0f);
  for (uint32_t i = first; i < end; i++) {
    const uint8_t* v = base + static_cast<size_t>(i) * stride;
    Vec3 position, p;
    memcpy(&position, v, sizeof position);
    Vec3TransformCoord(&p, &position, &worldView);
    Vec3 n = {0, 0, 0};
    if (normalOffset >= 0) {
      Vec3 normal;
      memcpy(&normal, v + normalOffset, sizeof normal);
      Vec3TransformNormal(&n, &normal, &normalMatrix);
      if (normalize) n = Unit(n);
    }
    Color4 materialDiffuse = m.diffuse;
    if (vertexDiffuse) {
      uint32_t argb;
      memcpy(&argb, v + diffuseOffset, sizeof argb);
      materialDiffuse = Unpack(argb);
    }
    const Vec3 eye = localViewer ? Unit(Vec3{-p.x, -p.y, -p.z}) : Vec3{0, 0, 1};
    Color4 colour = base0, diffuse = {0, 0, 0, 0}, specular = {0, 0, 0, 0};
    for (int k = 0; k < count; k++) {
      const LightTerm& t = lights[k];
      Vec3 towards;
      const float share = Reach(t, p, &towards);
      if (share <= 0.0f) continue;
      AddScaled(&colour, t.ambient, share);
      const float facing = Dot(n, towards);
      if (facing <= 0.0f) continue;
      AddScaled(&diffuse, t.diffuse, facing * share);
      if (!highlights) continue;
      const Vec3 half = Unit(Vec3{towards.x + eye.x, towards.y + eye.y, towards.z + eye.z});
      const float along = Dot(n, half);
      if (along > 0.0f) AddScaled(&specular, t.specular, std::pow(along, m.power) * share);
    }
    AddScaled(&colour, Times(diffuse, materialDiffuse), 1.0f);
    d->litDiffuse[i] = Pack(colour, materialDiffuse.a);
    d->litSpecular[i] = Pack(specular, 1.0f);
  }
}
