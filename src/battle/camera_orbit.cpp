/*
 * Passes the shared orbit state to the camera hook, pitch and distance negated.
 */
#include "battle/camera_orbit.h"

#include "battle/sim_hooks.h"

float gCameraYaw = 0.0f, gCameraPitch = 0.0f, gCameraDistance = 0.0f;
Vec3 gCameraTarget = {};

void CameraPlace() {
  if (gSimHooks.cameraLookAt) gSimHooks.cameraLookAt(gCameraYaw, -gCameraPitch, -gCameraDistance, gCameraTarget);
}
