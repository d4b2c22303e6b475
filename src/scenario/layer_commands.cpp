#include "scenario/layer_commands.h"

#include <cstring>

#include "scenario/message_window.h"
#include "scenario/scene_command_args.h"
#include "scenario/scene_compose.h"
#include "scenario/scene_images.h"
#include "scenario/seen_flags.h"
#include "scenario/scene_reset.h"
#include "scenario/scene_transition.h"
#include "scenario/script_args.h"

namespace {

constexpr uint32_t kKindCg = 0, kKindBackground = 1;
constexpr int32_t kNewPictureLayer = 1;

void LoadNamedLayer(ScriptScene& scene, int32_t layer, const char* name, uint32_t kind) {
  std::memcpy(scene.layerNames[layer], name, kLayerNameSize);
  scene.layerKinds[layer] = kind;
  scene.layerReserved[layer] = 0;
  // A missing picture leaves the layer as it was; the script goes on.
  LayerLoad(scene, layer);
}

struct TransitionArgs {
  int32_t kind, param, speed;
};

TransitionArgs ReadTransitionArgs(const char*& args) {
  TransitionArgs t = {0, 0, 0};
  ReadBracketInt(&t.kind, args);
  ReadBracketInt(&t.param, args);
  ReadBracketInt(&t.speed, args);
  return t;
}

// What the three background commands share: the first call composes the scene the transition
// ends on (with the background the command sets up), later calls run the transition to picture.
// 1 once it has finished.
enum BackgroundChange { kBackgroundKeep, kBackgroundNone, kBackgroundNew };

int RunBackgroundTransition(ScriptScene& scene, const char*& args, BackgroundChange change,
                            const DibSurface* picture, bool commit) {
  TransitionArgs t = ReadTransitionArgs(args);
  if (scene.firstCall) {
    scene.firstCall = 0;
    scene.stepCounter = 0;
    if (change == kBackgroundNone) scene.backgroundLayer = 0;
    if (change == kBackgroundNew) scene.backgroundLayer = kNewPictureLayer;
    ComposeScene(scene, scene.composeLayer);
    return 0;
  }
  if (!SceneTransition(scene, picture, gFullScreenRect, t.kind, t.param, t.speed)) return 0;
  if (commit) CommitBackground(scene);
  scene.stepCounter = 0;
  scene.firstCall = 1;
  return 1;
}

}  // namespace

int PlaceSetCommand(ScriptScene& scene, const char*& args) {
  int32_t a = 0, b = 0;
  ReadBracketInt(&a, args);
  ReadBracketInt(&b, args);
  scene.placeWords[0] = (uint32_t)a;
  scene.placeWords[1] = (uint32_t)b;
  return 1;
}

int CgLoadCommand(ScriptScene& scene, const char*& args) {
  int32_t layer = 0;
  char name[kLayerNameSize];
  ReadBracketInt(&layer, args);
  if (!ReadPictureName(name, args) || !IsSceneLayer(layer)) return 1;
  CgSeenMark(name);
  LoadNamedLayer(scene, layer, name, kKindCg);
  return 1;
}

int BgLoadCommand(ScriptScene& scene, const char*& args) {
  char name[kLayerNameSize];
  if (ReadPictureName(name, args)) LoadNamedLayer(scene, kNewPictureLayer, name, kKindBackground);
  return 1;
}

int BgDrawCommand(ScriptScene& scene, const char*& args) {
  return RunBackgroundTransition(scene, args, kBackgroundKeep, scene.layerPtr[kNewPictureLayer], true);
}

int BgEraseCommand(ScriptScene& scene, const char*& args) {
  return RunBackgroundTransition(scene, args, kBackgroundNone, scene.composeLayer, false);
}

int BgChangeCommand(ScriptScene& scene, const char*& args) {
  return RunBackgroundTransition(scene, args, kBackgroundNew, scene.composeLayer, true);
}

void ScreenClear(ScriptScene& scene) {
  std::memset(scene.bustupShown, 0, sizeof scene.bustupShown);
  MessageWinOff(scene);
  scene.textDone = 0;
  scene.backgroundLayer = 0;
}

int ScreenClearCommand(ScriptScene& scene, const char*&) {
  ScreenClear(scene);
  return 1;
}

int DrawCommand(ScriptScene& scene, const char*& args) {
  int32_t v[6] = {};  // destination, source, x, y, w, h
  for (int32_t& value : v) ReadBracketInt(&value, args);
  if (!IsSceneLayer(v[0]) || !IsSceneLayer(v[1])) return 1;
  // To the same place, cut at the edges of both: a layer may hold a picture of another size.
  const DibRect rect = {v[2], v[3], v[2] + v[4], v[3] + v[5]};
  scene.layerPtr[v[0]]->BlitDibSurface(scene.layerPtr[v[1]], rect.left, rect.top, rect);
  return 1;
}
