// X-file text of a layer's textured quad: the standard templates, a header and one four-cornered
// mesh with its material, texture, normal and texture coordinates.
#include "graphics/d3d/layer_quad_text.h"

#include <cstdio>
#include <string>

#include "base/text_helpers.h"

namespace {

// Turns a layer's quad settings into a complete X file in memory: templates, header, then one mesh
// of a single four-cornered face. QuadPlane picks the plane, QuadCorners computes positions and
// normal from centre, width and height, and WriteQuadXText puts them into text with the material
// and texture name. The order of the values in the text has to follow the member order of the
// templates. The text is put together in a string first and copied to the caller's buffer only if
// it fits.
const char kTemplates[] =
    "xof 0302txt 0064\n"
    "template Header {\n\t<3D82AB43-62DA-11cf-AB39-0020AF71E433>\n\tWORD major;\n\tWORD minor;\n\tDWORD flags;\n}\n"
    "template Vector {\n\t<3D82AB5E-62DA-11cf-AB39-0020AF71E433>\n\tFLOAT x;\n\tFLOAT y;\n\tFLOAT z;\n}\n"
    "template Coords2d {\n\t<F6F23F44-7686-11cf-8F52-0040333594A3>\n\tFLOAT u;\n\tFLOAT v;\n}\n"
    "template ColorRGBA {\n\t<35FF44E0-6C7C-11cf-8F52-0040333594A3>\n\tFLOAT red;\n\tFLOAT green;\n\tFLOAT blue;\n"
    "\tFLOAT alpha;\n}\n"
    "template ColorRGB {\n\t<D3E16E81-7835-11cf-8F52-0040333594A3>\n\tFLOAT red;\n\tFLOAT green;\n\tFLOAT blue;\n}\n"
    "template TextureFilename {\n\t<A42790E1-7810-11cf-8F52-0040333594A3>\n\tSTRING filename;\n}\n"
    "template Material {\n\t<3D82AB4D-62DA-11cf-AB39-0020AF71E433>\n\tColorRGBA faceColor;\n\tFLOAT power;\n"
    "\tColorRGB specularColor;\n\tColorRGB emissiveColor;\n\t[...]\n}\n"
    "template MeshFace {\n\t<3D82AB5F-62DA-11cf-AB39-0020AF71E433>\n\tDWORD nFaceVertexIndices;\n"
    "\tarray DWORD faceVertexIndices[nFaceVertexIndices];\n}\n"
    "template MeshTextureCoords {\n\t<F6F23F40-7686-11cf-8F52-0040333594A3>\n\tDWORD nTextureCoords;\n"
    "\tarray Coords2d textureCoords[nTextureCoords];\n}\n"
    "template MeshMaterialList {\n\t<F6F23F42-7686-11cf-8F52-0040333594A3>\n\tDWORD nMaterials;\n\tDWORD nFaceIndexes;\n"
    "\tarray DWORD faceIndexes[nFaceIndexes];\n\t[Material]\n}\n"
    "template MeshNormals {\n\t<F6F23F43-7686-11cf-8F52-0040333594A3>\n\tDWORD nNormals;\n\tarray Vector normals[nNormals];\n"
    "\tDWORD nFaceNormals;\n\tarray MeshFace faceNormals[nFaceNormals];\n}\n"
    "template Mesh {\n\t<3D82AB44-62DA-11cf-AB39-0020AF71E433>\n\tDWORD nVertices;\n\tarray Vector vertices[nVertices];\n"
    "\tDWORD nFaces;\n\tarray MeshFace faces[nFaces];\n\t[...]\n}\n";

// The text is returned as a string, so the local buffer does not outlive the call.
std::string Num(float value) {
  char text[32];
  FloatToText(value, 8, text);
  return text;
}

// "a;b;c;" with TABs between the items.
std::string Values(const float* values, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += Num(values[i]) + ";" + (i + 1 < count ? "\t" : "");
  return out;
}

}  // namespace

// The range is tested before the cast, since converting a float that does not fit an int is
// undefined. 1.7 gives plane 1, while 3.0 and -1.0 give plane 0.
int QuadPlane(const LayerMeshLayer* layer) {
  float p = layer->plane;
  return p >= 0.0f && p < 3.0f ? (int)p : 0;
}

