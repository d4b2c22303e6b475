// The device's state: render and texture-stage states, transforms, lights, the material and the
// bound textures, their defaults, and their translation into GL state before each draw (lights and
// the material are applied per vertex in device3d_lighting.cpp).
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/d3dx.h"
#include "platform/device3d_internal.h"

namespace {

// Stores the device's state as plain values and translates it into GL calls at every draw. Setters
// check and record, and GL sees nothing of it until Device3DApplyDrawState loads the matrices and
// viewport and then runs the raster, fog and stage steps. Small mapping functions turn state
// values into GL enums, and the stage code builds one GL combiner per enabled texture stage.
// Sampler settings are the exception to the full rewrite, being cached per texture.
// Device3DResetState reads the current target and automatic depth surface, so both must be in
// place before it runs.
const Matrix4 kIdentity = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};

// For row vectors the left matrix acts first, so Multiply(world, view) takes a point through world
// and then view.
Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
  Matrix4 r;
  return *MatrixMultiply(&r, &a, &b);
}

// A row-major matrix for row vectors, read by GL as column-major for column vectors, is the same
// transformation: the array loads unchanged.
void Load(const Matrix4& m) { glLoadMatrixf(&m._11); }

// The table is indexed by the state value itself; 0 and anything past CMP_ALWAYS both let
// everything pass.
GLenum Cmp(uint32_t v) {
  static const GLenum map[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  return v <= CMP_ALWAYS ? map[v] : GL_ALWAYS;
}

// Unknown factors become GL_ONE. The two BOTH modes set a pair of factors at once, so SetRaster
// handles them before coming here.
GLenum BlendFactor(uint32_t v) {
  switch (v) {
    case BLEND_ZERO: return GL_ZERO;
    case BLEND_ONE: return GL_ONE;
    case BLEND_SRCCOLOR: return GL_SRC_COLOR;
    case BLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA: return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_DESTALPHA: return GL_DST_ALPHA;
    case BLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case BLEND_DESTCOLOR: return GL_DST_COLOR;
    case BLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case BLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
  }
}

// The SAT forms stop at the limits and the plain ones wrap: in an 8-bit buffer, incrementing 255
// stays at 255 or goes to 0.
GLenum StencilOp(uint32_t v) {
  switch (v) {
    case STENCILOP_ZERO: return GL_ZERO;
    case STENCILOP_REPLACE: return GL_REPLACE;
    case STENCILOP_INCRSAT: return GL_INCR;
    case STENCILOP_DECRSAT: return GL_DECR;
    case STENCILOP_INVERT: return GL_INVERT;
    case STENCILOP_INCR: return GL_INCR_WRAP;
    case STENCILOP_DECR: return GL_DECR_WRAP;
    default: return GL_KEEP;
  }
}

// Reorders ARGB into GL's red, green, blue, alpha: 0x80FF0000 becomes (1, 0, 0, 0.502).
void ArgbToFloats(uint32_t c, float out[4]) {
  out[0] = ((c >> 16) & 255) / 255.0f;
  out[1] = ((c >> 8) & 255) / 255.0f;
  out[2] = (c & 255) / 255.0f;
  out[3] = (c >> 24) / 255.0f;
}

// Add smooth is arg2 * (1 - arg1) + arg1, the modulate-add combiner of GL_ATI_texture_env_combine3.
bool AddSmoothBuilt() {
  // -1 means not asked yet. Once a context has answered, 0 or 1 is kept for the life of the
  // process.
  static int built = -1;
  if (built < 0) {
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!ext) return false;  // no context yet: ask again later
    built = strstr(ext, "GL_ATI_texture_env_combine3") != nullptr;
  }
  return built == 1;
}

// The stage-state setter refuses whatever this refuses, so SetCombiner needs a case for each
// operation accepted here.
int StageOpKnown(uint32_t op) {
  switch (op) {
    case TOP_ADDSMOOTH:
      return AddSmoothBuilt();
    case TOP_DISABLE: case TOP_SELECTARG1: case TOP_SELECTARG2: case TOP_MODULATE: case TOP_MODULATE2X:
    case TOP_MODULATE4X: case TOP_ADD: case TOP_ADDSIGNED: case TOP_ADDSIGNED2X: case TOP_SUBTRACT:
    case TOP_BLENDDIFFUSEALPHA: case TOP_BLENDTEXTUREALPHA: case TOP_BLENDFACTORALPHA: case TOP_BLENDCURRENTALPHA:
    case TOP_DOTPRODUCT3: case TOP_LERP:
      return 1;
    default:
      return 0;
  }
}

