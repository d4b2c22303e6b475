// The battle camera's orbit: yaw and pitch about the target point, and the distance from it.
#pragma once

#include "platform/device3d.h"

extern float gCameraYaw, gCameraPitch, gCameraDistance;
extern Vec3 gCameraTarget;

// Places the camera from the orbit state.
void CameraPlace();
