/*
 * Keeps the battle camera's matrices and prepares the device for the battle's 3D drawing.
 * CameraFollow eases the height and passes on to CameraLookAt, which derives the eye and view
 * matrix that the angle and offset readers work back from. Sim3DStateSet rebuilds the projection
 * and sends both matrices, the light and the states to the device; SimPresent calls it again after
 * a device reset.
 */
#include "battle/sim_camera.h"

#include <cmath>

#include "base/main_window.h"
#include "battle/map_data.h"
#include "graphics/d3d/dx_device.h"
#include "platform/clock.h"
#include "platform/d3dx.h"
#include "platform/window.h"

SimCamera gSimCamera;

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kFollowDeadBand = 0.05f;
constexpr float kFollowRate = 0.1f;
constexpr float kFovPerPixel = 0.01875f * 0.017453292f;  // degrees of view per screen row, in radians
constexpr float kBattleFar = 400.0f;

}  // namespace

void CameraSetPerspective(SimCamera* camera, float fovy, float aspect, float zNear, float zFar) {
  camera->fovy = fovy;
  camera->aspect = aspect;
  camera->zNear = zNear;
  camera->zFar = zFar;
  MatrixPerspectiveFovLH(&camera->projection, fovy, aspect, zNear, zFar);
}

int CameraLookAt(SimCamera* camera, float yaw, float pitch, float distance, float x, float y, float z) {
  camera->at = {x, y, z};
  Matrix4 turn;
  MatrixRotationYawPitchRoll(&turn, yaw, pitch, 0.0f);
  const Vec3 back = {0.0f, 0.0f, distance};
  Vec3 offset;
  Vec3TransformCoord(&offset, &back, &turn);
  camera->eye = {x + offset.x, y + offset.y, z + offset.z};
  // The up vector is vertical by default, so a pitch of a quarter turn, with the eye straight
  // above or below, leaves the view undefined.
  MatrixLookAtLH(&camera->view, &camera->eye, &camera->at, &camera->up);
  return 1;
}

int CameraFollow(SimCamera* camera, float yaw, float pitch, float distance, const float target[3]) {
  const float dy = target[1] - camera->at.y;
  // Only the height is eased; x and z are taken over at once. From 2.0 towards 3.0 the calls give
  // 2.1, then 2.19, and stop once the gap is under the dead band.
  const float height = (dy > -kFollowDeadBand && dy < kFollowDeadBand) ? camera->at.y : camera->at.y + kFollowRate * dy;
  return CameraLookAt(camera, yaw, pitch, distance, target[0], height, target[2]);
}

void CameraGetAngles(const SimCamera* camera, float* yaw, float* pitch) {
  // The eye must stand off to the side of the look-at point for the yaw to be defined. An offset
  // of (0, 0, -5) divides to minus infinity, whose arctangent gives a yaw of 0.
  const float dx = camera->eye.x - camera->at.x, dy = camera->eye.y - camera->at.y, dz = camera->eye.z - camera->at.z;
  *yaw = dx < 0.0f ? kHalfPi - std::atan(dz / dx) : -std::atan(dz / dx) - kHalfPi;
  // The horizontal distance: when it equals dy the pitch is 45 degrees, and with dy negative it is
  // -45.
  const float h = std::sqrt(dx * dx + dz * dz);
  *pitch = dy >= 0.0f ? kHalfPi - std::atan(h / dy) : -std::atan(h / dy) - kHalfPi;
}

void CameraGetOffset(const SimCamera* camera, float out[3]) {
  out[0] = camera->eye.x - camera->at.x;
  out[1] = camera->eye.y - camera->at.y;
  out[2] = camera->eye.z - camera->at.z;
}

int SetSceneLight() {
  return Device3DSetLight(gD3DDevice, 0, &gSimLight) && Device3DSetRenderState(gD3DDevice, RS_AMBIENT, gSimAmbient);
}

int Sim3DStateSet(int pointFilter) {
  Device3D* d = gD3DDevice;
  if (!d) return 0;
  // The view angle follows the screen height, so a row covers about the same angle at any size:
  // 600 rows give 600 * 0.01875 = 11.25 degrees.
  CameraSetPerspective(&gSimCamera, (float)gScreenHeight * kFovPerPixel, (float)gScreenWidth / (float)gScreenHeight,
                       1.0f, kBattleFar);
  struct State {
    RenderState3D state;
    uint32_t value;
  };
  // The alpha test drops pixels of alpha 8 or less before they write depth, so the clear parts of
  // a picture do not hide what is drawn behind them later.
  static const State kStates[] = {
      {RS_ZENABLE, ZB_TRUE},         {RS_ZWRITEENABLE, 1},         {RS_SPECULARENABLE, 1},
      {RS_DITHERENABLE, 1},          {RS_NORMALIZENORMALS, 0},     {RS_ALPHABLENDENABLE, 1},
      {RS_DESTBLEND, BLEND_INVSRCALPHA}, {RS_SRCBLEND, BLEND_SRCALPHA}, {RS_ALPHATESTENABLE, 1},
      {RS_ALPHAFUNC, CMP_GREATER},   {RS_ALPHAREF, 8},
  };
  if (!Device3DSetTransform(d, TS_VIEW, &gSimCamera.view) ||
      !Device3DSetTransform(d, TS_PROJECTION, &gSimCamera.projection) || !Device3DLightEnable(d, 0, 1) ||
      !Device3DSetRenderState(d, RS_LIGHTING, 1) || !Device3DSetRenderState(d, RS_SHADEMODE, SHADE_GOURAUD) ||
      !SetSceneLight())
    return 0;
  for (const State& s : kStates)
    if (!Device3DSetRenderState(d, s.state, s.value)) return 0;
  const uint32_t filter = pointFilter ? TEXF_POINT : TEXF_LINEAR;
  return Device3DSetTextureStageState(d, 0, TSS_ALPHAOP, TOP_MODULATE) &&
         Device3DSetTextureStageState(d, 0, TSS_ALPHAARG1, TA_TEXTURE) &&
         Device3DSetTextureStageState(d, 0, TSS_ALPHAARG2, TA_DIFFUSE) &&
         Device3DSetRenderState(d, RS_CULLMODE, CULL_CCW) &&
         Device3DSetTextureStageState(d, 0, TSS_MAXANISOTROPY, 2) &&
         Device3DSetTextureStageState(d, 0, TSS_MAGFILTER, filter) &&
         Device3DSetTextureStageState(d, 0, TSS_MINFILTER, filter);
}

int SimPresent() {
  if (WindowIsIconic()) return 1;
  if (Device3DPresent(gD3DDevice)) return 1;
  // Messages are pumped between tries so the window can still be closed, which ends the loop.
  while (!Device3DReset(gD3DDevice, &gPresentParams)) {
    SleepMs(500);
    PumpMessages();
    if (!gMainWindow) return 0;
  }
  // A reset puts the device's states and transforms back to their defaults, so they are all set
  // again.
  return Sim3DStateSet(1) != 0;
}