// The low four bits choose the source and bits 4 and 5 may carry modifiers; any higher bit makes
// the argument invalid.
int StageArgKnown(uint32_t arg) { return (arg & 0xF) <= TA_TFACTOR && (arg & ~0x3Fu) == 0; }

// The projection GL gets for transformed vertices: ours, then y turned over (our rows run from the
// top), depth 0..1 widened to GL's -1..1, and half a pixel of shift so pixel centres fall on whole
// viewport coordinates.
Matrix4 GlProjection(const Matrix4& p, const Viewport3D& v) {
  Matrix4 c = kIdentity;
  c._22 = -1.0f;
  c._33 = 2.0f;
  // The fourth row is scaled by w, so the shift survives the perspective divide. On a 640-wide
  // viewport a pixel spans 2/640 of GL's cube, and 1/640 is half of it.
  c._41 = 1.0f / v.width;
  c._42 = 1.0f / v.height;
  c._43 = -1.0f;
  return Multiply(p, c);
}

// Pre-transformed vertices arrive as (x, y, z, 1) * w with w = 1 / rhw: target pixels to GL's cube.
Matrix4 ScreenProjection(uint32_t w, uint32_t h) {
  // At width 640, x = 0 maps to -1 + 1/640 and x = 639 to 1 - 1/640, the centres of the first and
  // last pixels. y is not negated: row 0 goes to GL's bottom row, where GlProjection's turned-over
  // y also puts the top.
  Matrix4 m = {};
  m._11 = 2.0f / w;
  m._22 = 2.0f / h;
  m._33 = 2.0f;
  m._41 = 1.0f / w - 1.0f;
  m._42 = 1.0f / h - 1.0f;
  m._43 = -1.0f;
  m._44 = 1.0f;
  return m;
}

void SetRaster(Device3D* d) {
  const uint32_t* rs = d->rs;
  glPolygonMode(GL_FRONT_AND_BACK, rs[RS_FILLMODE] == FILL_POINT ? GL_POINT
                                   : rs[RS_FILLMODE] == FILL_WIREFRAME ? GL_LINE
                                                                       : GL_FILL);
  glShadeModel(rs[RS_SHADEMODE] == SHADE_FLAT ? GL_FLAT : GL_SMOOTH);
  // Our y runs down and the projection turns it over, so a face that looks clockwise on the screen
  // is counter-clockwise to GL.
  if (rs[RS_CULLMODE] == CULL_NONE) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    // Any mode other than none and CULL_CW culls GL's back faces, which look counter-clockwise on
    // the screen.
    glCullFace(rs[RS_CULLMODE] == CULL_CW ? GL_FRONT : GL_BACK);
  }
  if (d->depth && rs[RS_ZENABLE] != ZB_FALSE) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(Cmp(rs[RS_ZFUNC]));
    glDepthMask(rs[RS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
  } else {
    // With the depth test off GL writes no depth either, so the mask needs no change here.
    glDisable(GL_DEPTH_TEST);
  }
  if (rs[RS_ZBIAS]) {
    // Each step of bias pulls the depth four of its smallest steps nearer.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The offset is switched on for all three kinds because the fill mode may draw triangles as
    // lines or points.
    glEnable(GL_POLYGON_OFFSET_LINE);
    glEnable(GL_POLYGON_OFFSET_POINT);
    // The bias is capped at 16, giving at most -64 units, and the slope factor is 0, so a face's
    // tilt makes no difference.
    glPolygonOffset(0.0f, -4.0f * static_cast<float>(rs[RS_ZBIAS] > 16 ? 16 : rs[RS_ZBIAS]));
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_POLYGON_OFFSET_LINE);
    glDisable(GL_POLYGON_OFFSET_POINT);
  }
  if (rs[RS_ALPHATESTENABLE]) {
    glEnable(GL_ALPHA_TEST);
    // Only the low eight bits of the reference count: 128 becomes about 0.502.
    glAlphaFunc(Cmp(rs[RS_ALPHAFUNC]), (rs[RS_ALPHAREF] & 255) / 255.0f);
  } else {
    glDisable(GL_ALPHA_TEST);
  }
  if (rs[RS_ALPHABLENDENABLE]) {
    glEnable(GL_BLEND);
    // These two modes fix both factors and ignore the destination blend state.
    if (rs[RS_SRCBLEND] == BLEND_BOTHSRCALPHA)
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    else if (rs[RS_SRCBLEND] == BLEND_BOTHINVSRCALPHA)
      glBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
    else
      glBlendFunc(BlendFactor(rs[RS_SRCBLEND]), BlendFactor(rs[RS_DESTBLEND]));
  } else {
    glDisable(GL_BLEND);
  }
  // A D16 depth surface has no stencil bits, so the test stays off whatever the state says.
  if (d->depth && d->depth->format != FORMAT_D16 && rs[RS_STENCILENABLE]) {
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(Cmp(rs[RS_STENCILFUNC]), static_cast<GLint>(rs[RS_STENCILREF]), rs[RS_STENCILMASK]);
    glStencilOp(StencilOp(rs[RS_STENCILFAIL]), StencilOp(rs[RS_STENCILZFAIL]), StencilOp(rs[RS_STENCILPASS]));
    glStencilMask(rs[RS_STENCILWRITEMASK]);
  } else {
    glDisable(GL_STENCIL_TEST);
  }
  if (rs[RS_DITHERENABLE])
    glEnable(GL_DITHER);
  else
    glDisable(GL_DITHER);
  // GL lights nothing, but its normals still feed the generated texture coordinates, where their
  // length matters.
  if (rs[RS_NORMALIZENORMALS])
    glEnable(GL_NORMALIZE);
  else
    glDisable(GL_NORMALIZE);
}

