// The battle camera: one perspective camera orbiting a target point, the scene light, the fixed
// render and texture-stage states every battle frame starts from, and the present step with
// lost-device recovery used while the battle screen is built.
#pragma once
#include <cstdint>

#include "platform/device3d.h"

struct SimCamera {
  Matrix4 view = {};
  Matrix4 projection = {};
  Vec3 eye = {0.0f, 100.0f, 0.0f};
  Vec3 at = {0.0f, 0.0f, 0.0f};
  Vec3 up = {0.0f, 1.0f, 0.0f};
  float fovy = 1.5707964f;  // never drawn with: Sim3DStateSet sets the battle's own values
  float aspect = 4.0f / 3.0f;
  float zNear = 1.0f;
  float zFar = 1000.0f;
};

extern SimCamera gSimCamera;

// Stores the four values and builds a left-handed perspective projection.
void CameraSetPerspective(SimCamera* camera, float fovy, float aspect, float zNear, float zFar);
// at = (x, y, z); eye = at + (0, 0, distance) turned by yaw and pitch; view looks from eye to at.
// The matrix stays with the camera: the drawing hands it to the device.
int CameraLookAt(SimCamera* camera, float yaw, float pitch, float distance, float x, float y, float z);
// Places the camera on the target with the look-at height eased towards the target's: a step
// under 0.05 is ignored, a larger one is followed by a tenth per call.
int CameraFollow(SimCamera* camera, float yaw, float pitch, float distance, const float target[3]);
// The yaw and pitch of the eye seen from the look-at point (those CameraLookAt was given with a
// negative distance).
void CameraGetAngles(const SimCamera* camera, float* yaw, float* pitch);
// eye - at.
void CameraGetOffset(const SimCamera* camera, float out[3]);

// The battle's projection and full state set on the device (point or linear filtering on stage
// 0); 0 at the first failing device call.
int Sim3DStateSet(int pointFilter);
// Light 0 = gSimLight, ambient = gSimAmbient.
int SetSceneLight();
// Presents the back buffer; a lost device is reset every 500 ms for as long as the window exists
// and the states set again (the lost frame is not shown again). 1 without presenting while the
// window is minimised; 0 once the window is gone.
int SimPresent();
