// The device set-up and the screen texture: the work screen reaches the frame unchanged and upright,
// the capture gives it back, and the set-up survives refused devices, missing formats and a lost
// device.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "d3d_fixture.h"
#include "graphics/d3d/screen_texture.h"
#include "platform/d3dx.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "support/dib_pixels.h"

namespace {

uint32_t Pattern(int x, int y) { return ((x * 7 + y) & 255) << 16 | (y & 255) << 8 | ((x ^ y) & 255); }

class ScreenTextureTest : public D3dTest {
 protected:
  void SetUp() override {
    D3dTest::SetUp();
    ASSERT_TRUE(work_.CreateDibSurface(800, 600, 32));
    for (int y = 0; y < 600; y++) {
      uint32_t* row = reinterpret_cast<uint32_t*>(work_.ScreenRow(y));
      for (int x = 0; x < 800; x++) row[x] = 0xFF000000u | Pattern(x, y);
    }
  }
  void TearDown() override {
    ScreenTextureRelease(&screen_.texture);
    D3dTest::TearDown();
  }
  // One frame of the main loop: upload, scene, draw, present.
  void ShowFrame() {
    ASSERT_TRUE(ScreenTextureUpload(&screen_));
    ASSERT_TRUE(Device3DBeginScene(gD3DDevice));
    ASSERT_TRUE(ScreenTextureDraw(&screen_));
    ASSERT_TRUE(Device3DEndScene(gD3DDevice));
    ASSERT_TRUE(Device3DPresent(gD3DDevice));
  }
  // Rows where what the texture holds is not the work screen, rows of both top-down.
  int RowsUnlike() {
    LockedRect3D locked;
    if (!Texture3DLockRect(screen_.texture, 0, &locked, nullptr, LOCK_READONLY)) return -1;
    int wrong = 0;
    const DibSurface& work = work_;  // looked at, not written
    for (int y = 0; y < 600; y++)
      if (memcmp(static_cast<uint8_t*>(locked.bits) + y * locked.pitch, work.ScreenRow(y), 800 * 4)) ++wrong;
    Texture3DUnlockRect(screen_.texture, 0);
    return wrong;
  }
  DibSurface work_;
  ScreenTexture screen_;
};

TEST_F(ScreenTextureTest, WorkScreenComesBackFromThePresentedFrameUnchangedAndUpright) {
  ASSERT_TRUE(ScreenTextureCreate(&screen_, &work_));
  EXPECT_EQ(screen_.vertices[3].x, 800.0f);
  EXPECT_EQ(screen_.vertices[0].x, -0.5f);
  ShowFrame();
  DibSurface captured;  // empty: becomes a 24-bit copy
  ASSERT_TRUE(CaptureBackBuffer(&captured));
  ASSERT_EQ(captured.bpp, 24u);
  ASSERT_EQ(captured.width, 800);
  ASSERT_EQ(captured.height, 600);
  int wrong = 0;
  for (int y = 0; y < 600; y++) {
    const uint8_t* row = captured.ScreenRow(y);
    for (int x = 0; x < 800; x++) {
      const uint32_t got = row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16;
      if (got != Pattern(x, y) && wrong++ < 5) ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got;
    }
  }
  EXPECT_EQ(wrong, 0);
  // A surface of the right size takes the frame at its own depth; another size is refused.
  DibSurface deep, small;
  ASSERT_TRUE(deep.CreateDibSurface(800, 600, 32));
  ASSERT_TRUE(CaptureBackBuffer(&deep));
  EXPECT_EQ(reinterpret_cast<uint32_t*>(deep.ScreenRow(0))[5] & 0xFFFFFF, Pattern(5, 0));
  ASSERT_TRUE(small.CreateDibSurface(80, 60, 24));
  EXPECT_FALSE(CaptureBackBuffer(&small));
}

TEST_F(ScreenTextureTest, LaterChangesToTheSurfaceShowInTheNextFrame) {
  ASSERT_TRUE(ScreenTextureCreate(&screen_, &work_));
  ShowFrame();
  ShowFrame();  // a still screen
  ASSERT_TRUE(work_.SetDibPixel(799, 599, 0xFF123456));
  ShowFrame();
  Capture();
  EXPECT_EQ(Pixel(799, 599), 0x123456u);
  EXPECT_EQ(Pixel(798, 599), Pattern(798, 599));
}

// What the texture holds is the surface, top row first, whatever rows changed; a surface that did
// not change is not written again (its write stamp stays).
TEST_F(ScreenTextureTest, AnUploadWritesTheRowsThatChangedAndNothingForAStillSurface) {
  ASSERT_TRUE(ScreenTextureCreate(&screen_, &work_));
  ASSERT_TRUE(ScreenTextureUpload(&screen_));
  const struct Case {
    const char* what;
    std::vector<int> rows;  // screen rows changed
  } cases[] = {{"nothing", {}}, {"the top row", {0}}, {"the bottom row", {599}}, {"two rows apart", {100, 400}}};
  for (const Case& c : cases) {
    for (int y : c.rows) reinterpret_cast<uint32_t*>(work_.ScreenRow(y))[y % 800] = 0xFF000000u | (uint32_t)(y + 1);
    work_.MarkDibWritten();
    const uint64_t before = Texture3DWriteStamp(screen_.texture);
    ASSERT_TRUE(ScreenTextureUpload(&screen_)) << c.what;
    EXPECT_EQ(Texture3DWriteStamp(screen_.texture) == before, c.rows.empty()) << c.what;
    EXPECT_EQ(RowsUnlike(), 0) << c.what;
  }
  ShowFrame();
  Capture();
  EXPECT_EQ(Pixel(0, 0), 1u);
  EXPECT_EQ(Pixel(599 % 800, 599), 600u);
  EXPECT_EQ(Pixel(400, 400), 401u);
  EXPECT_EQ(Pixel(401, 400), Pattern(401, 400));
}

// A screen that nobody has drawn on since the last upload is not even looked at: a write through the
// pixel memory that goes round the surface's operations unannounced does not reach the texture. Every operation that draws
// on the surface, a write that announces itself and a write into the texture by another each bring
// the texture back to the surface with the next upload.
TEST_F(ScreenTextureTest, AStillScreenIsNotLookedAtAndEveryDrawingReachesTheTexture) {
  ASSERT_TRUE(ScreenTextureCreate(&screen_, &work_));
  ASSERT_TRUE(ScreenTextureUpload(&screen_));
  reinterpret_cast<uint32_t*>(work_.bits + (600 - 1 - 10) * work_.stride)[10] ^= 0x00FFFFFFu;
  ASSERT_TRUE(ScreenTextureUpload(&screen_));
  EXPECT_EQ(RowsUnlike(), 1) << "an unannounced write";

  static DibSurface other, black, keyed;
  ASSERT_TRUE(other.CreateDibSurface(800, 600, 24));
  ASSERT_TRUE(black.CreateDibSurface(800, 600, 24));  // a fade's pictures are 24-bit
  other.FillDibRect(0, 0, 799, 599, 0x336699u);
  ASSERT_TRUE(keyed.CreateDibSurface(64, 64, 24));
  keyed.FillDibRect(8, 8, 40, 40, 0x00112233u);  // the rest is black, drawn too; no magenta key here
  const struct Case {
    const char* what;
    void (*draw)(DibSurface* s);
  } cases[] = {
      {"an announced write", [](DibSurface* s) { s->MarkDibWritten(); }},
      {"a row written", [](DibSurface* s) { reinterpret_cast<uint32_t*>(s->ScreenRow(300))[7] ^= 0x00FFFFFFu; }},
      {"a pixel", [](DibSurface* s) { s->SetDibPixel(5, 590, 0xFF010203u); }},
      {"a line", [](DibSurface* s) { s->DrawDibLine(0, 0, 799, 599, 0xFFFFFFFFu); }},
      {"a filled box", [](DibSurface* s) { s->FillDibRect(100, 100, 300, 120, 0xFF00FF00u); }},
      {"a blit", [](DibSurface* s) { s->BlitDibSurface(&keyed, 700, 500, {0, 0, 63, 63}); }},
      {"a keyed blit", [](DibSurface* s) { s->BlitDibSurfaceKey(&keyed, 20, 30, {0, 0, 63, 63}); }},
      {"a cross-fade", [](DibSurface* s) { s->BlitDibCrossFade(&other, &black, 128); }},
      {"a darkening", [](DibSurface* s) { s->BlitDibBrightness(&other, 100); }},
      {"a copy", [](DibSurface* s) { s->CopyDibSurface(&other); }},
      {"a clear", [](DibSurface* s) { s->ClearDibSurface(1); }},
  };
  for (const Case& c : cases) {
    c.draw(&work_);
    ASSERT_GT(RowsUnlike(), 0) << c.what << " changes the screen";
    ASSERT_TRUE(ScreenTextureUpload(&screen_)) << c.what;
    EXPECT_EQ(RowsUnlike(), 0) << c.what;
  }
  LockedRect3D locked;
  const Rect3D corner = {0, 0, 4, 4};
  ASSERT_TRUE(Texture3DLockRect(screen_.texture, 0, &locked, &corner, 0));
  memset(locked.bits, 0x5A, 16);
  ASSERT_TRUE(Texture3DUnlockRect(screen_.texture, 0));
  ASSERT_EQ(RowsUnlike(), 1);
  ASSERT_TRUE(ScreenTextureUpload(&screen_));
  EXPECT_EQ(RowsUnlike(), 0) << "a write into the texture by another";
  ShowFrame();
  Capture();
  EXPECT_EQ(Pixel(400, 300), 0u) << "the last drawing, a clear, is what the frame shows";
}

TEST_F(ScreenTextureTest, RefusesWrongSurfacesAndUploadsOnlyWhenBound) {
  EXPECT_FALSE(ScreenTextureUpload(&screen_));  // nothing bound
  DibSurface rgb;
  ASSERT_TRUE(rgb.CreateDibSurface(800, 600, 24));
  EXPECT_FALSE(ScreenTextureCreate(&screen_, &rgb));
  EXPECT_EQ(screen_.texture, nullptr);
  DibSurface empty;
  EXPECT_FALSE(ScreenTextureCreate(&screen_, &empty));
}

intptr_t IgnoreMessages(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return WindowDefaultProc(message, wParam, lParam);
}

TEST(DxDevice, PresentsIntoTheProgramWindowInBothModesAndKeepsTheFrame) {
  ASSERT_TRUE(WindowCreate("QK", 0, 0, 800, 600, kWsCaption, IgnoreMessages));
  WindowShow(kSwShow);
  ASSERT_TRUE(DxCreate(0));
  for (int fullscreen = 0; fullscreen < 2; fullscreen++) {
    ASSERT_TRUE(Device3DClear(gD3DDevice, 0, nullptr, gClearFlags, 0xFF336699, 1.0f, 0));
    EXPECT_TRUE(Device3DPresent(gD3DDevice)) << fullscreen;
    DibSurface frame;
    ASSERT_TRUE(CaptureBackBuffer(&frame));
    EXPECT_EQ(frame.width, 800);  // the picture stays 800x600 whatever the window's size
    const uint8_t* p = frame.ScreenRow(599) + 3 * 799;
    EXPECT_EQ(p[0] | p[1] << 8 | p[2] << 16, 0x336699) << fullscreen;
    WindowSetFullScreen(1);
    ASSERT_TRUE(DxReset(1));
  }
  WindowDestroy();  // out of order: the device outlives its window
  EXPECT_FALSE(Device3DPresent(gD3DDevice));
  DxRelease();
}

TEST(DxDevice, StartsOnRefWhenHalIsRefusedAndFallsBackToD15S1) {
  Device3DTestFaults faults = {};
  faults.refuseHal = 1;
  faults.noD24S8 = 1;
  Device3DSetTestFaults(&faults);
  ASSERT_TRUE(DxCreate(0));
  uint32_t type = 0, behaviour = 0;
  Device3DGetCreationParameters(gD3DDevice, &type, &behaviour);
  EXPECT_EQ(type, (uint32_t)DEVTYPE_REF);
  EXPECT_EQ(behaviour, (uint32_t)CREATE_HARDWARE_VERTEXPROCESSING);
  EXPECT_EQ(gPresentParams.autoDepthStencilFormat, (uint32_t)FORMAT_D15S1);
  EXPECT_EQ(gPresentParams.windowed, 1u);
  DxRelease();
  DxRelease();  // after the device has gone: nothing
  EXPECT_EQ(gD3DDevice, nullptr);
  EXPECT_EQ(gD3D, nullptr);

  // Refusing every vertex-processing mode on both types fails with the box.
  faults.refuseBehaviour = CREATE_HARDWARE_VERTEXPROCESSING | CREATE_MIXED_VERTEXPROCESSING |
                           CREATE_SOFTWARE_VERTEXPROCESSING;
  Device3DSetTestFaults(&faults);
  MessageBoxRecorderBegin(0);
  EXPECT_FALSE(DxCreate(0));
  const std::vector<MessageBoxRecord> boxes = MessageBoxRecorded();
  MessageBoxRecorderEnd();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "■DxCreate");
  EXPECT_EQ(boxes[0].text, "ダイレクトＸの初期化に失敗しました。");
  Device3DSetTestFaults(nullptr);
  DxRelease();
}

