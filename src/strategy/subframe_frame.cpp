/*
 * Builds and tears down the frame the strategy screens draw in, and answers city lookups.
 * InitToFunc starts from a full release, sets the 3D state, then creates the canvas, marker image,
 * screen quad and fade quad; gSubFrameRunning is set last, so it stays 0 after any failure.
 * ReleaseToFunc undoes this and runs the release function of every registered screen. GetInfoNum
 * reads the city matrix, which is loaded and freed together with the frame.
 */
#include "strategy/subframe_frame.h"

#include <cmath>
#include <cstdio>

#include "base/error_message.h"
#include "base/game_folders.h"
#include "base/main_window.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/model_camera.h"
#include "graphics/d3d/model_helpers.h"
#include "graphics/d3d/ls_render_states.h"
#include "graphics/d3d/texture_list.h"
#include "graphics/gdi/targa_clip.h"
#include "platform/d3dx.h"
#include "scenario/game_mode.h"
#include "scenario/script_scene.h"
#include "strategy/person.h"
#include "strategy/strategy_flags.h"
#include "strategy/subframe_data.h"
#include "strategy/subframe_func.h"
#include "strategy/subframe_save_block.h"
#include "strategy/subframe_tables.h"

TargaSurface gTgaVram;
LsMesh* gVMesh;
LsMesh* gFadeMesh;
uint32_t gFadeMeshVisible;
TargaSurface gMarkerImage;
DcnLayout gWorkLayout;
Matrix4 gSubFrameView;
Matrix4 gSubFrameWorld;
int32_t gSubFrameStep;
uint32_t gSubFrameRunning;

namespace {

int32_t gVMeshTexture = -1;
int32_t gFadeMeshTexture = -1;

// An index outside the F words reads as 0 instead of running past the array, because callers
// compute it from a city number the script can set.
int32_t ScriptF(int32_t index) { return index >= 0 && index < kScriptVarCount ? gScriptScene.F[index] : 0; }

// The level-point gauges are cleared once, on the first screen of the game; the marker is re-armed
// as soon as the party is past city 1.
void MarkGameStart() {
  int32_t* F = gScriptScene.F;
  const int32_t c = F[kFCity];
  if (c > 1 || ScriptF(kFCityLevel + c) != 0) F[kFGameStart] = 0;
  if (c == 1 && F[kFCityLevel + 1] == 0 && F[kFGameStart] == 0) {
    F[kFGameStart] = 1;
    for (int i = 0; i < kPersonCount; ++i) gPersons[i].levelGauge = 0;
  }
}

}  // namespace

// Setting the id to -1 lets this run repeatedly: a second call skips the texture release. 0 counts
// as a real id, hence the test for >= 0.
void ReleaseScreenMesh(LsMesh** mesh, int32_t* texture) {
  FreeLsMeshArray(mesh, 1);
  if (*texture >= 0) ReleaseTextureID(&gTextureList, *texture);
  *texture = -1;
}

int CreateScreenMesh(LsMesh** mesh, int32_t* texture, uint32_t side, float x, float y, float w, float h, float z,
                     const char* name) {
  *mesh = AllocLsMeshArray(1);
  if (!*mesh) return 0;
  Texture3D* created = nullptr;
  *texture = LoadTextureID(&gTextureList, side, side, &created, FORMAT_A8R8G8B8, name);
  // Mesh and texture are tied by the shared name, so the texture has to be in the list before the
  // mesh is created.
  return CreateRHWLsMesh(*mesh, &gTextureList, x, y, w, h, z, name);
}

void InitSubFrame3D() {
  Device3D* d = gD3DDevice;
  Matrix4 view, projection;
  const Vec3 eye = {0.0f, 2.0f, -15.0f}, at = {0.0f, 0.0f, 0.0f}, up = {0.0f, 1.0f, 0.0f};
  MatrixLookAtLH(&view, &eye, &at, &up);
  Device3DSetTransform(d, TS_VIEW, &view);
  uint32_t style = 0;
  int32_t x = 0, y = 0, w = kSubFrameScreenW, h = kSubFrameScreenH;
  WindowFrameRect(&style, &x, &y, &w, &h);
  // Falls back to 800/600 when the window reports no area, which also avoids a division by zero.
  const float aspect = w > 0 && h > 0 ? (float)w / (float)h : (float)kSubFrameScreenW / kSubFrameScreenH;
  MatrixPerspectiveFovLH(&projection, (float)M_PI / 4.0f, aspect, 1.0f, 1000.0f);
  Device3DSetTransform(d, TS_PROJECTION, &projection);

  Device3DSetRenderState(d, RS_LIGHTING, 1);
  Device3DSetRenderState(d, RS_SHADEMODE, SHADE_GOURAUD);
  Device3DSetRenderState(d, RS_AMBIENT, 0xFF606060);
  Light3D light = {};
  light.type = LIGHT_DIRECTIONAL;
  light.diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
  const Vec3 direction = {-1.0f, -2.5f, 2.0f};
  Vec3Normalize(&light.direction, &direction);
  Device3DSetLight(d, 0, &light);
  Device3DLightEnable(d, 0, 1);
  SetViewProjection(&view._11, &projection._11, kSubFrameScreenW, kSubFrameScreenH);
  Material3D material;
  MaterialSet(&material, 1.0f, 1.0f, 0.4f, 0.0f, 0.1f);
  InitModelRenderContext(&material);
  Device3DSetRenderState(d, RS_ALPHABLENDENABLE, 1);
  // Standard alpha blending: source x alpha + destination x (1 - alpha).
  Device3DSetRenderState(d, RS_SRCBLEND, BLEND_SRCALPHA);
  Device3DSetRenderState(d, RS_DESTBLEND, BLEND_INVSRCALPHA);
  Device3DSetRenderState(d, RS_ALPHATESTENABLE, 1);
  // With the comparison below, pixels whose alpha is under 4 of 255 are dropped altogether.
  Device3DSetRenderState(d, RS_ALPHAREF, 4);
  Device3DSetRenderState(d, RS_ALPHAFUNC, CMP_GREATEREQUAL);
  SetTextureTimesDiffuse();
}

