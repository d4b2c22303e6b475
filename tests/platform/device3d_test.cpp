// The 3D device, headless: what reaches the frame buffer for the conventions the drawing code
// relies on (pixel centres, row order, winding, depth range, stages, formats, stencil, render
// targets), and its life cycle (faults, lost device and Reset, resources outliving the device).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/d3dx.h"
#include "platform/device3d.h"

namespace {

// Vertices already in pixels, which skip the transforms. The order of the fields is the layout
// that kScreenFvf declares, and sizeof(ScreenV) is passed as the stride, so the struct and the
// flags have to change together.
struct ScreenV {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};
constexpr uint32_t kScreenFvf = FVF_XYZRHW | FVF_DIFFUSE | FVF_TEX1;

// Vertices in world space with a colour but no normal. The tests that draw with them turn lighting
// off, so that the colour reaches the frame as written.
struct WorldV {
  float x, y, z;
  uint32_t colour;
};
constexpr uint32_t kWorldFvf = FVF_XYZ | FVF_DIFFUSE;

// Leaves the back buffer size at zero, and creating the device fills it in from the window. The
// tests count on the result being 800 pixels wide. The automatic depth buffer carries stencil
// bits, which the stencil test needs.
PresentParams3D WindowedParams() {
  PresentParams3D p = {};
  p.windowed = 1;
  p.backBufferCount = 1;
  p.swapEffect = SWAPEFFECT_DISCARD;
  p.enableAutoDepthStencil = 1;
  p.autoDepthStencilFormat = FORMAT_D24S8;
  return p;
}

// Makes a new device for each test, so render, stage and light states set by one test do not reach
// the next.
class Device3DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ = Graphics3DCreate();
    ASSERT_NE(g_, nullptr);
    params_ = WindowedParams();
    ASSERT_TRUE(Graphics3DCreateDevice(g_, 0, DEVTYPE_HAL, CREATE_HARDWARE_VERTEXPROCESSING, &params_, &d_));
  }
  // The device goes before the Graphics3D that made it. The fault settings belong to no device, so
  // they are cleared here to keep them from steering devices that later tests create.
  void TearDown() override {
    Device3DRelease(d_);
    Graphics3DRelease(g_);
    Device3DSetTestFaults(nullptr);
  }

  // The current render target as ARGB words, top row first.
  std::vector<uint32_t> Frame(uint32_t* width = nullptr) {
    Surface3D* target = nullptr;
    Surface3D* image = nullptr;
    SurfaceDesc3D desc;
    EXPECT_TRUE(Device3DGetRenderTarget(d_, &target));
    EXPECT_TRUE(Surface3DGetDesc(target, &desc));
    // The target is copied into an image surface that can be locked, in a fixed format, so callers
    // read ARGB words whatever the target's own format is.
    EXPECT_TRUE(Device3DCreateImageSurface(d_, desc.width, desc.height, FORMAT_A8R8G8B8, &image));
    EXPECT_TRUE(LoadSurface3DFromSurface(image, nullptr, target, nullptr, FILTER_NONE, 0));
    LockedRect3D lr;
    EXPECT_TRUE(Surface3DLockRect(image, &lr, nullptr, LOCK_READONLY));
    // Rows are copied one by one because the pitch is in bytes and may be larger than width * 4;
    // the result is packed, so pixel (x, y) is at y * width + x.
    std::vector<uint32_t> out(desc.width * desc.height);
    for (uint32_t y = 0; y < desc.height; y++)
      memcpy(&out[y * desc.width], static_cast<uint8_t*>(lr.bits) + y * lr.pitch, desc.width * 4);
    Surface3DUnlockRect(image);
    // Getting the render target added a reference, so both surfaces have to be released here.
    Surface3DRelease(image);
    Surface3DRelease(target);
    if (width) *width = desc.width;
    return out;
  }
  // Works only while an 800 pixel wide target is set, since the row length is fixed; the 64 pixel
  // target below is read through Frame instead. Alpha is masked off. Each call copies the whole
  // frame, which is why tests with many probes call Frame once and index the result.
  uint32_t Pixel(int x, int y) { return Frame()[y * 800 + x] & 0xFFFFFF; }

  // Draws a strip in the order top-left, top-right, bottom-left, bottom-right, with the texture
  // stretched once across it. That order is clockwise on the screen, so the quad survives
  // CULL_CCW. The default z of 0 passes a LESSEQUAL depth test against whatever depth is stored,
  // so tests that clear only the colour can still use it. A failed ASSERT leaves this helper, not
  // the test that called it.
  void Rect(float x0, float y0, float x1, float y1, uint32_t colour, float z = 0.0f) {
    const ScreenV v[4] = {{x0, y0, z, 1, colour, 0, 0},
                          {x1, y0, z, 1, colour, 1, 0},
                          {x0, y1, z, 1, colour, 0, 1},
                          {x1, y1, z, 1, colour, 1, 1}};
    ASSERT_TRUE(Device3DSetFVF(d_, kScreenFvf));
    ASSERT_TRUE(Device3DDrawPrimitiveUP(d_, PT_TRIANGLESTRIP, 2, v, sizeof(ScreenV)));
  }

  // Takes w * h ARGB words, top row first, for whatever format is asked, so tests can state texels
  // without packing them. The caller owns the returned reference and has to release it.
  Texture3D* MakeTexture(uint32_t w, uint32_t h, uint32_t format, const std::vector<uint32_t>& argb) {
    Texture3D* t = nullptr;
    EXPECT_TRUE(Device3DCreateTexture(d_, w, h, 1, 0, format, POOL_MANAGED, &t));
    Surface3D* s = nullptr;
    EXPECT_TRUE(Texture3DGetSurfaceLevel(t, 0, &s));
    Surface3D* src = nullptr;
    EXPECT_TRUE(Device3DCreateImageSurface(d_, w, h, FORMAT_A8R8G8B8, &src));
    LockedRect3D lr;
    EXPECT_TRUE(Surface3DLockRect(src, &lr, nullptr, 0));
    // The image surface may pad its rows, so each row starts at a multiple of the pitch and not of
    // w * 4.
    for (uint32_t y = 0; y < h; y++) memcpy(static_cast<uint8_t*>(lr.bits) + y * lr.pitch, &argb[y * w], w * 4);
    Surface3DUnlockRect(src);
    // The conversion from ARGB to the texture's format happens in this copy. Both surfaces are the
    // same size, so no filter is needed.
    EXPECT_TRUE(LoadSurface3DFromSurface(s, nullptr, src, nullptr, FILTER_NONE, 0));
    Surface3DRelease(src);
    Surface3DRelease(s);
    return t;
  }

  Graphics3D* g_ = nullptr;
  Device3D* d_ = nullptr;
  // Kept after creation so that the lost device test can hand the same settings to Device3DReset.
  PresentParams3D params_;
};