TEST_F(D3dTest, ResetAfterALostDeviceRestoresBlendingAndFullScreenParameters) {
  Device3DTestLose(gD3DDevice, 1);
  EXPECT_FALSE(Device3DPresent(gD3DDevice));
  EXPECT_FALSE(DxReset(1));  // the first reset fails, as a lost device's can
  EXPECT_FALSE(Device3DPresent(gD3DDevice));
  ASSERT_TRUE(DxReset(1));
  EXPECT_TRUE(Device3DPresent(gD3DDevice));
  EXPECT_EQ(gPresentParams.windowed, 0u);
  EXPECT_EQ(gPresentParams.backBufferWidth, 800u);
  EXPECT_EQ(gPresentParams.backBufferFormat, (uint32_t)FORMAT_X8R8G8B8);
  uint32_t blend = 0, src = 0, dst = 0;
  Device3DGetRenderState(gD3DDevice, RS_ALPHABLENDENABLE, &blend);
  Device3DGetRenderState(gD3DDevice, RS_SRCBLEND, &src);
  Device3DGetRenderState(gD3DDevice, RS_DESTBLEND, &dst);
  EXPECT_EQ(blend, 1u);
  EXPECT_EQ(src, (uint32_t)BLEND_SRCALPHA);
  EXPECT_EQ(dst, (uint32_t)BLEND_INVSRCALPHA);
}

}  // namespace