// Sampler states live in the GL texture object: write them when they differ from the last ones.
void ApplySampler(Texture3D* t, const uint32_t* tss) {
  // The order here must stay in step with the want[] indices below and with the seven words cached
  // in the texture. The texture must already be bound, since the calls below act on the bound one.
  const uint32_t want[7] = {tss[TSS_ADDRESSU], tss[TSS_ADDRESSV], tss[TSS_MAGFILTER], tss[TSS_MINFILTER],
                            tss[TSS_MIPFILTER], tss[TSS_MAXANISOTROPY], tss[TSS_BORDERCOLOR]};
  if (t->samplerValid && memcmp(want, t->sampler, sizeof want) == 0) return;
  memcpy(t->sampler, want, sizeof want);
  t->samplerValid = 1;
  auto address = [](uint32_t v) -> GLint {
    switch (v) {
      case TADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
      case TADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
      case TADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
      default: return GL_REPEAT;
    }
  };
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, address(want[0]));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, address(want[1]));
  // GL keeps anisotropy as a separate setting, so an anisotropic filter counts as linear here.
  const bool magLinear = want[2] == TEXF_LINEAR || want[2] == TEXF_ANISOTROPIC;
  const bool minLinear = want[3] == TEXF_LINEAR || want[3] == TEXF_ANISOTROPIC;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
  GLint minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
  // Without a mip filter only the base level is read. Linear minification with a point mip filter
  // gives GL_LINEAR_MIPMAP_NEAREST, which blends within one level but not between levels.
  if (want[4] == TEXF_POINT) minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  if (want[4] == TEXF_LINEAR) minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  const bool aniso = want[2] == TEXF_ANISOTROPIC || want[3] == TEXF_ANISOTROPIC;
  // Writing 1 also clears a higher anisotropy left in the texture by earlier settings.
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, aniso && want[5] > 1 ? static_cast<float>(want[5]) : 1.0f);
  float border[4];
  ArgbToFloats(want[6], border);
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
}

struct CombineArg {
  GLenum source, operand;
};

// Turns one stage argument into a GL source and operand. The current value at stage 0 is the
// vertex colour, as no earlier stage exists. Alpha combiners take only alpha operands, so `alpha`
// forces one just as the replicate modifier does for colour.
CombineArg Arg(uint32_t stage, uint32_t arg, bool alpha) {
  CombineArg a;
  switch (arg & 0xF) {
    case TA_DIFFUSE: a.source = GL_PRIMARY_COLOR; break;
    case TA_TEXTURE: a.source = GL_TEXTURE; break;
    case TA_TFACTOR: a.source = GL_CONSTANT; break;
    default: a.source = stage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS; break;
  }
  const bool complement = (arg & TA_COMPLEMENT) != 0;
  if (alpha || (arg & TA_ALPHAREPLICATE))
    a.operand = complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
  else
    a.operand = complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
  return a;
}

// The default case answers GL_ONE_MINUS_SRC_ALPHA, the one operand left from those Arg can
// produce.
GLenum Complement(GLenum operand) {
  switch (operand) {
    case GL_SRC_COLOR: return GL_ONE_MINUS_SRC_COLOR;
    case GL_ONE_MINUS_SRC_COLOR: return GL_SRC_COLOR;
    case GL_SRC_ALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    default: return GL_SRC_ALPHA;
  }
}

