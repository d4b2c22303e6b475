// The common frame every strategy screen draws in: the 800x600 canvas TgaVram shown through the
// screen quad VMesh, the black fade quad FadeMesh, the marker image, the work layout, the city
// matrix, and the step word with the fade-in, system-menu, fade-out and release steps the screens
// share.
#pragma once
#include <cstdint>

#include "graphics/d3d/ls_mesh.h"
#include "graphics/gdi/targa_surface.h"
#include "platform/device3d.h"
#include "strategy/dcn_layout.h"

constexpr int32_t kSubFrameScreenW = 800, kSubFrameScreenH = 600;
constexpr uint32_t kVMeshTextureSide = 1024;
constexpr uint32_t kCityMatrixRecordBytes = 80;  // 20 words, one per place
constexpr int32_t kCityMatrixPlaces = 20;
constexpr int32_t kCityMatrixRowsPerCity = 25;
constexpr uint32_t kSubFrameFadeIntervalMs = 10;

extern TargaSurface gTgaVram;
extern LsMesh* gVMesh;     // one quad, null while the frame is down
extern LsMesh* gFadeMesh;
extern uint32_t gFadeMeshVisible;  // 1 while the fade quad is drawn over the screen quad
extern TargaSurface gMarkerImage;
extern DcnLayout gWorkLayout;      // the layout the city, hotel, level, organisation, shop and story screens load
extern Matrix4 gSubFrameView;      // identity, handed to RenderDrawCallbacks
extern Matrix4 gSubFrameWorld;     // identity, for drawing the screen quads
extern int32_t gSubFrameStep;      // the step word of the city, hotel, level, organisation and shop screens
extern uint32_t gSubFrameRunning;  // set once InitToFunc succeeded for the screen in F[250]

// Releases everything, then builds the common frame and sets gSubFrameRunning. 1 ready, 0 failed
// (after a box, with nothing running).
int InitToFunc();
// Releases every screen's resources and the common frame; nothing runs afterwards. Returns 1.
int ReleaseToFunc();
// A one-quad screen mesh at (x, y) of w x h on a new empty side x side texture of its own name;
// 1/0. ReleaseScreenMesh frees both (texture -1 = none).
int CreateScreenMesh(LsMesh** mesh, int32_t* texture, uint32_t side, float x, float y, float w, float h, float z,
                     const char* name);
void ReleaseScreenMesh(LsMesh** mesh, int32_t* texture);
// The 3D state the screens draw with: camera, projection, lights, blending, alpha test.
void InitSubFrame3D();

// F[100], the current city.
int32_t GetCityNumber();
// The CityMatrix value of a place (0..19) for the current city at its level; -1 after a box.
int32_t GetInfoNum(int32_t place);

// The common draw callback's body: 2D states, the work layout into TgaVram and on to the "VMesh"
// texture when it changed, the screen quad, and the fade quad while it is visible.
void SubFrameCommonDraw();
// Its two halves, for a screen that draws between the screen quad and the fade quad.
void SubFrameScreenDraw();
void SubFrameFadeDraw();
// The whole of TgaVram onto the "VMesh" texture.
void SubFrameUploadVram();

// The shared steps of a screen's step machine on gSubFrameStep.
struct SubFrameScreen {
  const char* funcName;  // the box title when Init fails, e.g. "CityFunc"
  const char* initName;  // e.g. "InitCityFunc"
  int (*init)();         // 1 ready, 0 failed
  void (*release)();     // the screen's own resources
};
// Runs step 0 (init), 1 (fade in with -fadeIn), 3 (system menu), 45 and 46 (fade out with fadeOut),
// 50 (release) and any step above 50 (nothing). Returns the screen's result for those steps, or -1
// when gSubFrameStep is one the screen handles itself (2, its input, and its own steps).
int SubFrameCommonStep(const SubFrameScreen* screen, int32_t fadeIn, int32_t fadeOut);
// The pieces SubFrameCommonStep is made of, for screens whose steps deviate.
int SubFrameInitStep(const SubFrameScreen* screen, int32_t fadeIn);  // 1: Init failed, screen finished
void SubFrameFadeInStep(int32_t fadeIn);
// The fade-in alone: 1 once it is done (the fade quad then hidden), for screens that keep the
// system menu off.
int SubFrameFadeInDone(int32_t fadeIn);
void SubFrameMenuStep();
void SubFrameFadeOutStart(int32_t fadeOut);
void SubFrameFadeOutStep(int32_t fadeOut);