void QuadCorners(const LayerMeshLayer* layer, float corners[4][3], float normal[3]) {
  // Half-width (w) and half-height (h) steps of corners 0..3 along x, y, z for planes YZ, XZ, XY.
  struct Step { int8_t x, y, z; };
  // Rows are planes and columns are corners. For plane 2 with centre 0, width 4 and height 2, the
  // corners come out as (2, 1, 0), (-2, 1, 0), (-2, -1, 0) and (2, -1, 0).
  static const Step kW[3][4] = {{{0, 0, 1}, {0, 0, 1}, {0, 0, -1}, {0, 0, -1}},
                                {{1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {1, 0, 0}},
                                {{1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {1, 0, 0}}};
  static const Step kH[3][4] = {{{0, -1, 0}, {0, 1, 0}, {0, 1, 0}, {0, -1, 0}},
                                {{0, 0, -1}, {0, 0, -1}, {0, 0, 1}, {0, 0, 1}},
                                {{0, 1, 0}, {0, 1, 0}, {0, -1, 0}, {0, -1, 0}}};
  const float* c = layer->centre;
  const float hw = layer->width / 2, hh = layer->height / 2;
  const int plane = QuadPlane(layer);
  for (int k = 0; k < 4; ++k) {
    const Step& w = kW[plane][k];
    const Step& h = kH[plane][k];
    corners[k][0] = c[0] + w.x * hw + h.x * hh;
    corners[k][1] = c[1] + w.y * hw + h.y * hh;
    corners[k][2] = c[2] + w.z * hw + h.z * hh;
  }
  // The plane number is also the index of the axis the quad does not extend along, so the normal
  // is +x for plane 0, +y for 1 and +z for 2.
  for (int i = 0; i < 3; ++i) normal[i] = i == plane ? 1.0f : 0.0f;
}

uint32_t WriteQuadXText(const LayerMeshLayer* layer, char* text) {
  float corners[4][3], normal[3];
  QuadCorners(layer, corners, normal);
  const Material3D& m = layer->material;
  const float diffuse[4] = {m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a};
  const float specular[3] = {m.specular.r, m.specular.g, m.specular.b};
  const float emissive[3] = {m.emissive.r, m.emissive.g, m.emissive.b};
  std::string s = kTemplates;
  s += "Header{\t1;\t0;\t1;\t}\n";
  s += "Mesh {\n\t4;\n";
  // Values already ends each number with a semicolon; the extra comma separates vertices and the
  // extra semicolon after the last one closes the array.
  for (int k = 0; k < 4; ++k) s += "\t" + Values(corners[k], 3) + (k < 3 ? ",\n" : ";\n");
  // One face that uses the four corners in order, so the order from QuadCorners decides which way
  // the face winds.
  s += "\t1;\n\t4;0,1,2,3;;\n";
  // One material, one face, and that face uses material 0.
  s += "\tMeshMaterialList {\n\t\t1;\n\t\t1;\n\t\t0;;\n";
  // Face colour, power, specular, emissive: the order of the Material template, which has no
  // member for the layer's ambient colour.
  s += "\t\tMaterial {\n\t\t\t" + Values(diffuse, 4) + ";\n\t\t\t" + Num(m.power) + ";\n";
  s += "\t\t\t" + Values(specular, 3) + ";\n\t\t\t" + Values(emissive, 3) + ";\n";
  s += "\t\t\tTextureFilename {\n\t\t\t\t\"" + std::string(layer->textureName) + "\";\n\t\t\t}\n\t\t}\n\t}\n";
  // A flat quad needs one normal only; all four corners refer to normal 0.
  s += "\tMeshNormals {\n\t\t1;\n\t\t" + Values(normal, 3) + ";\n\t\t1;\n\t\t4;0,0,0,0;;\n\t}\n";
  s += "\tMeshTextureCoords {\n\t\t4;\n";
  // The layer's u and v start at a different corner than QuadCorners, so they are swapped in
  // pairs. With the default values, corner 0 takes u[1], v[1] = (1, 0) and corner 1 takes (0, 0);
  // on plane 2 these are the +x and -x ends of the upper edge.
  const int order[4] = {1, 0, 3, 2};
  for (int k = 0; k < 4; ++k) {
    const float uv[2] = {layer->u[order[k]], layer->v[order[k]]};
    s += "\t\t" + Values(uv, 2) + (k < 3 ? "\n" : ";\n");
  }
  s += "\t}\n}\n";
  // The terminator counts too, so the longest text that fits has 3839 characters. On 0 the
  // caller's buffer is left untouched.
  if (s.size() + 1 > kQuadXTextSize) return 0;
  s.copy(text, s.size());
  text[s.size()] = 0;
  return (uint32_t)s.size();
}