// One half (colour or alpha) of a stage as a GL combiner.
void SetCombiner(uint32_t stage, bool alpha, uint32_t op, uint32_t arg0, uint32_t arg1, uint32_t arg2) {
  const GLenum modeName = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
  const GLenum scaleName = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
  const GLenum sourceName[3] = {GLenum(alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB), GLenum(alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB),
                                GLenum(alpha ? GL_SRC2_ALPHA : GL_SRC2_RGB)};
  const GLenum operandName[3] = {GLenum(alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB),
                                 GLenum(alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB),
                                 GLenum(alpha ? GL_OPERAND2_ALPHA : GL_OPERAND2_RGB)};
  // GL interpolates as source 0 * source 2 + source 1 * (1 - source 2), so the third slot holds
  // the blend weight. Two-input modes ignore it and keep this filler.
  CombineArg args[3] = {Arg(stage, arg1, alpha), Arg(stage, arg2, alpha), {GL_PREVIOUS, GL_SRC_ALPHA}};
  GLenum mode = GL_MODULATE;
  float scale = 1.0f;
  switch (op) {
    case TOP_DISABLE:  // alpha of an enabled stage: pass the current value on
      mode = GL_REPLACE;
      args[0] = {stage == 0 ? GLenum(GL_PRIMARY_COLOR) : GLenum(GL_PREVIOUS), GL_SRC_ALPHA};
      break;
    case TOP_SELECTARG1: mode = GL_REPLACE; break;
    case TOP_SELECTARG2: mode = GL_REPLACE; args[0] = args[1]; break;
    case TOP_MODULATE: break;
    // GL applies the scale after combining and then clamps. It is written for every operation, so
    // a 2 or 4 does not linger into the next draw.
    case TOP_MODULATE2X: scale = 2.0f; break;
    case TOP_MODULATE4X: scale = 4.0f; break;
    case TOP_ADD: mode = GL_ADD; break;
    case TOP_ADDSIGNED: mode = GL_ADD_SIGNED; break;
    case TOP_ADDSIGNED2X: mode = GL_ADD_SIGNED; scale = 2.0f; break;
    case TOP_SUBTRACT: mode = GL_SUBTRACT; break;
    case TOP_ADDSMOOTH:
      mode = GL_MODULATE_ADD_ATI;  // source 0 * source 2 + source 1
      // The complement must be copied from arg1 before the swap. The result is arg2 * (1 - arg1) +
      // arg1, so 0.5 and 0.5 give 0.75.
      args[2] = args[0];
      args[2].operand = Complement(args[0].operand);
      std::swap(args[0], args[1]);
      break;
    case TOP_BLENDDIFFUSEALPHA: mode = GL_INTERPOLATE; args[2] = {GL_PRIMARY_COLOR, GL_SRC_ALPHA}; break;
    case TOP_BLENDTEXTUREALPHA: mode = GL_INTERPOLATE; args[2] = {GL_TEXTURE, GL_SRC_ALPHA}; break;
    case TOP_BLENDFACTORALPHA: mode = GL_INTERPOLATE; args[2] = {GL_CONSTANT, GL_SRC_ALPHA}; break;
    case TOP_BLENDCURRENTALPHA:
      mode = GL_INTERPOLATE;
      args[2] = {stage == 0 ? GLenum(GL_PRIMARY_COLOR) : GLenum(GL_PREVIOUS), GL_SRC_ALPHA};
      break;
    // GL_DOT3_RGBA also writes the dot product to alpha, overriding the alpha combiner. GL has no
    // dot product for the alpha half, so that half gets a plain modulate.
    case TOP_DOTPRODUCT3: mode = alpha ? GL_MODULATE : GL_DOT3_RGBA; break;
    // arg0 is the weight of arg1: weight 0.25 with arg1 = 1 and arg2 = 0 gives 0.25.
    case TOP_LERP: mode = GL_INTERPOLATE; args[2] = Arg(stage, arg0, alpha); break;
  }
  glTexEnvi(GL_TEXTURE_ENV, modeName, static_cast<GLint>(mode));
  glTexEnvf(GL_TEXTURE_ENV, scaleName, scale);
  for (int i = 0; i < 3; i++) {
    glTexEnvi(GL_TEXTURE_ENV, sourceName[i], static_cast<GLint>(args[i].source));
    glTexEnvi(GL_TEXTURE_ENV, operandName[i], static_cast<GLint>(args[i].operand));
  }
}

// COUNT2 on two-component coordinates: (u, v, 1, 0) through our matrix; GL hands (u, v, 0, 1).
void LoadTextureTransform(const Matrix4& m) {
  // Our third row moves to GL's fourth column, because GL's constant 1 arrives in the fourth
  // coordinate. With _31 = 0.25 and an otherwise identity matrix, u 0.5 becomes 0.75. The last
  // column keeps q at 1, so nothing is divided.
  const float gl[16] = {m._11, m._12, 0, 0, m._21, m._22, 0, 0, 0, 0, 0, 0, m._31, m._32, 0, 1};
  glLoadMatrixf(gl);
}

