// Matrix and vector routines for row vectors in a left-handed space.
#include <cmath>

#include "platform/d3dx.h"

Matrix4* MatrixIdentity(Matrix4* out) {
  *out = {};
  out->_11 = out->_22 = out->_33 = out->_44 = 1.0f;
  return out;
}

Matrix4* MatrixMultiply(Matrix4* out, const Matrix4* a, const Matrix4* b) {
  // The product is built aside because out may still be needed as input:
  // MatrixRotationYawPitchRoll and Vec3Project both pass the same matrix as out and a.
  Matrix4 r;
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
      r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] + a->m[i][3] * b->m[3][j];
  *out = r;
  return out;
}

Matrix4* MatrixTranspose(Matrix4* out, const Matrix4* m) {
  Matrix4 r;
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) r.m[i][j] = m->m[j][i];
  *out = r;
  return out;
}

Matrix4* MatrixInverse(Matrix4* out, float* determinant, const Matrix4* m) {
  // Cofactors in double precision; the adjugate over the determinant.
  double a[16], inv[16];
  // Flattens m row by row, so a[4] is row 1, column 0. From here on m is not read, so out may be
  // m.
  for (int i = 0; i < 16; i++) a[i] = m->m[i / 4][i % 4];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expansion along the first row of a. The cofactors above are stored already transposed (inv[4]
  // is the signed minor of a[1]), so the ones needed here sit at 0, 4, 8 and 12.
  const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // Written before the test, so the caller also receives the 0 of a singular matrix; out is then
  // left untouched. Only an exact 0 is refused.
  if (determinant) *determinant = static_cast<float>(det);
  if (det == 0.0) return nullptr;
  for (int i = 0; i < 16; i++) out->m[i / 4][i % 4] = static_cast<float>(inv[i] / det);
  return out;
}

Matrix4* MatrixTranslation(Matrix4* out, float x, float y, float z) {
  MatrixIdentity(out);
  // With row vectors the offset belongs in the fourth row: (0, 0, 0, 1) times this matrix is (x,
  // y, z, 1).
  out->_41 = x, out->_42 = y, out->_43 = z;
  return out;
}

Matrix4* MatrixScaling(Matrix4* out, float x, float y, float z) {
  *out = {};
  out->_11 = x, out->_22 = y, out->_33 = z, out->_44 = 1.0f;
  return out;
}

Matrix4* MatrixRotationX(Matrix4* out, float angle) {
  const float c = cosf(angle), s = sinf(angle);
  MatrixIdentity(out);
  // A quarter turn (c = 0, s = 1) takes +y to +z.
  out->_22 = c, out->_23 = s, out->_32 = -s, out->_33 = c;
  return out;
}

Matrix4* MatrixRotationY(Matrix4* out, float angle) {
  const float c = cosf(angle), s = sinf(angle);
  MatrixIdentity(out);
  // The minus sits above the diagonal, unlike in the X and Z rotations, so that a quarter turn
  // takes +z to +x.
  out->_11 = c, out->_13 = -s, out->_31 = s, out->_33 = c;
  return out;
}

Matrix4* MatrixRotationZ(Matrix4* out, float angle) {
  const float c = cosf(angle), s = sinf(angle);
  MatrixIdentity(out);
  out->_11 = c, out->_12 = s, out->_21 = -s, out->_22 = c;
  return out;
}

Matrix4* MatrixRotationYawPitchRoll(Matrix4* out, float yaw, float pitch, float roll) {
  Matrix4 z, x, y;
  MatrixRotationZ(&z, roll);
  MatrixRotationX(&x, pitch);
  MatrixRotationY(&y, yaw);
  // A row vector meets the leftmost matrix first, so the order z, x, y applies roll before pitch
  // and yaw.
  MatrixMultiply(out, &z, &x);
  return MatrixMultiply(out, out, &y);
}

namespace {

// The camera's axes: z from the eye towards the target (left-handed) or away from it (right-handed).
Matrix4* LookAt(Matrix4* out, const Vec3* eye, const Vec3* at, const Vec3* up, float towards) {
  Vec3 z = {(at->x - eye->x) * towards, (at->y - eye->y) * towards, (at->z - eye->z) * towards};
  Vec3Normalize(&z, &z);
  Vec3 x;
  // Operand order matters: up (0, 1, 0) and z (0, 0, 1) give x (1, 0, 0). If up is parallel to z,
  // or eye equals at, the product is zero, Vec3Normalize keeps it zero, and both x and y vanish.
  Vec3Cross(&x, up, &z);
  Vec3Normalize(&x, &x);
  Vec3 y;
  // No normalising is needed, as z and x are perpendicular and of length 1.
  Vec3Cross(&y, &z, &x);
  *out = {};
  // The axes fill the columns, so multiplying a row vector takes its dot product with each axis;
  // the fourth row then moves eye to the origin.
  out->_11 = x.x, out->_12 = y.x, out->_13 = z.x;
  out->_21 = x.y, out->_22 = y.y, out->_23 = z.y;
  out->_31 = x.z, out->_32 = y.z, out->_33 = z.z;
  out->_41 = -Vec3Dot(&x, eye), out->_42 = -Vec3Dot(&y, eye), out->_43 = -Vec3Dot(&z, eye);
  out->_44 = 1.0f;
  return out;
}

}  // namespace

Matrix4* MatrixLookAtLH(Matrix4* out, const Vec3* eye, const Vec3* at, const Vec3* up) {
  return LookAt(out, eye, at, up, 1.0f);
}

Matrix4* MatrixLookAtRH(Matrix4* out, const Vec3* eye, const Vec3* at, const Vec3* up) {
  return LookAt(out, eye, at, up, -1.0f);
}

Matrix4* MatrixPerspectiveFovLH(Matrix4* out, float fovy, float aspect, float zNear, float zFar) {
  // Cotangent of half the angle: at 90 degrees it is 1, so a point with y equal to z lands on the
  // top edge.
  const float yScale = 1.0f / tanf(fovy * 0.5f);
  *out = {};
  out->_11 = yScale / aspect;
  out->_22 = yScale;
  // With _43 this sends zNear to depth 0 and zFar to 1 after the division by w, which _34 sets to
  // z. For planes 1 and 101, z = 101 gives (102.01 - 1.01) / 101 = 1. The planes must differ.
  out->_33 = zFar / (zFar - zNear);
  out->_34 = 1.0f;
  out->_43 = -zNear * zFar / (zFar - zNear);
  return out;
}

Matrix4* MatrixOrthoLH(Matrix4* out, float width, float height, float zNear, float zFar) {
  *out = {};
  out->_11 = 2.0f / width;
  out->_22 = 2.0f / height;
  // Depth runs linearly from 0 at zNear to 1 at zFar, as w stays 1.
  out->_33 = 1.0f / (zFar - zNear);
  out->_43 = zNear / (zNear - zFar);
  out->_44 = 1.0f;
  return out;
}

float Vec3Dot(const Vec3* a, const Vec3* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

float Vec3Length(const Vec3* v) { return sqrtf(Vec3Dot(v, v)); }

Vec3* Vec3Cross(Vec3* out, const Vec3* a, const Vec3* b) {
  const Vec3 r = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
  *out = r;
  return out;
}

Vec3* Vec3Normalize(Vec3* out, const Vec3* v) {
  const float length = Vec3Length(v);
  // Dividing by 0 would yield NaN, which LookAt would spread over its matrix.
  if (length == 0.0f) {
    *out = {0.0f, 0.0f, 0.0f};
    return out;
  }
  *out = {v->x / length, v->y / length, v->z / length};
  return out;
}

Vec3* Vec3TransformCoord(Vec3* out, const Vec3* v, const Matrix4* m) {
  const float x = v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + m->_41;
  const float y = v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + m->_42;
  const float z = v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + m->_43;
  const float w = v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + m->_44;
  // A w of 0 has no finite image; the factor 0 puts the result at the origin instead.
  const float k = w != 0.0f ? 1.0f / w : 0.0f;
  *out = {x * k, y * k, z * k};
  return out;
}

Vec3* Vec3TransformNormal(Vec3* out, const Vec3* v, const Matrix4* m) {
  // The fourth row is left out, so a translation does not change a direction.
  const Vec3 r = {v->x * m->_11 + v->y * m->_21 + v->z * m->_31, v->x * m->_12 + v->y * m->_22 + v->z * m->_32,
                  v->x * m->_13 + v->y * m->_23 + v->z * m->_33};
  *out = r;
  return out;
}

Vec3* Vec3Project(Vec3* out, const Vec3* v, const Viewport3D* viewport, const Matrix4* projection,
                  const Matrix4* view, const Matrix4* world) {
  Matrix4 m;
  MatrixIdentity(&m);
  if (world) m = *world;
  if (view) MatrixMultiply(&m, &m, view);
  if (projection) MatrixMultiply(&m, &m, projection);
  Vec3 p;
  Vec3TransformCoord(&p, v, &m);
  if (viewport) {
    // Maps -1..1 to pixels: with x 0 and width 640, p.x = 0 gives 320. y is flipped because pixel
    // rows count downwards, so p.y = 1 lands on viewport->y.
    p.x = viewport->x + viewport->width * (1.0f + p.x) * 0.5f;
    p.y = viewport->y + viewport->height * (1.0f - p.y) * 0.5f;
    p.z = viewport->minZ + p.z * (viewport->maxZ - viewport->minZ);
  }
  *out = p;
  return out;
}