int InitToFunc() {
  // Has to come before the lines below, since it enables the system menu again and frees what they
  // create. It also clears whatever an earlier failed build left behind, as the error returns here
  // release nothing themselves.
  ReleaseToFunc();
  EnableSystemMenu(0);
  SetClipEnable(0);
  SetClipRect(0, 0, kSubFrameScreenW, kSubFrameScreenH);
  InitSubFrame3D();
  MatrixIdentity(&gSubFrameView);
  MatrixIdentity(&gSubFrameWorld);
  if (!LoadDataTable(kTableCityMatrix)) return 0;
  if (!CreateTargaSurface(&gTgaVram, 0, 0, kSubFrameScreenW, kSubFrameScreenH, 32))
    return ErrorMessage("InitToFunc", "TgaVram Create Error");
  char path[kGamePathSize + 64];
  snprintf(path, sizeof path, "%s\\SubFrame\\Frame\\Marker.tga", gDataRootPath);
  if (!LoadTargaImage(0, &gMarkerImage, path)) return 0;
  if (!CreateScreenMesh(&gVMesh, &gVMeshTexture, kVMeshTextureSide, 0.0f, 0.0f, kSubFrameScreenW, kSubFrameScreenH, 1.0f,
                        "VMesh"))
    return ErrorMessage("InitToFunc", "pVMesh Create Error");
  // The canvas fills only the top left of the 1024x1024 texture, so the quad maps 800/1024 =
  // 0.78125 of its width and 600/1024 = 0.5859 of its height. Without this the unused part would
  // be squeezed onto the screen too.
  SetRHWLsMeshUV(gVMesh, (float)kVMeshTextureSide, (float)kVMeshTextureSide, 0.0f, 0.0f, (float)kSubFrameScreenW,
                 (float)kSubFrameScreenH);
  // A 2x2 texture is enough for a plain colour. Its z of 0 lies in front of the screen quad's 1.
  if (!CreateScreenMesh(&gFadeMesh, &gFadeMeshTexture, 2, 0.0f, 0.0f, kSubFrameScreenW, kSubFrameScreenH, 0.0f,
                        "FadeMesh"))
    return ErrorMessage("InitToFunc", "pFadeMesh Create Error");
  // Black with alpha 0, so the quad covers nothing until a fade raises its alpha.
  SetRHWLsMeshColor(gFadeMesh, 0, 0, 0, 0);
  // Done after everything is built, so a failed set-up leaves the script words and level gauges
  // untouched.
  MarkGameStart();
  gSubFrameRunning = 1;
  return 1;
}

int ReleaseToFunc() {
  // A screen whose frame is gone is not running: whatever calls next builds it again.
  gSubFrameRunning = 0;
  EnableSystemMenu(1);
  gSubFrameStep = 0;
  DcnFree(&gWorkLayout);
  FreeDataTable(kTableCityMatrix);
  ReleaseTargaSurface(&gTgaVram);
  ReleaseTargaSurface(&gMarkerImage);
  ReleaseScreenMesh(&gVMesh, &gVMeshTexture);
  ReleaseScreenMesh(&gFadeMesh, &gFadeMeshTexture);
  // These run after the layout, canvas and quads are gone, and also for screens that never ran, so
  // a release function must cope with having nothing to free. The table ends at its null entry.
  for (const SubFrameReleaseFunc* release = kSubFrameScreenReleases; *release; ++release) (*release)();
  return 1;
}

int32_t GetCityNumber() { return gScriptScene.F[kFCity]; }

int32_t GetInfoNum(int32_t place) {
  if (place < 0 || place >= kCityMatrixPlaces) {
    ErrorMessage("Error GetInfoNum", "place_num error %d", place);
    return -1;
  }
  const int32_t c = gScriptScene.F[kFCity];
  if (c < 1) {
    ErrorMessage("Error GetInfoNum", "city number error %d", c);
    return -1;
  }
  // Each city owns 25 consecutive rows, one per level. City 3 at level 2 gives 2 + (3 - 1) x 25 =
  // row 52. The sum is 64-bit so that odd script values cannot overflow before the range check.
  const int64_t row = (int64_t)ScriptF(kFCity + c) + (int64_t)(c - 1) * kCityMatrixRowsPerCity;
  if (row < 0 || row >= (int64_t)TableCount(kTableCityMatrix)) {
    ErrorMessage("Error GetInfoNum", "city_lv error %d ", (int32_t)row);
    return -1;
  }
  const int32_t v = TableRow(kTableCityMatrix, (uint32_t)row)[place];
  // Values of places 0..18 may not exceed 3; the last place, 19, is exempt from that limit.
  if (place != kCityMatrixPlaces - 1 && v > 3) {
    ErrorMessage("Error GetInfoNum", "city_info_level error %d ", v);
    return -1;
  }
  return v;
}