// Camera-space coordinates for the active texture unit; eye planes are given under an identity
// modelview so that they stand in camera space.
void SetTexGen(uint32_t generate) {
  const GLenum coords[3] = {GL_S, GL_T, GL_R};
  const GLenum enables[3] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R};
  // This path leaves the matrix mode alone, so the caller's texture matrix stays selected.
  if (generate == TCI_PASSTHRU) {
    for (GLenum e : enables) glDisable(e);
    glDisable(GL_TEXTURE_GEN_Q);
    return;
  }
  const GLint mode = generate == TCI_CAMERASPACENORMAL ? GL_NORMAL_MAP
                     : generate == TCI_CAMERASPACEPOSITION ? GL_EYE_LINEAR
                                                           : GL_REFLECTION_MAP;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // GL multiplies an eye plane by the inverse of the modelview matrix current at this moment;
  // under the world-view matrix the planes would end up in object space.
  glLoadIdentity();
  for (int c = 0; c < 3; ++c) {
    glTexGeni(coords[c], GL_TEXTURE_GEN_MODE, mode);
    if (mode == GL_EYE_LINEAR) {
      float plane[4] = {0, 0, 0, 0};
      // The planes are the unit axes, so s, t and r become the camera-space x, y and z.
      plane[c] = 1.0f;
      glTexGenfv(coords[c], GL_EYE_PLANE, plane);
    }
    glEnable(enables[c]);
  }
  glPopMatrix();
  // SetStages loads the texture matrix straight after this call, so its mode must be selected
  // again.
  glMatrixMode(GL_TEXTURE);
  // q is not generated; it comes from the constant 1 that Submit sets for stages without a
  // coordinate array.
  glDisable(GL_TEXTURE_GEN_Q);
}

void SetFog(Device3D* d, bool screen) {
  const uint32_t* rs = d->rs;
  // The table mode wins when both are set, and the vertex mode is used only when there is no table
  // mode.
  const uint32_t mode = rs[RS_FOGTABLEMODE] != FOG_NONE ? rs[RS_FOGTABLEMODE] : rs[RS_FOGVERTEXMODE];
  // Screen-space vertices are drawn under an identity modelview and have no camera-space depth for
  // GL to take fog from.
  if (screen || !rs[RS_FOGENABLE] || mode == FOG_NONE || mode > FOG_LINEAR) {
    glDisable(GL_FOG);
    return;
  }
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, mode == FOG_EXP ? GL_EXP : mode == FOG_EXP2 ? GL_EXP2 : GL_LINEAR);
  // Float-valued states are kept in 32-bit words like all the others and are turned back into
  // floats here.
  glFogf(GL_FOG_START, StateFloat3D(rs[RS_FOGSTART]));
  glFogf(GL_FOG_END, StateFloat3D(rs[RS_FOGEND]));
  glFogf(GL_FOG_DENSITY, StateFloat3D(rs[RS_FOGDENSITY]));
  float colour[4];
  ArgbToFloats(rs[RS_FOGCOLOR], colour);
  glFogfv(GL_FOG_COLOR, colour);
  glHint(GL_FOG_HINT, rs[RS_FOGTABLEMODE] != FOG_NONE ? GL_NICEST : GL_FASTEST);
#ifdef GL_FOG_DISTANCE_MODE_NV
  // Asked once, at the first draw with fog, when a context is already current.
  static const bool radial = [] {
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return ext && strstr(ext, "GL_NV_fog_distance") != nullptr;
  }();
  if (radial) glFogi(GL_FOG_DISTANCE_MODE_NV, rs[RS_RANGEFOGENABLE] ? GL_EYE_RADIAL_NV : GL_EYE_PLANE_ABSOLUTE_NV);
#endif
}

