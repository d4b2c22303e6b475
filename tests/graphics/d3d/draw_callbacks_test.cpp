// The draw-callback table: adding, the sixteen slots, pause and resume, and rendering in order
// inside one scene over a cleared frame.
#include <gtest/gtest.h>

#include <string>

#include "d3d_fixture.h"
#include "graphics/d3d/draw_callbacks.h"
#include "graphics/d3d/screen_texture.h"

namespace {

// The callbacks take no arguments, so they report through this global; Clear empties it before
// each test.
std::string gCalls;
// Each letter makes a separate function with its own address, so the table can tell them apart and
// gCalls spells the order they ran in.
template <char C>
void Record() {
  gCalls += C;
}

void DrawRedSquare() {
  // Pixel centres lie on whole numbers in Direct3D 9, so edges at 9.5 and 19.5 cover pixels 10 to
  // 19 exactly: (12, 12) is inside, (30, 30) outside.
  const ScreenVertex v[4] = {{9.5f, 9.5f, 0, 1, 0xFFFF0000, 0, 0}, {19.5f, 9.5f, 0, 1, 0xFFFF0000, 0, 0},
                             {9.5f, 19.5f, 0, 1, 0xFFFF0000, 0, 0}, {19.5f, 19.5f, 0, 1, 0xFFFF0000, 0, 0}};
  Device3DSetRenderState(gLsContext.device, RS_LIGHTING, 0);
  Device3DSetFVF(gLsContext.device, kScreenVertexFvf);
  // An 'R' stands for a draw the device accepted, so the test's string check covers the draw's
  // result as well as the call.
  gCalls += Device3DDrawPrimitiveUP(gLsContext.device, PT_TRIANGLESTRIP, 2, v, sizeof(ScreenVertex)) ? 'R' : 'x';
}

using Fn = void (*)();
// One more than the table has slots, so kFns[16] is the one that finds no room.
const Fn kFns[17] = {Record<'a'>, Record<'b'>, Record<'c'>, Record<'d'>, Record<'e'>, Record<'f'>,
                     Record<'g'>, Record<'h'>, Record<'i'>, Record<'j'>, Record<'k'>, Record<'l'>,
                     Record<'m'>, Record<'n'>, Record<'o'>, Record<'p'>, Record<'q'>};

class DrawCallbacksTest : public D3dTest {
 protected:
  void SetUp() override {
    D3dTest::SetUp();
    Clear();
  }
  void TearDown() override {
    Clear();
    D3dTest::TearDown();
  }
  // The table is global and a free slot holds EmptyFunction, not null, so each slot is put back to
  // that.
  static void Clear() {
    for (DrawCallback& s : gDrawCallbacks.slots) s = EmptyFunction;
    gDrawCallbacks.paused = 0;
    gCalls.clear();
  }
};

TEST_F(DrawCallbacksTest, SixteenSlotsAFunctionOnceAndTheWalkStopsAtTheFirstFreeSlot) {
  for (int i = 0; i < 4; i++) ASSERT_TRUE(AddDrawCallback(kFns[i]));
  EXPECT_TRUE(AddDrawCallback(kFns[3]));  // already in slot 3
  EXPECT_EQ(gDrawCallbacks.slots[4], EmptyFunction);
  RemoveDrawCallback(kFns[1]);
  EXPECT_TRUE(AddDrawCallback(kFns[0]));  // found in slot 0, before the free slot
  EXPECT_EQ(gDrawCallbacks.slots[1], EmptyFunction);
  EXPECT_TRUE(AddDrawCallback(kFns[3]));  // the free slot 1 comes first: fn is not looked for behind it
  EXPECT_EQ(gDrawCallbacks.slots[1], kFns[3]);
  EXPECT_EQ(gDrawCallbacks.slots[3], kFns[3]);
  Clear();
  for (int i = 0; i < 16; i++) ASSERT_TRUE(AddDrawCallback(kFns[i]));
  EXPECT_FALSE(AddDrawCallback(kFns[16]));  // a seventeenth
  RenderDrawCallbacks(Matrix4{{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}});
  EXPECT_EQ(gCalls, "abcdefghijklmnop");
}

TEST_F(DrawCallbacksTest, PauseEmptiesTheTableAndResumeBringsItBack) {
  ASSERT_TRUE(AddDrawCallback(kFns[0]));
  ASSERT_TRUE(AddDrawCallback(kFns[1]));
  ResumeDrawCallbacks();  // not paused: nothing
  PauseDrawCallbacks();
  // gCalls isn't cleared after this render, so the final "ab" also shows that neither callback ran
  // while paused.
  RenderDrawCallbacks(Matrix4{});
  EXPECT_EQ(gCalls, "");
  ResumeDrawCallbacks();
  RenderDrawCallbacks(Matrix4{});
  EXPECT_EQ(gCalls, "ab");
}

TEST_F(DrawCallbacksTest, RenderingClearsSetsTheViewAndDrawsInsideOneScene) {
  // White first, so the black read at (30, 30) must come from the render's own clear.
  Device3DClear(gD3DDevice, 0, nullptr, CLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
  ASSERT_TRUE(AddDrawCallback(DrawRedSquare));
  Matrix4 view = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1}}};
  RenderDrawCallbacks(view);
  EXPECT_EQ(gCalls, "R");
  Matrix4 got;
  Device3DGetTransform(gD3DDevice, TS_VIEW, &got);
  // The fourth row holds the translation 5, 6, 7, so _42 is 6.
  EXPECT_EQ(got._42, 6.0f);
  Capture();
  EXPECT_EQ(Pixel(12, 12), 0xFF0000u);
  EXPECT_EQ(Pixel(30, 30), 0u);  // cleared to black first
  SetLsViewport(100, 50, 200, 100);
  Viewport3D vp;
  Device3DGetViewport(gD3DDevice, &vp);
  EXPECT_EQ(vp.x, 100u);
  EXPECT_EQ(vp.height, 100u);
  EXPECT_EQ(vp.maxZ, 1.0f);
  gLsContext.device = nullptr;  // no device: nothing is called
  RenderDrawCallbacks(view);
  EXPECT_EQ(gCalls, "R");
}

}  // namespace
