// The radar in the screen's top right corner (the map four pixels a cell from its floor tiles'
// colours, turned with the camera, with blinking unit marks, the camera target, compass letters and
// four buttons) and the prop shadow picture: the map's buildings and trees seen from straight above,
// laid over the terrain by the ground pass.
#pragma once
#include <cstdint>

#include "battle/map_data.h"
#include "graphics/d3d/texture_object.h"

extern TextureObject gRadarImage;  // (4 x width + 1) x (4 x height + 1)
extern TextureObject gRadarMarks;  // "SYSTEM\MINI_MAP_MARK.tga"
extern float gRadarScale, gRadarAngle;
extern uint32_t gRadarBlink;
// The two viewing points the battle frame keeps for the radar's heading.
extern Vec3 gViewEye, gViewTarget;

// Picture of the map into 24-bit pixels (4 x width + 1 by 4 x height + 1, top row first) from the
// light and dark colours of the 16 floor tiles.
void RadarPaint(const MapObject* map, const uint32_t light[16], const uint32_t dark[16], uint8_t* pixels,
                int32_t stride);
int RadarImageCreate(const MapObject* map);
// Flag 1 the shadow mesh, flag 2 the prop shadow picture.
int MiniMapCreate(int32_t flags);
int DrawRadar(int alternative);
int DrawRadarButton(int32_t index, int pressed);
// The cell under the mouse on the radar, clamped into the map.
void RadarPointToCell(int32_t* x, int32_t* z);
// The radar picture's top left corner, size and centre on the screen for an image of iw x ih.
void RadarPictureBox(float iw, float ih, float* x0, float* y0, float* sw, float* sh);