void SetStages(Device3D* d) {
  // The first disabled stage ends the chain: if stage 2 is disabled, stages 0 and 1 run and later
  // ones stay off whatever they hold.
  uint32_t enabled = kStages3D;
  for (uint32_t i = 0; i < kStages3D; i++)
    if (d->tss[i][TSS_COLOROP] == TOP_DISABLE) {
      enabled = i;
      break;
    }
  float factor[4];
  ArgbToFloats(d->rs[RS_TEXTUREFACTOR], factor);
  for (uint32_t i = 0; i < kStages3D; i++) {
    glActiveTexture(GL_TEXTURE0 + i);
    glMatrixMode(GL_TEXTURE);
    if (i >= enabled) {
      glDisable(GL_TEXTURE_2D);
      glLoadIdentity();
      continue;
    }
    const uint32_t* tss = d->tss[i];
    // Texturing stays on even without a texture, because GL skips the combiner of a unit whose
    // texturing is off. The white texture then stands in, leaving a modulated colour unchanged.
    glEnable(GL_TEXTURE_2D);
    Texture3D* t = d->textures[i];
    if (t && t->name) {
      glBindTexture(GL_TEXTURE_2D, t->name);
      // Must follow the bind, since sampler settings are written to whichever texture is bound.
      ApplySampler(t, tss);
      TextureDrawn3D(t);
    } else {
      glBindTexture(GL_TEXTURE_2D, d->whiteTexture);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
    SetCombiner(i, false, tss[TSS_COLOROP], tss[TSS_COLORARG0], tss[TSS_COLORARG1], tss[TSS_COLORARG2]);
    SetCombiner(i, true, tss[TSS_ALPHAOP], tss[TSS_ALPHAARG0], tss[TSS_ALPHAARG1], tss[TSS_ALPHAARG2]);
    // The high half selects generated coordinates and the low half the vertex's coordinate set,
    // which Submit reads.
    const uint32_t generate = tss[TSS_TEXCOORDINDEX] & ~0xFFFFu;
    SetTexGen(generate);
    if (tss[TSS_TEXTURETRANSFORMFLAGS] != TTFF_COUNT2)
      glLoadIdentity();
    else if (generate)
      glLoadMatrixf(&d->textureMatrix[i]._11);  // (x, y, z, 1) through the whole matrix
    else
      LoadTextureTransform(d->textureMatrix[i]);
  }
  // Leaves unit 0 and the modelview matrix selected, so that later GL calls do not land on the
  // last stage.
  glActiveTexture(GL_TEXTURE0);
  glMatrixMode(GL_MODELVIEW);
}

}  // namespace

void Device3DDropTextures(Device3D* d) {
  for (uint32_t i = 0; i < kStages3D; i++) {
    Texture3DRelease(d->textures[i]);
    d->textures[i] = nullptr;
  }
}

void Device3DResetState(Device3D* d) {
  uint32_t* rs = d->rs;
  // States not listed below start at 0, which leaves blending, alpha test, stencil and fog off.
  memset(rs, 0, sizeof d->rs);
  // Depth testing starts on only when the device made its own depth buffer.
  rs[RS_ZENABLE] = d->autoDepth ? ZB_TRUE : ZB_FALSE;
  rs[RS_FILLMODE] = FILL_SOLID;
  rs[RS_SHADEMODE] = SHADE_GOURAUD;
  rs[RS_ZWRITEENABLE] = 1;
  rs[RS_SRCBLEND] = BLEND_ONE;
  rs[RS_DESTBLEND] = BLEND_ZERO;
  rs[RS_CULLMODE] = CULL_CCW;
  rs[RS_ZFUNC] = CMP_LESSEQUAL;
  rs[RS_ALPHAFUNC] = CMP_ALWAYS;
  rs[RS_STENCILFAIL] = rs[RS_STENCILZFAIL] = rs[RS_STENCILPASS] = STENCILOP_KEEP;
  rs[RS_STENCILFUNC] = CMP_ALWAYS;
  rs[RS_STENCILMASK] = rs[RS_STENCILWRITEMASK] = 0xFFFFFFFFu;
  rs[RS_TEXTUREFACTOR] = 0xFFFFFFFFu;
  rs[RS_LIGHTING] = 1;
  rs[RS_COLORVERTEX] = 1;
  rs[RS_LOCALVIEWER] = 1;
  rs[RS_DIFFUSEMATERIALSOURCE] = MCS_COLOR1;
  rs[RS_CLIPPING] = 1;
  // The state array holds words, so the float's bits are stored; SetFog reads them back.
  rs[RS_FOGEND] = FloatState3D(1.0f);
  rs[RS_FOGDENSITY] = FloatState3D(1.0f);
  for (uint32_t i = 0; i < kStages3D; i++) {
    uint32_t* tss = d->tss[i];
    // Only stage 0 starts enabled. It multiplies the texture by the current value, which there is
    // the vertex colour, and takes alpha from the texture alone.
    tss[TSS_COLOROP] = i == 0 ? TOP_MODULATE : TOP_DISABLE;
    tss[TSS_COLORARG1] = tss[TSS_ALPHAARG1] = TA_TEXTURE;
    tss[TSS_COLORARG2] = tss[TSS_ALPHAARG2] = TA_CURRENT;
    tss[TSS_COLORARG0] = tss[TSS_ALPHAARG0] = TA_CURRENT;
    tss[TSS_ALPHAOP] = i == 0 ? TOP_SELECTARG1 : TOP_DISABLE;
    tss[TSS_TEXCOORDINDEX] = i;
    tss[TSS_ADDRESSU] = tss[TSS_ADDRESSV] = TADDRESS_WRAP;
    tss[TSS_BORDERCOLOR] = 0;
    tss[TSS_MAGFILTER] = tss[TSS_MINFILTER] = TEXF_POINT;
    tss[TSS_MIPFILTER] = TEXF_NONE;
    tss[TSS_MAXANISOTROPY] = 1;
    tss[TSS_TEXTURETRANSFORMFLAGS] = TTFF_DISABLE;
    d->textureMatrix[i] = kIdentity;
  }
  d->world = d->view = d->projection = kIdentity;
  // The viewport covers the current target, so `target` must not be null here.
  d->viewport = {0, 0, d->target->width, d->target->height, 0.0f, 1.0f};
  d->material = {};
  for (uint32_t i = 0; i < kLights3D; i++) {
    d->lights[i] = {};
    d->lights[i].type = LIGHT_DIRECTIONAL;
    d->lights[i].diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    d->lights[i].direction = {0.0f, 0.0f, 1.0f};
    d->lightOn[i] = 0;
  }
  // This releases what the slots hold, so each must contain a referenced texture or null before a
  // reset.
  Device3DDropTextures(d);
  Device3DDropStreams(d);
  d->fvf = 0;
}

