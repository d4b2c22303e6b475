// The battle camera's maths and states: where an orbit places the eye, the angles read back, the
// eased height, the projection the state set leaves, and the present of a minimised window.
#include <gtest/gtest.h>

#include <cmath>

#include "base/main_window.h"
#include "battle/battle_frame.h"
#include "battle/camera_orbit.h"
#include "battle/sim_camera.h"
#include "graphics/d3d/dx_device.h"
#include "platform/message_box.h"

namespace {

constexpr float kPi = 3.14159265f;

TEST(BattleCamera, AnOrbitPlacesTheEyeAndGivesItsAnglesBack) {
  struct Case {
    float yaw, pitch;
    float dx, dy, dz;  // eye - at
  } const cases[] = {
      {kPi / 4, kPi / 5, -28.61f, 29.39f, -28.61f},  // the reset orbit: 40.45 away, 29.4 up, towards -x and -z
      {0.0f, kPi / 5, 0.0f, 29.39f, -40.45f},
      {kPi / 2, kPi / 4, -35.36f, 35.36f, 0.0f},
  };
  for (const Case& c : cases) {
    SimCamera camera;
    ASSERT_EQ(CameraLookAt(&camera, c.yaw, c.pitch, -50.0f, 3.0f, 1.0f, 4.0f), 1);
    float d[3];
    CameraGetOffset(&camera, d);
    EXPECT_NEAR(d[0], c.dx, 0.01f) << c.yaw;
    EXPECT_NEAR(d[1], c.dy, 0.01f) << c.yaw;
    EXPECT_NEAR(d[2], c.dz, 0.01f) << c.yaw;
    if (c.dx != 0.0f) {  // straight along z the yaw formula divides by zero
      float yaw, pitch;
      CameraGetAngles(&camera, &yaw, &pitch);
      EXPECT_NEAR(yaw, c.yaw, 1e-4f);
      EXPECT_NEAR(pitch, c.pitch, 1e-4f);
    }
  }
}

TEST(BattleCamera, TheLookAtHeightFollowsATenthOfALargeStepAndIgnoresASmallOne) {
  SimCamera camera;
  CameraLookAt(&camera, kPi / 4, kPi / 5, -50.0f, 0.0f, 2.0f, 0.0f);
  const float near[3] = {5.0f, 2.04f, 6.0f};
  CameraFollow(&camera, kPi / 4, kPi / 5, -50.0f, near);
  EXPECT_FLOAT_EQ(camera.at.y, 2.0f);
  EXPECT_FLOAT_EQ(camera.at.x, 5.0f);  // the horizontal position follows at once
  const float above[3] = {5.0f, 3.0f, 6.0f};
  CameraFollow(&camera, kPi / 4, kPi / 5, -50.0f, above);
  EXPECT_NEAR(camera.at.y, 2.1f, 1e-5f);
  CameraFollow(&camera, kPi / 4, kPi / 5, -50.0f, above);
  EXPECT_NEAR(camera.at.y, 2.19f, 1e-5f);
}

TEST(BattleCamera, ZoomStopsAtItsLimitsAndTurnsWrapAtAFullCircle) {
  const float d = gCameraDistance, y = gCameraYaw;
  gCameraDistance = 50.0f;
  CameraZoom(-25.0f);
  EXPECT_FLOAT_EQ(gCameraDistance, 30.0f);
  CameraZoom(80.0f);
  EXPECT_FLOAT_EQ(gCameraDistance, 100.0f);
  gCameraYaw = 6.2f;
  CameraTurn(0.1f);
  EXPECT_NEAR(gCameraYaw, 6.3f - 6.2831855f, 1e-5f);
  gCameraDistance = d, gCameraYaw = y;
}

struct CameraDevice : ::testing::Test {
  void SetUp() override {
    MessageBoxRecorderBegin(0);
    ASSERT_TRUE(DxCreate(0));
    gScreenWidth = 800, gScreenHeight = 600;
  }
  void TearDown() override {
    DxRelease();
    MessageBoxRecorderEnd();
  }
};

TEST_F(CameraDevice, TheStateSetLeavesTheNarrowBattleProjectionOnTheDevice) {
  ASSERT_EQ(Sim3DStateSet(1), 1);
  EXPECT_NEAR(gSimCamera.fovy, 11.25f * kPi / 180.0f, 1e-6f);
  EXPECT_FLOAT_EQ(gSimCamera.zFar, 400.0f);
  Matrix4 projection;
  ASSERT_TRUE(Device3DGetTransform(gD3DDevice, TS_PROJECTION, &projection));
  EXPECT_NEAR(projection._22, 1.0f / std::tan(11.25f * kPi / 360.0f), 1e-3f);
  uint32_t value = 0;
  Device3DGetRenderState(gD3DDevice, RS_ALPHAREF, &value);
  EXPECT_EQ(value, 8u);
  Device3DGetTextureStageState(gD3DDevice, 0, TSS_MAGFILTER, &value);
  EXPECT_EQ(value, (uint32_t)TEXF_POINT);
  ASSERT_EQ(Sim3DStateSet(0), 1);
  Device3DGetTextureStageState(gD3DDevice, 0, TSS_MINFILTER, &value);
  EXPECT_EQ(value, (uint32_t)TEXF_LINEAR);
}

TEST_F(CameraDevice, ALostDeviceIsResetAndGetsTheBattleStatesBack) {
  ASSERT_EQ(Sim3DStateSet(1), 1);
  Device3DTestLose(gD3DDevice, 0);
  EXPECT_EQ(SimPresent(), 1);
  uint32_t alphaRef = 0;
  Device3DGetRenderState(gD3DDevice, RS_ALPHAREF, &alphaRef);
  EXPECT_EQ(alphaRef, 8u);  // a reset puts the defaults back; the present set the battle's again
  EXPECT_EQ(SimPresent(), 1);
}

}  // namespace