// A large strip over a texture that is clear outside a small image, seen from an angle (no two
// sides parallel): the part of the strip about the image draws exactly the pixels the whole strip
// draws, with the alpha test, the filtering and the culling the battle's sprites have; a part that
// leaves out some of the image leaves out those pixels.
TEST_F(ScreenTextureTest, APartOfAStripDrawsExactlyWhatTheWholeStripDrawsThere) {
  constexpr int kSize = 64;
  Texture3D* texture = nullptr;
  ASSERT_TRUE(CreateTexture3D(gD3DDevice, kSize, kSize, 1, 0, FORMAT_A8R8G8B8, POOL_MANAGED, &texture));
  LockedRect3D locked;
  ASSERT_TRUE(Texture3DLockRect(texture, 0, &locked, nullptr, 0));
  for (int y = 0; y < kSize; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
    for (int x = 0; x < kSize; ++x)
      row[x] = x >= 20 && x < 36 && y >= 10 && y < 50 ? 0xFF000000u | Pattern(x * 9, y * 5) : 0u;
  }
  Texture3DUnlockRect(texture, 0);
  const ScreenVertex strip[4] = {{100, 90, 0, 1, 0xFFFFFFFFu, 0, 0},
                                 {430, 130, 0, 1, 0xFFFFFFFFu, 1, 0},
                                 {70, 520, 0, 1, 0xFFFFFFFFu, 0, 1},
                                 {470, 430, 0, 1, 0xFFFFFFFFu, 1, 1}};
  auto frame = [&](bool whole, float u0, float v0, float u1, float v1) {
    std::vector<uint32_t> pixels;
    Begin(0xFF204060);
    AlphaBlend();
    Device3DSetRenderState(gD3DDevice, RS_ALPHATESTENABLE, 1);
    Device3DSetRenderState(gD3DDevice, RS_ALPHAFUNC, CMP_GREATER);
    Device3DSetRenderState(gD3DDevice, RS_ALPHAREF, 8);
    Device3DSetRenderState(gD3DDevice, RS_CULLMODE, CULL_CCW);
    Device3DSetTextureStageState(gD3DDevice, 0, TSS_MAGFILTER, TEXF_LINEAR);
    Device3DSetTextureStageState(gD3DDevice, 0, TSS_MINFILTER, TEXF_LINEAR);
    EXPECT_TRUE(whole ? DrawScreenStrip(texture, strip) : DrawScreenStripPart(texture, strip, u0, v0, u1, v1));
    End();
    Capture();
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  };
  const std::vector<uint32_t> whole = frame(true, 0, 0, 0, 0);
  int drawn = 0;
  for (uint32_t p : whole) drawn += p != 0x204060u;
  EXPECT_GT(drawn, 2000) << "the image covers a good part of the frame";
  const std::vector<uint32_t> part = frame(false, 18.0f / kSize, 8.0f / kSize, 38.0f / kSize, 52.0f / kSize);
  // The same pixels drawn, each of the same colour but for the rounding of its interpolation (the
  // part's triangles have other corners).
  auto unlike = [&](const std::vector<uint32_t>& other) { return qktest::UnlikePixels(whole, other, 0x204060u, 2); };
  EXPECT_EQ(unlike(part), 0) << "the part about the image";
  const std::vector<uint32_t> half = frame(false, 18.0f / kSize, 8.0f / kSize, 28.0f / kSize, 52.0f / kSize);
  EXPECT_GT(unlike(half), drawn / 4) << "a part that leaves out the image's right half";
  Texture3DRelease(texture);
}