// Values are stored unchecked; the mapping functions fall back to a default for those they do not
// know.
int Device3DSetRenderState(Device3D* d, RenderState3D state, uint32_t value) {
  if (!d || state >= RS_COUNT) return 0;
  d->rs[state] = value;
  return 1;
}

int Device3DGetRenderState(Device3D* d, RenderState3D state, uint32_t* out) {
  if (!d || state >= RS_COUNT || !out) return 0;
  *out = d->rs[state];
  return 1;
}

int Device3DSetTextureStageState(Device3D* d, uint32_t stage, StageState3D state, uint32_t value) {
  if (!d || stage >= kStages3D || state >= TSS_COUNT) return 0;
  // Every check comes before the store, so a refused value leaves the old one in force.
  if ((state == TSS_COLOROP || state == TSS_ALPHAOP) && !StageOpKnown(value)) return 0;
  if ((state == TSS_COLORARG0 || state == TSS_COLORARG1 || state == TSS_COLORARG2 || state == TSS_ALPHAARG0 ||
       state == TSS_ALPHAARG1 || state == TSS_ALPHAARG2) &&
      !StageArgKnown(value))
    return 0;
  // The set number must be below 8, and the high half may not exceed the last generation mode.
  if (state == TSS_TEXCOORDINDEX && ((value & 0xFFFF) >= kStages3D || value > (TCI_CAMERASPACEREFLECTIONVECTOR | 0xFFFF)))
    return 0;
  // SetStages can build no matrix but the two-component one, so other transform flags are refused
  // here.
  if (state == TSS_TEXTURETRANSFORMFLAGS && value != TTFF_DISABLE && value != TTFF_COUNT2) return 0;
  d->tss[stage][state] = value;
  return 1;
}

int Device3DGetTextureStageState(Device3D* d, uint32_t stage, StageState3D state, uint32_t* out) {
  if (!d || stage >= kStages3D || state >= TSS_COUNT || !out) return 0;
  *out = d->tss[stage][state];
  return 1;
}

// The matrix is copied, so the caller may reuse its own. Texture matrices are numbered in a row
// from TS_TEXTURE0, one for each stage.
int Device3DSetTransform(Device3D* d, uint32_t state, const Matrix4* m) {
  if (!d || !m) return 0;
  if (state == TS_WORLD)
    d->world = *m;
  else if (state == TS_VIEW)
    d->view = *m;
  else if (state == TS_PROJECTION)
    d->projection = *m;
  else if (state >= TS_TEXTURE0 && state < TS_TEXTURE0 + kStages3D)
    d->textureMatrix[state - TS_TEXTURE0] = *m;
  else
    return 0;
  return 1;
}

int Device3DGetTransform(Device3D* d, uint32_t state, Matrix4* out) {
  if (!d || !out) return 0;
  if (state == TS_WORLD)
    *out = d->world;
  else if (state == TS_VIEW)
    *out = d->view;
  else if (state == TS_PROJECTION)
    *out = d->projection;
  else if (state >= TS_TEXTURE0 && state < TS_TEXTURE0 + kStages3D)
    *out = d->textureMatrix[state - TS_TEXTURE0];
  else
    return 0;
  return 1;
}

