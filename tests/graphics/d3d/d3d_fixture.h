// A headless device for the 3D tests, made the way the program makes it, and the frame read back
// the way the program captures it.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/ls_context.h"
#include "graphics/d3d/model_camera.h"
#include "graphics/gdi/dib_surface.h"

class D3dTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DxCreate(0));
    InitModelRenderContext(nullptr);
  }
  void TearDown() override {
    LsInitLibrary(nullptr, nullptr, nullptr, nullptr, 1, "", "");
    DxRelease();
  }
  // Clears the frame to a colour and opens a scene with 2D states (no lighting, no depth).
  void Begin(uint32_t argb = 0xFF000000) {
    ASSERT_TRUE(Device3DClear(gD3DDevice, 0, nullptr, gClearFlags, argb, 1.0f, 0));
    ASSERT_TRUE(Device3DBeginScene(gD3DDevice));
    Device3DSetRenderState(gD3DDevice, RS_LIGHTING, 0);
    Device3DSetRenderState(gD3DDevice, RS_ZENABLE, ZB_FALSE);
  }
  void End() { ASSERT_TRUE(Device3DEndScene(gD3DDevice)); }
  void AlphaBlend() {
    Device3DSetRenderState(gD3DDevice, RS_ALPHABLENDENABLE, 1);
    Device3DSetRenderState(gD3DDevice, RS_SRCBLEND, BLEND_SRCALPHA);
    Device3DSetRenderState(gD3DDevice, RS_DESTBLEND, BLEND_INVSRCALPHA);
    Device3DSetTextureStageState(gD3DDevice, 0, TSS_ALPHAOP, TOP_MODULATE);
    Device3DSetTextureStageState(gD3DDevice, 0, TSS_ALPHAARG2, TA_DIFFUSE);
  }
  // The last frame, captured; Pixel gives 0xRRGGBB of screen row y.
  void Capture() {
    frame_.ReleaseDibSurface();
    ASSERT_TRUE(CaptureBackBuffer(&frame_));
  }
  uint32_t Pixel(int x, int y) const {
    const uint8_t* p = frame_.ScreenRow(y) + 3 * x;
    return p[0] | p[1] << 8 | p[2] << 16;
  }
  DibSurface frame_;
};