// Pixel centres lie at whole coordinates, so edges at halves leave no pixel in doubt: from 9.5 to
// 29.5 the centres 10 to 29 are inside, which is 20 pixels.
TEST_F(Device3DTest, ScreenQuadsCoverWholePixelsAndKeepRowsTopDown) {
  ASSERT_TRUE(Device3DClear(d_, 0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL, 0xFF000000, 1.0f, 0));
  ASSERT_TRUE(Device3DBeginScene(d_));
  Device3DSetRenderState(d_, RS_LIGHTING, 0);
  Rect(9.5f, 19.5f, 29.5f, 24.5f, 0xFFFF0000);  // pixels 10..29 x 20..24
  ASSERT_TRUE(Device3DEndScene(d_));
  ASSERT_TRUE(Device3DPresent(d_));
  // The frame survives Present.
  const std::vector<uint32_t> f = Frame();
  // Two opposite corners have to be red, and the next pixel above, below, left and right has to
  // stay black. A shift of one pixel in any direction, or rows stored bottom up, fails at least
  // one of these.
  EXPECT_EQ(f[20 * 800 + 10] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(f[24 * 800 + 29] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(f[19 * 800 + 10] & 0xFFFFFF, 0u);
  EXPECT_EQ(f[25 * 800 + 10] & 0xFFFFFF, 0u);
  EXPECT_EQ(f[20 * 800 + 9] & 0xFFFFFF, 0u);
  EXPECT_EQ(f[20 * 800 + 30] & 0xFFFFFF, 0u);
}

TEST_F(Device3DTest, TexelsMapOneToOneAndNullTextureReadsWhite) {
  std::vector<uint32_t> texels(16);
  // Red climbs by 16 a texel, green falls by 16 and blue counts up, so the 16 texels all differ
  // and a flip, a shift or swapped channels would show. Texel 5 is 0xFF50AF05: red 80, green 175,
  // blue 5.
  for (uint32_t i = 0; i < 16; i++) texels[i] = 0xFF000000u | (i * 16) << 16 | (255 - i * 16) << 8 | i;
  Texture3D* t = MakeTexture(4, 4, FORMAT_A8R8G8B8, texels);
  ASSERT_TRUE(Device3DClear(d_, 0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0));
  ASSERT_TRUE(Device3DBeginScene(d_));
  ASSERT_TRUE(Device3DSetTexture(d_, 0, t));
  // Four texels over four pixels: pixel 100 has its centre half a pixel into the quad, at u = 0.5
  // / 4 = 0.125, which is the centre of texel 0. White vertices leave the texel unchanged under
  // MODULATE.
  Rect(99.5f, 49.5f, 103.5f, 53.5f, 0xFFFFFFFF);
  ASSERT_TRUE(Device3DSetTexture(d_, 0, nullptr));
  Rect(199.5f, 49.5f, 203.5f, 53.5f, 0xFF123456);  // default MODULATE with no texture: the vertex colour
  ASSERT_TRUE(Device3DEndScene(d_));
  // The textured quad is compared as full words, so its alpha has to come through as well; the
  // untextured one is compared on colour alone.
  const std::vector<uint32_t> f = Frame();
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 4; x++) EXPECT_EQ(f[(50 + y) * 800 + 100 + x], texels[y * 4 + x]) << x << "," << y;
  EXPECT_EQ(f[51 * 800 + 201] & 0xFFFFFF, 0x123456u);
  Texture3DRelease(t);
}

// One texture rewritten between draws, as the battle does with its shared sprite and gauge
// pictures: every draw shows the texture as the writes before it left it, within a frame and
// across frames, for more writes a frame than the texture keeps GL names, for partial writes
// (the untouched half keeps its earlier colour) and for writes that bring back an earlier picture.
TEST_F(Device3DTest, TextureRewrittenBetweenDrawsShowsEachDrawItsOwnPicture) {
  // Both formats hold 32 bits a texel, which lets the write lambda copy ARGB words straight in
  // with no conversion.
  for (const uint32_t format : {FORMAT_A8R8G8B8, FORMAT_X8R8G8B8}) {
    Texture3D* t = MakeTexture(4, 4, format, std::vector<uint32_t>(16, 0xFF000000));
    // The right and bottom edges are exclusive, so these are columns 0..1 and 2..3 of the 4x4
    // texture.
    const Rect3D leftHalf = {0, 0, 2, 4}, rightHalf = {2, 0, 4, 4};
    auto write = [&](const Rect3D& r, uint32_t argb) {
      LockedRect3D lr;
      // The locked pointer starts at the rectangle's own top-left corner, so the loops count from
      // zero for either half.
      ASSERT_TRUE(Texture3DLockRect(t, 0, &lr, &r, 0));
      for (int32_t y = 0; y < r.bottom - r.top; y++)
        for (int32_t x = 0; x < r.right - r.left; x++)
          memcpy(static_cast<uint8_t*>(lr.bits) + y * lr.pitch + x * 4, &argb, 4);
      ASSERT_TRUE(Texture3DUnlockRect(t, 0));
    };
    // Declared outside the frame loop because the texture keeps its halves from one frame to the
    // next. The right half is first written at draw 1; until then the texture's black matches the
    // 0 here once alpha is masked.
    uint32_t left = 0, right = 0;
    for (uint32_t frame = 0; frame < 3; frame++) {
      Device3DClear(d_, 0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
      Device3DBeginScene(d_);
      Device3DSetRenderState(d_, RS_LIGHTING, 0);
      Device3DSetTexture(d_, 0, t);
      std::vector<std::pair<uint32_t, uint32_t>> shown;
      for (uint32_t k = 0; k < 12; k++) {
        // When k is a multiple of 3 the colour depends on k alone (0x102030, 0x204060, 0x306090,
        // 0x4080C0), so it returns in each frame. The others are 0x400000 or 0x800000 plus the
        // frame number and repeat within a frame. Draw 4 brings back exactly the picture of draw
        // 1, since the right half has not changed between them.
        left = 0xFF000000u | (k % 3 == 0 ? 0x102030u * (k / 3 + 1) : 0x400000u * (k % 3) + frame);
        write(leftHalf, left);
        // Happens at draws 1, 5 and 9, after the left half was written, so those draws follow two
        // separate locks. The green steps down with k + frame: draw 1 of frame 0 writes
        // 0xFF00FE00.
        if (k % 4 == 1) write(rightHalf, right = 0xFF00FF00u - 0x100u * (k + frame));
        // One texel to a pixel, at a new place for each draw, so later draws do not cover earlier
        // ones.
        Rect(8.0f * k - 0.5f, 8.0f * frame - 0.5f, 8.0f * k + 3.5f, 8.0f * frame + 3.5f, 0xFFFFFFFF);
        shown.push_back({left, right});
      }
      Device3DSetTexture(d_, 0, nullptr);
      Device3DEndScene(d_);
      // Read after the last draw, when the texture holds only its final picture. A device that
      // uploaded the texture late would show that picture in earlier quads too.
      const std::vector<uint32_t> f = Frame();
      for (uint32_t k = 0; k < shown.size(); k++) {
        // The second row of the quad; x is its first column, in the left half of the texture, and
        // x + 3 its last, in the right half.
        const uint32_t y = 8 * frame + 1, x = 8 * k;
        EXPECT_EQ(f[y * 800 + x] & 0xFFFFFF, shown[k].first & 0xFFFFFF) << format << " frame " << frame << " draw " << k;
        EXPECT_EQ(f[y * 800 + x + 3] & 0xFFFFFF, shown[k].second & 0xFFFFFF) << format << " frame " << frame << " draw " << k;
      }
      ASSERT_TRUE(Device3DPresent(d_));
    }
    Texture3DRelease(t);
  }
}

TEST_F(Device3DTest, CullModesNameTheWindingSeenOnScreen) {
  // The cull mode names the winding that is thrown away, so CULL_CCW leaves the clockwise triangle
  // standing.
  struct Case {
    uint32_t cull;
    bool clockwiseDrawn, counterDrawn;
  } cases[] = {{CULL_CCW, true, false}, {CULL_CW, false, true}, {CULL_NONE, true, true}};
  for (const Case& c : cases) {
    Device3DClear(d_, 0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    Device3DBeginScene(d_);
    Device3DSetRenderState(d_, RS_CULLMODE, c.cull);
    Device3DSetFVF(d_, kScreenFvf);
    // Clockwise on the screen (y down): top-left, top-right, bottom-left.
    const ScreenV cw[3] = {{10, 10, 0, 1, 0xFFFFFFFF, 0, 0}, {50, 10, 0, 1, 0xFFFFFFFF, 0, 0}, {10, 50, 0, 1, 0xFFFFFFFF, 0, 0}};
    // The same shape 100 pixels to the right with its last two corners swapped: top-left,
    // bottom-left, top-right. Both probes lie 5 pixels in from the right-angled corner, well
    // inside.
    const ScreenV ccw[3] = {{110, 10, 0, 1, 0xFFFFFFFF, 0, 0}, {110, 50, 0, 1, 0xFFFFFFFF, 0, 0}, {150, 10, 0, 1, 0xFFFFFFFF, 0, 0}};
    ASSERT_TRUE(Device3DDrawPrimitiveUP(d_, PT_TRIANGLELIST, 1, cw, sizeof(ScreenV)));
    ASSERT_TRUE(Device3DDrawPrimitiveUP(d_, PT_TRIANGLELIST, 1, ccw, sizeof(ScreenV)));
    Device3DEndScene(d_);
    EXPECT_EQ(Pixel(15, 15) != 0, c.clockwiseDrawn) << c.cull;
    EXPECT_EQ(Pixel(115, 15) != 0, c.counterDrawn) << c.cull;
  }
}

TEST_F(Device3DTest, TransformsProjectWhereVec3ProjectSaysAndDepthRunsZeroToOne) {
  Matrix4 view, proj, world;
  // The camera stands 10 units back, so a point at world z has a view depth of z + 10: the near
  // red quad is at 10 and the blue one at 15.
  const Vec3 eye = {0, 0, -10}, at = {0, 0, 0}, up = {0, 1, 0};
  MatrixLookAtLH(&view, &eye, &at, &up);
  MatrixPerspectiveFovLH(&proj, 3.14159265f / 4, 800.0f / 600.0f, 1.0f, 100.0f);
  MatrixIdentity(&world);
  Device3DSetTransform(d_, TS_VIEW, &view);
  Device3DSetTransform(d_, TS_PROJECTION, &proj);
  Device3DSetRenderState(d_, RS_LIGHTING, 0);
  Device3DSetRenderState(d_, RS_CULLMODE, CULL_NONE);
  Viewport3D vp;
  Device3DGetViewport(d_, &vp);
  // A far blue quad drawn after a near red one that overlaps it: the depth test keeps red.
  auto quad = [&](float cx, float cy, float z, float half, uint32_t colour) {
    // Top-left, top-right, bottom-left, bottom-right with y up, unlike the screen quads, where y
    // grows downwards.
    const WorldV v[4] = {{cx - half, cy + half, z, colour}, {cx + half, cy + half, z, colour},
                         {cx - half, cy - half, z, colour}, {cx + half, cy - half, z, colour}};
    Device3DSetFVF(d_, kWorldFvf);
    ASSERT_TRUE(Device3DDrawPrimitiveUP(d_, PT_TRIANGLESTRIP, 2, v, sizeof(WorldV)));
  };
  // Depth is cleared to the far value 1, so the first quad to reach a pixel passes the depth test.
  Device3DClear(d_, 0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  Device3DBeginScene(d_);
  // The near quad has to be drawn first. In the other order red would end on top even with no
  // depth test.
  quad(2.0f, 1.0f, 0.0f, 0.5f, 0xFFFF0000);
  quad(2.0f, 1.0f, 5.0f, 2.0f, 0xFF0000FF);
  // Just inside the far plane (distance 99.5) is drawn; beyond it (100.5) is clipped.
  quad(-30.0f, 0.0f, 89.5f, 4.0f, 0xFF00FF00);
  // At depth 100.5 its centre lies at x / z = 30 / 100.5 = 0.30, past the blue quad's right edge
  // at 4 / 15 = 0.27, so a black probe there means that nothing was drawn.
  quad(30.0f, 0.0f, 90.5f, 4.0f, 0xFF00FF00);
  Device3DEndScene(d_);
  // The edge point lies at x / z = 1.3 / 10 = 0.13. The red quad starts at 1.5 / 10 = 0.15 and the
  // blue one spans 0 to 0.27, so the point falls on blue just beside red.
  Vec3 p, centre = {2.0f, 1.0f, 0.0f}, edge = {1.3f, 1.0f, 0.0f}, farLeft = {-30, 0, 89.5f}, farRight = {30, 0, 90.5f};
  Vec3Project(&p, &centre, &vp, &proj, &view, &world);
  EXPECT_GT(p.x, 400);
  EXPECT_LT(p.y, 300);  // y up in the world is up on the screen
  // Depth is far / (far - near) * (1 - near / z), with near 1, far 100 and z 10: about 0.909. The
  // blue quad at 15 gets about 0.943 and so loses to red.
  EXPECT_NEAR(p.z, (100.0f / 99.0f) * (1.0f - 1.0f / 10.0f), 1e-5);
  EXPECT_EQ(Pixel((int)p.x, (int)p.y), 0xFF0000u);
  Vec3Project(&p, &edge, &vp, &proj, &view, &world);
  EXPECT_EQ(Pixel((int)p.x, (int)p.y), 0x0000FFu);  // left of the red quad, on the blue one
  Vec3Project(&p, &farLeft, &vp, &proj, &view, &world);
  EXPECT_EQ(Pixel((int)p.x, (int)p.y), 0x00FF00u);
  Vec3Project(&p, &farRight, &vp, &proj, &view, &world);
  EXPECT_EQ(Pixel((int)p.x, (int)p.y), 0u);
}

TEST_F(Device3DTest, TextureFormatsSampleTheirColoursAndXFormatsReadOpaque) {
  // The 16-bit formats are given channels of 0 or 255, which survive the cut to five or six bits
  // exactly. The half-bright 0x80 is used only with R8G8B8, which keeps eight bits.
  struct Case {
    uint32_t format;
    uint32_t texel;     // as written
    uint32_t expected;  // as drawn over white with SRCALPHA blending
  } cases[] = {
      {FORMAT_A8R8G8B8, 0x00FF0000, 0xFFFFFF},   // transparent: the white shows
      {FORMAT_X8R8G8B8, 0x00FF0000, 0xFF0000},   // the alpha byte is not read
      {FORMAT_R5G6B5, 0xFF00FF00, 0x00FF00},
      {FORMAT_X1R5G5B5, 0x000000FF, 0x0000FF},
      {FORMAT_A1R5G5B5, 0x000000FF, 0xFFFFFF},
      {FORMAT_A1R5G5B5, 0xFF0000FF, 0x0000FF},
      {FORMAT_R8G8B8, 0xFF808000, 0x808000},
  };
  for (const Case& c : cases) {
    Texture3D* t = MakeTexture(2, 2, c.format, std::vector<uint32_t>(4, c.texel));
    Device3DClear(d_, 0, nullptr, CLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    Device3DBeginScene(d_);
    // The result is texel * alpha + white * (1 - alpha), so an alpha of 0 leaves the white clear
    // colour and an alpha of 1 replaces it. That turns the alpha that was sampled into a colour
    // the probe can see.
    Device3DSetRenderState(d_, RS_ALPHABLENDENABLE, 1);
    Device3DSetRenderState(d_, RS_SRCBLEND, BLEND_SRCALPHA);
    Device3DSetRenderState(d_, RS_DESTBLEND, BLEND_INVSRCALPHA);
    // Takes alpha from the first argument alone, the texture, so the vertex alpha has no part in
    // the blend.
    Device3DSetTextureStageState(d_, 0, TSS_ALPHAOP, TOP_SELECTARG1);
    Device3DSetTexture(d_, 0, t);
    // The four texels are equal, so filtering cannot change what the probe reads.
    Rect(-0.5f, -0.5f, 7.5f, 7.5f, 0xFFFFFFFF);
    Device3DSetTexture(d_, 0, nullptr);
    Device3DEndScene(d_);
    EXPECT_EQ(Pixel(3, 3), c.expected) << c.format;
    Texture3DRelease(t);
  }
}

TEST_F(Device3DTest, StencilMarksHideLaterDrawing) {
  // The stencil has to start at 0, because the second quad tells marked from unmarked pixels by
  // comparing 1 with what is stored.
  Device3DClear(d_, 0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL, 0xFF000000, 1.0f, 0);
  Device3DBeginScene(d_);
  Device3DSetRenderState(d_, RS_STENCILENABLE, 1);
  Device3DSetRenderState(d_, RS_STENCILFUNC, CMP_ALWAYS);
  Device3DSetRenderState(d_, RS_STENCILPASS, STENCILOP_REPLACE);
  Device3DSetRenderState(d_, RS_STENCILREF, 1);
  Rect(-0.5f, -0.5f, 49.5f, 99.5f, 0xFF202020);  // marks the left half of the test area
  // The comparison is reference against stored value: 1 > 0 passes on unmarked pixels and 1 > 1
  // fails on marked ones. KEEP then leaves the marks as they are.
  Device3DSetRenderState(d_, RS_STENCILFUNC, CMP_GREATER);
  Device3DSetRenderState(d_, RS_STENCILPASS, STENCILOP_KEEP);
  // At the same depth as the first quad it passes a LESSEQUAL depth test, so only the stencil can
  // hide it.
  Rect(-0.5f, -0.5f, 99.5f, 99.5f, 0xFF00FF00, 0.0f);  // shows only where the stencil is 0
  Device3DSetRenderState(d_, RS_STENCILENABLE, 0);
  Device3DEndScene(d_);
  EXPECT_EQ(Pixel(10, 10), 0x202020u);
  EXPECT_EQ(Pixel(70, 10), 0x00FF00u);
}

TEST_F(Device3DTest, RenderTargetTexturesKeepRowsTopDownAndSampleUpright) {
  Texture3D* rt = nullptr;
  ASSERT_TRUE(Device3DCreateTexture(d_, 64, 64, 1, USAGE_RENDERTARGET, FORMAT_A8R8G8B8, POOL_DEFAULT, &rt));
  LockedRect3D lr;
  EXPECT_FALSE(Texture3DLockRect(rt, 0, &lr, nullptr, 0));  // GPU only
  Surface3D* rtSurface = nullptr;
  Surface3D* oldTarget = nullptr;
  Surface3D* oldDepth = nullptr;
  Surface3D* depth = nullptr;
  ASSERT_TRUE(Texture3DGetSurfaceLevel(rt, 0, &rtSurface));
  // The back buffer and its depth surface are kept to be set again below. These calls each give a
  // reference, which is released at the end.
  ASSERT_TRUE(Device3DGetRenderTarget(d_, &oldTarget));
  ASSERT_TRUE(Device3DGetDepthStencilSurface(d_, &oldDepth));
  ASSERT_TRUE(Device3DCreateDepthStencilSurface(d_, 64, 64, FORMAT_D24S8, &depth));
  ASSERT_TRUE(Device3DSetRenderTarget(d_, rtSurface, depth));
  // Setting a render target also resets the viewport to its full size; without that the 64 pixel
  // target would be drawn with the 800 pixel mapping.
  Viewport3D vp;
  Device3DGetViewport(d_, &vp);
  EXPECT_EQ(vp.width, 64u);
  Device3DClear(d_, 0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
  Device3DBeginScene(d_);
  Device3DSetRenderState(d_, RS_LIGHTING, 0);
  Rect(-0.5f, -0.5f, 63.5f, 7.5f, 0xFFFF0000);  // a red band along the top
  Device3DEndScene(d_);
  uint32_t w = 0;
  // Has to run before the old target is set again, because Frame reads the current target. The
  // width it reports also proves which surface was read, and rows are 64 long here.
  std::vector<uint32_t> inTarget = Frame(&w);
  EXPECT_EQ(w, 64u);
  // The band fills rows 0..7. Stored bottom up it would be in rows 56..63, and row 2 would show
  // the blue clear colour.
  EXPECT_EQ(inTarget[2 * 64 + 5] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(inTarget[40 * 64 + 5] & 0xFFFFFF, 0x0000FFu);
  // The texture must stop being the render target before it can be sampled.
  ASSERT_TRUE(Device3DSetRenderTarget(d_, oldTarget, oldDepth));
  // Drawn onto the back buffer the band stays at the top.
  Device3DClear(d_, 0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
  Device3DBeginScene(d_);
  Device3DSetTexture(d_, 0, rt);
  Rect(-0.5f, -0.5f, 63.5f, 63.5f, 0xFFFFFFFF);
  Device3DSetTexture(d_, 0, nullptr);
  Device3DEndScene(d_);
  EXPECT_EQ(Pixel(5, 2), 0xFF0000u);
  EXPECT_EQ(Pixel(5, 40), 0x0000FFu);
  Surface3DRelease(depth);
  Surface3DRelease(oldDepth);
  Surface3DRelease(oldTarget);
  Surface3DRelease(rtSurface);
  Texture3DRelease(rt);
}

TEST_F(Device3DTest, LostDevicePresentsNothingUntilAResetSucceedsAndResetRestoresDefaults) {
  // Two states are moved away from their defaults, so that the checks after the reset show they
  // were put back.
  Device3DSetRenderState(d_, RS_ALPHABLENDENABLE, 1);
  Device3DSetTextureStageState(d_, 1, TSS_COLOROP, TOP_MODULATE);
  // The second argument is how many resets are to fail: the first two below are refused and the
  // third succeeds. Present is refused as long as no reset has succeeded.
  Device3DTestLose(d_, 2);
  EXPECT_FALSE(Device3DPresent(d_));
  EXPECT_FALSE(Device3DReset(d_, &params_));
  EXPECT_FALSE(Device3DPresent(d_));
  EXPECT_FALSE(Device3DReset(d_, &params_));
  EXPECT_TRUE(Device3DReset(d_, &params_));
  EXPECT_TRUE(Device3DPresent(d_));
  // Starts at 9 so that a getter which wrote nothing would fail the first check, where 0 is
  // expected.
  uint32_t v = 9;
  Device3DGetRenderState(d_, RS_ALPHABLENDENABLE, &v);
  EXPECT_EQ(v, 0u);
  Device3DGetTextureStageState(d_, 1, TSS_COLOROP, &v);
  EXPECT_EQ(v, (uint32_t)TOP_DISABLE);
  Device3DGetRenderState(d_, RS_ZENABLE, &v);
  EXPECT_EQ(v, (uint32_t)ZB_TRUE);
  Device3DGetRenderState(d_, RS_ZFUNC, &v);
  EXPECT_EQ(v, (uint32_t)CMP_LESSEQUAL);
  // Present inside a scene, and a second BeginScene, are refused.
  ASSERT_TRUE(Device3DBeginScene(d_));
  EXPECT_FALSE(Device3DBeginScene(d_));
  EXPECT_FALSE(Device3DPresent(d_));
  // Still succeeds, so the refused BeginScene and Present left the open scene as it was.
  EXPECT_TRUE(Device3DEndScene(d_));
}

TEST_F(Device3DTest, DirectionalLightMaterialAndVertexColour) {
  // Position, normal, colour is the order in which the vertex format lays them out, whatever order
  // the FVF flags are written in.
  struct LitV {
    float x, y, z, nx, ny, nz;
    uint32_t colour;
  };
  Matrix4 view, proj;
  const Vec3 eye = {0, 0, -10}, at = {0, 0, 0}, up = {0, 1, 0};
  MatrixLookAtLH(&view, &eye, &at, &up);
  MatrixPerspectiveFovLH(&proj, 3.14159265f / 4, 800.0f / 600.0f, 1.0f, 100.0f);
  Device3DSetTransform(d_, TS_VIEW, &view);
  Device3DSetTransform(d_, TS_PROJECTION, &proj);
  Light3D light = {};
  light.type = LIGHT_DIRECTIONAL;
  light.diffuse = {1, 1, 1, 1};
  light.direction = {0, 0, 1};  // travelling away from the eye: full on faces that look at it
  ASSERT_TRUE(Device3DSetLight(d_, 0, &light));
  ASSERT_TRUE(Device3DLightEnable(d_, 0, 1));
  const Material3D material = {{1.0f, 0.5f, 0.25f, 1.0f}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
  Device3DSetMaterial(d_, &material);
  // Adds 0x40 to each channel, since the material's ambient is white. With the light full on, a
  // channel is its diffuse share plus 0x40, cut off at 255.
  Device3DSetRenderState(d_, RS_AMBIENT, 0xFF404040);
  auto quad = [&](float cx, uint32_t fvf, uint32_t colour) {
    // The normals point at the eye along -z, straight against the light's direction, so the
    // diffuse term is at full strength.
    const LitV v[4] = {{cx - 1, 1, 0, 0, 0, -1, colour}, {cx + 1, 1, 0, 0, 0, -1, colour},
                       {cx - 1, -1, 0, 0, 0, -1, colour}, {cx + 1, -1, 0, 0, 0, -1, colour}};
    Device3DSetFVF(d_, fvf);
    ASSERT_TRUE(Device3DDrawPrimitiveUP(d_, PT_TRIANGLESTRIP, 2, v, sizeof(LitV)));
  };
  Device3DClear(d_, 0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  Device3DBeginScene(d_);
  quad(-2, FVF_XYZ | FVF_NORMAL | FVF_DIFFUSE, 0xFF0000FF);  // the vertex colour is the diffuse material
  // The second quad has the same vertices apart from its place, so a change of colour can come
  // only from this state.
  Device3DSetRenderState(d_, RS_COLORVERTEX, 0);
  quad(2, FVF_XYZ | FVF_NORMAL | FVF_DIFFUSE, 0xFF0000FF);  // now the material's own diffuse
  Device3DEndScene(d_);
  // Compares the three colour channels with a tolerance of 2, because lighting is worked out in
  // floating point and rounding may differ by a step.
  auto near = [](uint32_t got, uint32_t want) {
    for (int s = 0; s < 24; s += 8)
      if (std::abs(int((got >> s) & 255) - int((want >> s) & 255)) > 2) return false;
    return true;
  };
  Viewport3D vp;
  Device3DGetViewport(d_, &vp);
  Vec3 p, left = {-2, 0, 0}, right = {2, 0, 0};
  Vec3Project(&p, &left, &vp, &proj, &view, nullptr);
  // Blue vertex colour: 0 + 64, 0 + 64 and 255 + 64 cut to 255 give 0x4040FF.
  EXPECT_TRUE(near(Pixel((int)p.x, (int)p.y), 0x4040FF)) << std::hex << Pixel((int)p.x, (int)p.y);
  Vec3Project(&p, &right, &vp, &proj, &view, nullptr);
  // Material diffuse 1, 0.5 and 0.25: 255 + 64 is cut to 255, 127.5 + 64 is about 0xBF, and 63.75
  // + 64 is about 0x80.
  EXPECT_TRUE(near(Pixel((int)p.x, (int)p.y), 0xFFBF80)) << std::hex << Pixel((int)p.x, (int)p.y);
}

TEST_F(Device3DTest, StagesCombineFactorTextureAndTransformedCoordinates) {
  // A 2x1 texture, red then blue; a texture transform of half a width moves sampling to the blue.
  Texture3D* t = MakeTexture(2, 1, FORMAT_A8R8G8B8, {0xFFFF0000, 0xFF0000FF});
  Device3DClear(d_, 0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
  Device3DBeginScene(d_);
  Device3DSetRenderState(d_, RS_TEXTUREFACTOR, 0xFF00FF00);
  // SELECTARG2 passes the second argument through alone, so neither the texture nor the white
  // vertices show.
  Device3DSetTextureStageState(d_, 0, TSS_COLOROP, TOP_SELECTARG2);
  Device3DSetTextureStageState(d_, 0, TSS_COLORARG2, TA_TFACTOR);
  Rect(-0.5f, -0.5f, 9.5f, 9.5f, 0xFFFFFFFF);  // green from the factor
  // The second argument is still the green factor, so what follows is texture plus green.
  Device3DSetTextureStageState(d_, 0, TSS_COLOROP, TOP_ADD);
  Device3DSetTexture(d_, 0, t);
  Device3DSetTextureStageState(d_, 0, TSS_COLORARG1, TA_TEXTURE);
  Matrix4 shift;
  MatrixIdentity(&shift);
  // With two texture coordinates from the vertex, the matrix is applied to (u, v, 1), so a shift
  // sits in the third row, not in the fourth as it does for positions.
  shift._31 = 0.5f;
  Device3DSetTransform(d_, TS_TEXTURE0, &shift);
  Device3DSetTextureStageState(d_, 0, TSS_TEXTURETRANSFORMFLAGS, TTFF_COUNT2);
  Rect(19.5f, -0.5f, 20.5f, 0.5f, 0xFFFFFFFF);  // u 0..0.5 + 0.5: blue texel, plus green
  Device3DSetTextureStageState(d_, 0, TSS_TEXTURETRANSFORMFLAGS, TTFF_DISABLE);
  Rect(29.5f, -0.5f, 30.5f, 0.5f, 0xFFFFFFFF);  // red texel, plus green
  // Stage 1 modulates what stage 0 made with the texture: yellow (red + green) times red is red.
  Device3DSetTextureStageState(d_, 1, TSS_COLOROP, TOP_MODULATE);
  Device3DSetTextureStageState(d_, 1, TSS_COLORARG1, TA_TEXTURE);
  Device3DSetTextureStageState(d_, 1, TSS_COLORARG2, TA_CURRENT);
  // Stage 1 would by default read coordinate set 1, but these vertices carry only set 0.
  Device3DSetTextureStageState(d_, 1, TSS_TEXCOORDINDEX, 0);
  Device3DSetTexture(d_, 1, t);
  Rect(39.5f, -0.5f, 40.5f, 0.5f, 0xFFFFFFFF);
  Device3DEndScene(d_);
  EXPECT_EQ(Pixel(5, 5), 0x00FF00u);
  EXPECT_EQ(Pixel(20, 0), 0x00FFFFu);
  EXPECT_EQ(Pixel(30, 0), 0xFFFF00u);
  EXPECT_EQ(Pixel(40, 0), 0xFF0000u);
  EXPECT_FALSE(Device3DSetTextureStageState(d_, 0, TSS_COLOROP, 15));  // an op that is not built
  // Both stages still hold references of their own, so this gives up only the test's.
  Texture3DRelease(t);
}

TEST_F(Device3DTest, AddSmoothIsBothArgumentsLessTheirProduct) {
  struct Case {
    uint32_t factor, diffuse, arg1;
  } cases[] = {{0xFF804000, 0xFF80C099, TA_TFACTOR},            // per channel: 0.5 and 0.5 give 0.75
               {0xFFFF0080, 0xFF20FF80, TA_TFACTOR},            // 1 saturates, 0 passes the other
               {0xFF804000, 0xFF80C099, TA_TFACTOR | TA_COMPLEMENT}};
  Device3DClear(d_, 0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
  Device3DBeginScene(d_);
  ASSERT_TRUE(Device3DSetTextureStageState(d_, 0, TSS_COLOROP, TOP_ADDSMOOTH));
  Device3DSetTextureStageState(d_, 0, TSS_COLORARG2, TA_DIFFUSE);
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Both the factor and the first argument change between draws, so each quad has to be drawn
    // with the states as they stood at its own call.
    Device3DSetRenderState(d_, RS_TEXTUREFACTOR, cases[i].factor);
    Device3DSetTextureStageState(d_, 0, TSS_COLORARG1, cases[i].arg1);
    Rect(10.0f * i - 0.5f, -0.5f, 10.0f * i + 4.5f, 4.5f, cases[i].diffuse);
  }
  Device3DEndScene(d_);
  const std::vector<uint32_t> frame = Frame();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    // The quads are 5 pixels wide and 10 apart, so this is the middle pixel of quad i.
    const uint32_t got = frame[2 * 800 + 10 * i + 2];
    for (int shift = 0; shift < 24; shift += 8) {
      // The expected value is worked out again here from the inputs, channel by channel; the
      // tolerance of 1 covers rounding to 8 bits.
      float a = (cases[i].factor >> shift & 0xFF) / 255.0f;
      if (cases[i].arg1 & TA_COMPLEMENT) a = 1.0f - a;
      const float b = (cases[i].diffuse >> shift & 0xFF) / 255.0f;
      EXPECT_NEAR((int)(got >> shift & 0xFF), (a + b - a * b) * 255.0f, 1.0f) << "channel at bit " << shift;
    }
  }
}

// A camera at the origin looking down +z with a 90-degree field; lighting off.
void Camera3D(Device3D* d) {
  Matrix4 view, projection;
  MatrixIdentity(&view);
  // The 90 degrees are vertical, so at depth z the picture reaches y = z, and x / z = 1 is 300
  // pixels. A point therefore lands at column 400 + 300 * x / z, which the tests below use to
  // place their probes.
  MatrixPerspectiveFovLH(&projection, 1.5707964f, 800.0f / 600.0f, 1.0f, 100.0f);
  Device3DSetTransform(d, TS_VIEW, &view);
  Device3DSetTransform(d, TS_PROJECTION, &projection);
  Device3DSetRenderState(d, RS_LIGHTING, 0);
  Device3DSetRenderState(d, RS_CULLMODE, CULL_NONE);
}

// Has no colour and no texture coordinates, so shading comes from the material and texturing needs
// generated coordinates.
struct NormalV {
  float x, y, z, nx, ny, nz;
};

TEST_F(Device3DTest, LinearAndExponentialFogByDepthAndNoneOnScreenVertices) {
  Device3DClear(d_, 0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  Device3DBeginScene(d_);
  Camera3D(d_);
  Device3DSetRenderState(d_, RS_FOGENABLE, 1);
  Device3DSetRenderState(d_, RS_FOGCOLOR, 0xFFFF0000);
  // Render states are 32-bit integers, so floats travel as their bit patterns; StateFloat3D turns
  // one back at the end of the test.
  Device3DSetRenderState(d_, RS_FOGSTART, FloatState3D(0.0f));
  Device3DSetRenderState(d_, RS_FOGEND, FloatState3D(10.0f));
  Device3DSetRenderState(d_, RS_FOGDENSITY, FloatState3D(0.5f));
  Device3DSetFVF(d_, kWorldFvf);
  // Quads across the view at depth z, each a column of its own on the screen.
  auto quad = [&](float x0, float x1, float z) {
    // Sizes grow with z, so a quad covers the same columns and rows at any depth: y / z of 0.2 is
    // 60 pixels above and below row 300. The four corners share one depth, so the fog is even
    // across the quad.
    const WorldV v[4] = {{x0 * z, -z * 0.2f, z, 0xFFFFFFFF}, {x1 * z, -z * 0.2f, z, 0xFFFFFFFF},
                         {x0 * z, z * 0.2f, z, 0xFFFFFFFF}, {x1 * z, z * 0.2f, z, 0xFFFFFFFF}};
    ASSERT_TRUE(Device3DDrawPrimitiveUP(d_, PT_TRIANGLESTRIP, 2, v, sizeof(WorldV)));
  };
  // Linear fog from 0 to 10 gives z / 10, so depth 2 is 0.2 fogged. The density 0.5 times depth 2
  // is 1, whose square is also 1, so EXP and EXP2 expect the same share here.
  struct Case {
    uint32_t table, vertex;
    float z;
    int x;  // probe column
    float fogged;  // share of the fog colour
  } cases[] = {
      {FOG_NONE, FOG_LINEAR, 2.0f, 220, 0.2f},
      {FOG_NONE, FOG_LINEAR, 8.0f, 300, 0.8f},
      {FOG_LINEAR, FOG_NONE, 5.0f, 380, 0.5f},
      {FOG_NONE, FOG_EXP, 2.0f, 460, 1.0f - std::exp(-1.0f)},
      {FOG_NONE, FOG_EXP2, 2.0f, 540, 1.0f - std::exp(-1.0f)},
      {FOG_NONE, FOG_NONE, 8.0f, 620, 0.0f},  // enabled without a mode: no fog
  };
  for (const Case& c : cases) {
    // Both modes are written for each case, so none is left over from the case before.
    Device3DSetRenderState(d_, RS_FOGTABLEMODE, c.table);
    Device3DSetRenderState(d_, RS_FOGVERTEXMODE, c.vertex);
    // The inverse of the camera's projection: column 220 gives -0.45 * 4 / 3 = -0.6, and 400 - 0.6
    // * 300 is 220 again. A quad reaches 15 pixels to either side, and the probes are 80 apart.
    const float sx = (c.x - 400.0f) / 400.0f * (800.0f / 600.0f);  // x / z at the probe
    quad(sx - 0.05f, sx + 0.05f, c.z);
  }
  // The last case switched fog off, so a mode has to be set again or the white screen quad would
  // prove nothing.
  Device3DSetRenderState(d_, RS_FOGVERTEXMODE, FOG_LINEAR);
  Rect(-0.5f, -0.5f, 9.5f, 9.5f, 0xFFFFFFFF);  // pre-transformed: never fogged
  Device3DEndScene(d_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const uint32_t p = Pixel(c.x, 300);
    // White fades to red, so red stays at 255 while green and blue fall together: a share of 0.2
    // leaves 204.
    const int want = (int)std::lround(255.0f * (1.0f - c.fogged));
    EXPECT_EQ(p >> 16, 0xFFu);
    EXPECT_NEAR((int)(p >> 8 & 0xFF), want, 3);
    EXPECT_NEAR((int)(p & 0xFF), want, 3);
  }
  EXPECT_EQ(Pixel(5, 5), 0xFFFFFFu);
  uint32_t v = 0;
  ASSERT_TRUE(Device3DGetRenderState(d_, RS_FOGEND, &v));
  EXPECT_EQ(StateFloat3D(v), 10.0f);
}

TEST_F(Device3DTest, LightsStopAtTheirRangeAttenuateAndFadeAcrossTheSpotCone) {
  // Each case lights a small white quad facing the camera at depth 5, one beside the other; the
  // light sits `distance` in front of it on its normal (a spot light's beam tilted by `tilt`
  // degrees, a directional light's travel by as much). Only the light is lit: no global ambient.
  struct Case {
    uint32_t type;
    // Strength is 1 / (att0 + att1 * d + att2 * d * d). At distance 2 the factors 1, 0.5 and 0.25
    // give 1 / 3, which is 85 of 255. The directional light has neither range nor attenuation, so
    // its zeros do not darken it.
    float distance, range, att0, att1, att2;
    float diffuse, ambient, specular;  // the light's grey levels
    // Theta and phi are full cone angles, so a beam tilted by 20 degrees lies between half angles
    // 10 and 30. Its share is (cos 20 - cos 30) / (cos 10 - cos 30) = 0.62, raised to the falloff:
    // 158.1 for a falloff of 1 and 98.1 for 2.
    float tilt, theta, phi, falloff;   // degrees
    float want;                        // the quad's grey, 0..255
  } cases[] = {
      {LIGHT_POINT, 5.0f, 1.0f, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0.0f},  // beyond its range: dark
      {LIGHT_POINT, 0.5f, 1.0f, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 255.0f},
      {LIGHT_POINT, 2.0f, 10.0f, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 127.5f},
      {LIGHT_POINT, 2.0f, 10.0f, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 63.75f},
      {LIGHT_POINT, 2.0f, 10.0f, 1, 0.5f, 0.25f, 1, 0, 0, 0, 0, 0, 0, 85.0f},
      {LIGHT_POINT, 3.0f, 2.0f, 1, 0, 0, 1, 0.5f, 0, 0, 0, 0, 0, 0.0f},  // its ambient stops there too
      {LIGHT_POINT, 2.0f, 10.0f, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 127.5f},  // a highlight, straight back
      {LIGHT_POINT, 2.0f, 10.0f, 0, 1, 0, 0, 0.5f, 0, 0, 0, 0, 0, 63.75f},  // and is attenuated
      {LIGHT_SPOT, 4.0f, 10.0f, 1, 0, 0, 1, 0, 0, 5, 20, 60, 1, 255.0f},  // inside the inner cone
      {LIGHT_SPOT, 4.0f, 10.0f, 1, 0, 0, 1, 0, 0, 20, 20, 60, 1, 158.1f},  // between the cones
      {LIGHT_SPOT, 4.0f, 10.0f, 1, 0, 0, 1, 0, 0, 20, 20, 60, 2, 98.1f},
      {LIGHT_SPOT, 4.0f, 10.0f, 1, 0, 0, 1, 0.5f, 0, 35, 20, 60, 1, 0.0f},  // outside the outer cone
      {LIGHT_DIRECTIONAL, 0, 0, 0, 0, 0, 1, 0, 0, 60, 0, 0, 0, 127.5f},
  };
  const float kDegree = 3.14159265f / 180.0f;
  // The 13 quads run from x -6 to 6. The highlight case is the seventh and so lands at x 0, where
  // the light and the eye both lie on the normal. Adding or moving cases would take it away from
  // there and change its value.
  auto centre = [](size_t i) { return (float)i - 6.0f; };  // the quad at x 0 sees the camera on its normal
  Device3DClear(d_, 0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  Device3DBeginScene(d_);
  Camera3D(d_);
  // Has to come after Camera3D, which turns lighting off.
  Device3DSetRenderState(d_, RS_LIGHTING, 1);
  Device3DSetRenderState(d_, RS_SPECULARENABLE, 1);
  Device3DSetFVF(d_, FVF_XYZ | FVF_NORMAL);
  ASSERT_TRUE(Device3DLightEnable(d_, 0, 1));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const float x = centre(i);
    Light3D l = {};
    l.type = c.type;
    l.diffuse = {c.diffuse, c.diffuse, c.diffuse, 1};
    l.ambient = {c.ambient, c.ambient, c.ambient, 1};
    l.specular = {c.specular, c.specular, c.specular, 1};
    // In front of the quad, on the camera's side, so light from a point or a spot meets the
    // surface straight on and the angle of incidence takes nothing away.
    l.position = {x, 0, 5.0f - c.distance};
    l.direction = {std::sin(c.tilt * kDegree), 0, std::cos(c.tilt * kDegree)};
    l.range = c.range, l.attenuation0 = c.att0, l.attenuation1 = c.att1, l.attenuation2 = c.att2;
    l.theta = c.theta * kDegree, l.phi = c.phi * kDegree, l.falloff = c.falloff;
    // The same light slot is rewritten before each draw, so a quad has to be lit by the light as
    // it was set at its own call.
    ASSERT_TRUE(Device3DSetLight(d_, 0, &l));
    // The highlight case gets a black diffuse material, so what is seen there is specular alone.
    const bool highlight = c.specular > 0;
    const Material3D m = {{highlight ? 0.0f : 1.0f, highlight ? 0.0f : 1.0f, highlight ? 0.0f : 1.0f, 1},
                          {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 10.0f};
    Device3DSetMaterial(d_, &m);
    // Under two pixels to either side of the centre, so distance and angle hardly change between
    // the corners and the values expected at the centre hold.
    const float h = 0.03f;
    const NormalV v[4] = {{x - h, h, 5, 0, 0, -1}, {x + h, h, 5, 0, 0, -1}, {x - h, -h, 5, 0, 0, -1},
                          {x + h, -h, 5, 0, 0, -1}};
    ASSERT_TRUE(Device3DDrawPrimitiveUP(d_, PT_TRIANGLESTRIP, 2, v, sizeof(NormalV)));
  }
  Device3DEndScene(d_);
  const std::vector<uint32_t> frame = Frame();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    // Depth 5 makes one unit of x 60 pixels, so the probes run from column 40 to 760 along the
    // middle row.
    const uint32_t p = frame[300 * 800 + (int)std::lround(400.0f + centre(i) / 5.0f * 300.0f)];
    for (int shift = 0; shift < 24; shift += 8) EXPECT_NEAR((int)(p >> shift & 0xFF), cases[i].want, 2.0f);
  }
}

TEST_F(Device3DTest, GeneratedCoordinatesFromCameraSpaceGoThroughTheTextureMatrix) {
  // A 2x1 texture, red then blue: u below 0.5 samples red.
  Texture3D* t = MakeTexture(2, 1, FORMAT_A8R8G8B8, {0xFFFF0000, 0xFF0000FF});
  Device3DClear(d_, 0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  Device3DBeginScene(d_);
  Camera3D(d_);
  Device3DSetTexture(d_, 0, t);
  Device3DSetTextureStageState(d_, 0, TSS_TEXTURETRANSFORMFLAGS, TTFF_COUNT2);
  // These vertices carry no texture coordinates, so what is sampled can come only from the
  // generated ones.
  Device3DSetFVF(d_, FVF_XYZ | FVF_NORMAL);
  auto quad = [&](float x0, float x1, float nz) {
    const NormalV v[4] = {{x0, -1, 5, 0, 0, nz}, {x1, -1, 5, 0, 0, nz}, {x0, 1, 5, 0, 0, nz}, {x1, 1, 5, 0, 0, nz}};
    ASSERT_TRUE(Device3DDrawPrimitiveUP(d_, PT_TRIANGLESTRIP, 2, v, sizeof(NormalV)));
  };
  Matrix4 m;
  // Position: u = x / 4 + 0.5, so the left half of a quad is red and the right half blue.
  MatrixIdentity(&m);
  // Generated coordinates enter the matrix as (x, y, z, 1), so here the shift sits in the fourth
  // row. The quad's x from -2 to 2 becomes u from 0 to 1, and v is held at 0.5.
  m._11 = 0.25f, m._22 = 0.0f, m._33 = 0.0f, m._41 = 0.5f, m._42 = 0.5f;
  Device3DSetTransform(d_, TS_TEXTURE0, &m);
  ASSERT_TRUE(Device3DSetTextureStageState(d_, 0, TSS_TEXCOORDINDEX, TCI_CAMERASPACEPOSITION));
  quad(-2.0f, 2.0f, -1.0f);
  // Normal: u = -nz / 4 + 0.5; a normal towards the camera (-z) samples blue, away from it red.
  MatrixIdentity(&m);
  // Takes u from the z of the normal alone: -1 gives 0.75, the blue texel, and 1 gives 0.25, the
  // red one. The camera's view matrix is the identity, so the normals reach the matrix as written.
  m._11 = 0.0f, m._22 = 0.0f, m._31 = -0.25f, m._33 = 0.0f, m._41 = 0.5f, m._42 = 0.5f;
  Device3DSetTransform(d_, TS_TEXTURE0, &m);
  ASSERT_TRUE(Device3DSetTextureStageState(d_, 0, TSS_TEXCOORDINDEX, TCI_CAMERASPACENORMAL));
  quad(3.0f, 4.0f, -1.0f);
  quad(5.0f, 6.0f, 1.0f);
  Device3DEndScene(d_);
  // x / z = 0.8 * (px - 400) / 400 * (4 / 3) ... probes at x = -1, 1 (position), 3.5 and 5.5 (normals).
  auto column = [](float x) { return (int)std::lround(400.0f + x / 5.0f * 0.75f * 400.0f); };
  EXPECT_EQ(Pixel(column(-1.0f), 300), 0xFF0000u);
  EXPECT_EQ(Pixel(column(1.0f), 300), 0x0000FFu);
  EXPECT_EQ(Pixel(column(3.5f), 300), 0x0000FFu);
  EXPECT_EQ(Pixel(column(5.5f), 300), 0xFF0000u);
  EXPECT_FALSE(Device3DSetTextureStageState(d_, 0, TSS_TEXCOORDINDEX, 0x40000));
  // Coordinate sets run from 0 to 7, so set 8 is refused even with a valid generation mode beside
  // it.
  EXPECT_FALSE(Device3DSetTextureStageState(d_, 0, TSS_TEXCOORDINDEX, TCI_CAMERASPACENORMAL | 8));
  Texture3DRelease(t);
}

TEST_F(Device3DTest, BuffersIndicesLinesAndClearRectangles) {
  VertexBuffer3D* vb = nullptr;
  IndexBuffer3D* ib = nullptr;
  ASSERT_TRUE(Device3DCreateVertexBuffer(d_, 8 * sizeof(ScreenV), 0, kScreenFvf, POOL_MANAGED, &vb));
  ASSERT_TRUE(Device3DCreateIndexBuffer(d_, 6 * 2, 0, FORMAT_INDEX16, POOL_MANAGED, &ib));
  void* p = nullptr;
  ASSERT_TRUE(VertexBuffer3DLock(vb, 0, 0, &p, 0));
  ScreenV* v = static_cast<ScreenV*>(p);
  // Vertices 0..3 stay together at one point, so if the base vertex were ignored the quad would
  // collapse and the probes would find black.
  for (int i = 0; i < 8; i++) v[i] = {0, 0, 0, 1, 0xFF00FF00, 0, 0};
  // Vertices 4..7 hold a quad over pixels 50..59 x 50..59; the index buffer counts from vertex 4.
  v[4].x = v[6].x = 49.5f, v[5].x = v[7].x = 59.5f;
  v[4].y = v[5].y = 49.5f, v[6].y = v[7].y = 59.5f;
  ASSERT_TRUE(VertexBuffer3DUnlock(vb));
  ASSERT_TRUE(IndexBuffer3DLock(ib, 0, 0, &p, 0));
  // Both triangles run clockwise on the screen, so neither is culled.
  const uint16_t quad[6] = {0, 1, 2, 2, 1, 3};
  memcpy(p, quad, sizeof quad);
  ASSERT_TRUE(IndexBuffer3DUnlock(ib));
  Device3DClear(d_, 0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
  // Right and bottom are exclusive, so the box ends at column 109 and row 104.
  const Rect3D box = {100, 100, 110, 105};
  ASSERT_TRUE(Device3DClear(d_, 1, &box, CLEAR_TARGET, 0xFFFF00FF, 1.0f, 0));
  Device3DSetFVF(d_, kScreenFvf);
  Device3DSetStreamSource(d_, 0, vb, sizeof(ScreenV));
  Device3DSetIndices(d_, ib, 4);
  EXPECT_FALSE(Device3DDrawIndexedPrimitive(d_, PT_TRIANGLELIST, 0, 4, 0, 2));  // outside a scene
  Device3DBeginScene(d_);
  ASSERT_TRUE(Device3DDrawIndexedPrimitive(d_, PT_TRIANGLELIST, 0, 4, 0, 2));
  // Three triangles take 9 indices and the buffer holds 6.
  EXPECT_FALSE(Device3DDrawIndexedPrimitive(d_, PT_TRIANGLELIST, 0, 4, 0, 3));  // past the index buffer
  // Five vertices counted from vertex 4 would end at vertex 8, and the last one is 7.
  EXPECT_FALSE(Device3DDrawIndexedPrimitive(d_, PT_TRIANGLELIST, 0, 5, 0, 2));  // past the vertices
  const ScreenV fan[4] = {{300, 300, 0, 1, 0xFF0000FF, 0, 0}, {320, 300, 0, 1, 0xFF0000FF, 0, 0},
                          {320, 320, 0, 1, 0xFF0000FF, 0, 0}, {300, 320, 0, 1, 0xFF0000FF, 0, 0}};
  ASSERT_TRUE(Device3DDrawPrimitiveUP(d_, PT_TRIANGLEFAN, 2, fan, sizeof(ScreenV)));
  const ScreenV line[2] = {{200, 20.5f, 0, 1, 0xFFFFFFFF, 0, 0}, {220, 20.5f, 0, 1, 0xFFFFFFFF, 0, 0}};
  ASSERT_TRUE(Device3DDrawPrimitiveUP(d_, PT_LINELIST, 1, line, sizeof(ScreenV)));
  // Index 7 is beyond the two vertices the call declares, so the draw has to be refused instead of
  // reading past the array.
  const uint16_t bad[3] = {0, 1, 7};
  EXPECT_FALSE(Device3DDrawIndexedPrimitiveUP(d_, PT_TRIANGLELIST, 0, 2, 1, bad, FORMAT_INDEX16, line, sizeof(ScreenV)));
  Device3DEndScene(d_);
  const std::vector<uint32_t> f = Frame();
  EXPECT_EQ(f[50 * 800 + 50] & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(f[59 * 800 + 59] & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(f[60 * 800 + 59] & 0xFFFFFF, 0u);
  EXPECT_EQ(f[104 * 800 + 109] & 0xFFFFFF, 0xFF00FFu);
  EXPECT_EQ(f[105 * 800 + 109] & 0xFFFFFF, 0u);
  EXPECT_EQ(f[20 * 800 + 210] & 0xFFFFFF, 0xFFFFFFu);
  // Column 302, row 318 lies only in the fan's second triangle, and the mirrored point below only
  // in its first.
  EXPECT_EQ(f[318 * 800 + 302] & 0xFFFFFF, 0x0000FFu);  // both triangles of the fan
  EXPECT_EQ(f[302 * 800 + 318] & 0xFFFFFF, 0x0000FFu);
  Device3DSetStreamSource(d_, 0, nullptr, 0);
  Device3DSetIndices(d_, nullptr, 0);
  VertexBuffer3DRelease(vb);
  IndexBuffer3DRelease(ib);
}

// Stands outside the fixture because it needs creation to fail and has to release the device
// halfway through.
TEST(Device3DLife, FaultsSteerCreationAndResourcesOutliveTheDevice) {
  Graphics3D* g = Graphics3DCreate();
  PresentParams3D p = WindowedParams();
  Device3DTestFaults faults = {};
  faults.refuseHal = 1;
  faults.noD24S8 = 1;
  Device3DSetTestFaults(&faults);
  Device3D* d = nullptr;
  // Refused because of refuseHal; the DEVTYPE_REF device below is created with the same fault
  // still set.
  EXPECT_FALSE(Graphics3DCreateDevice(g, 0, DEVTYPE_HAL, CREATE_SOFTWARE_VERTEXPROCESSING, &p, &d));
  EXPECT_FALSE(Graphics3DCheckDeviceFormat(g, 0, DEVTYPE_HAL, FORMAT_X8R8G8B8, USAGE_DEPTHSTENCIL, RTYPE_SURFACE,
                                           FORMAT_D24S8));
  EXPECT_TRUE(Graphics3DCheckDeviceFormat(g, 0, DEVTYPE_HAL, FORMAT_X8R8G8B8, USAGE_DEPTHSTENCIL, RTYPE_SURFACE,
                                          FORMAT_D15S1));
  ASSERT_TRUE(Graphics3DCreateDevice(g, 0, DEVTYPE_REF, CREATE_SOFTWARE_VERTEXPROCESSING, &p, &d));
  uint32_t type = 0;
  Device3DGetCreationParameters(d, &type, nullptr);
  EXPECT_EQ(type, (uint32_t)DEVTYPE_REF);
  EXPECT_EQ(p.backBufferWidth, 800u);  // filled in for a window's size
  Device3D* second = nullptr;
  // One device at a time: a second is refused while the first lives, and the creation at the end
  // succeeds once it is gone.
  EXPECT_FALSE(Graphics3DCreateDevice(g, 0, DEVTYPE_REF, CREATE_SOFTWARE_VERTEXPROCESSING, &p, &second));
  // Has to be cleared before the end of the test, where a HAL device must be granted again.
  Device3DSetTestFaults(nullptr);

  Texture3D* t = nullptr;
  ASSERT_TRUE(Device3DCreateTexture(d, 8, 8, 1, 0, FORMAT_A8R8G8B8, POOL_MANAGED, &t));
  Device3DSetTexture(d, 0, t);
  Texture3DRelease(t);  // still held by stage 0
  Texture3D* bound = nullptr;
  Device3DGetTexture(d, 0, &bound);
  EXPECT_EQ(bound, t);
  // Bound to no stage, so after the device is released the test's own reference is what keeps it
  // alive. The back buffer surface is held over in the same way.
  Texture3D* kept = nullptr;
  ASSERT_TRUE(Device3DCreateTexture(d, 8, 8, 1, 0, FORMAT_A8R8G8B8, POOL_MANAGED, &kept));
  Surface3D* back = nullptr;
  ASSERT_TRUE(Device3DGetBackBuffer(d, &back));
  Device3DRelease(d);
  // After the device: locking still reaches the CPU copy; releasing does no harm.
  LockedRect3D lr;
  EXPECT_TRUE(Texture3DLockRect(kept, 0, &lr, nullptr, 0));
  EXPECT_TRUE(Texture3DUnlockRect(kept, 0));
  Texture3DRelease(kept);
  Surface3DRelease(back);
  // A new device can follow.
  ASSERT_TRUE(Graphics3DCreateDevice(g, 0, DEVTYPE_HAL, CREATE_HARDWARE_VERTEXPROCESSING, &p, &d));
  Device3DRelease(d);
  Graphics3DRelease(g);
}

}  // namespace