int Device3DSetTexture(Device3D* d, uint32_t stage, Texture3D* t) {
  // A texture whose device has gone has a null device pointer, so it is refused here too.
  if (!d || stage >= kStages3D || (t && t->device != d)) return 0;
  // The new reference is taken before the old one is released; otherwise setting a stage's
  // sole-owned texture again could destroy it.
  if (t) t->refs++;
  Texture3DRelease(d->textures[stage]);
  d->textures[stage] = t;
  return 1;
}

// No reference is added, so the pointer is good only while something else, such as this stage,
// holds the texture.
int Device3DGetTexture(Device3D* d, uint32_t stage, Texture3D** out) {
  if (!d || stage >= kStages3D || !out) return 0;
  *out = d->textures[stage];
  return 1;
}

int Device3DSetMaterial(Device3D* d, const Material3D* m) {
  if (!d || !m) return 0;
  d->material = *m;
  return 1;
}

int Device3DGetMaterial(Device3D* d, Material3D* out) {
  if (!d || !out) return 0;
  *out = d->material;
  return 1;
}

// Storing a light does not switch it on; Device3DLightEnable does that separately, and in either
// order.
int Device3DSetLight(Device3D* d, uint32_t index, const Light3D* light) {
  if (!d || !light || index >= kLights3D) return 0;
  if (light->type < LIGHT_POINT || light->type > LIGHT_DIRECTIONAL) return 0;
  d->lights[index] = *light;
  return 1;
}

int Device3DGetLight(Device3D* d, uint32_t index, Light3D* out) {
  if (!d || !out || index >= kLights3D) return 0;
  *out = d->lights[index];
  return 1;
}

int Device3DLightEnable(Device3D* d, uint32_t index, int enable) {
  if (!d || index >= kLights3D) return 0;
  // Any non-zero value is stored as 1, so the getter returns just 0 or 1.
  d->lightOn[index] = enable ? 1 : 0;
  return 1;
}

int Device3DGetLightEnable(Device3D* d, uint32_t index, int* out) {
  if (!d || !out || index >= kLights3D) return 0;
  *out = d->lightOn[index];
  return 1;
}

int Device3DSetFVF(Device3D* d, uint32_t fvf) {
  // A format has size 0 when LayoutOf cannot read it; refusing it here keeps the previous format
  // in force.
  if (!d || !Fvf3DVertexSize(fvf)) return 0;
  d->fvf = fvf;
  return 1;
}

int Device3DGetFVF(Device3D* d, uint32_t* out) {
  if (!d || !out) return 0;
  *out = d->fvf;
  return 1;
}

void Device3DApplyDrawState(Device3D* d, uint32_t fvf) {
  const bool screen = (fvf & FVF_POSITION_MASK) == FVF_XYZRHW;
  const Viewport3D& v = d->viewport;
  glMatrixMode(GL_PROJECTION);
  if (screen) {
    Load(ScreenProjection(d->target->width, d->target->height));
    // Screen-space positions are target pixels, so they use the whole target and the full depth
    // range, not the viewport set by the caller.
    glViewport(0, 0, static_cast<GLsizei>(d->target->width), static_cast<GLsizei>(d->target->height));
    glDepthRange(0.0, 1.0);
  } else {
    Load(GlProjection(d->projection, v));
    // y goes in unchanged: the projection has turned the picture over, so GL's distance from the
    // bottom is our distance from the top.
    glViewport(static_cast<GLint>(v.x), static_cast<GLint>(v.y), static_cast<GLsizei>(v.width),
               static_cast<GLsizei>(v.height));
    glDepthRange(v.minZ, v.maxZ);
  }
  // Lit vertices arrive with their colours worked out (device3d_lighting.cpp): GL lights nothing.
  glDisable(GL_LIGHTING);
  // GL adds the secondary colour after texturing. It is wanted only where a specular colour
  // exists, from the lighting or in the vertex itself.
  if (d->rs[RS_SPECULARENABLE] && (Lit3D(d, fvf) || (fvf & FVF_SPECULAR)))
    glEnable(GL_COLOR_SUM);
  else
    glDisable(GL_COLOR_SUM);
  // World and view are kept out of the projection because fog and generated coordinates need
  // camera-space positions.
  glMatrixMode(GL_MODELVIEW);
  if (screen)
    glLoadIdentity();
  else
    Load(Multiply(d->world, d->view));
  SetRaster(d);
  SetFog(d, screen);
  SetStages(d);
}
