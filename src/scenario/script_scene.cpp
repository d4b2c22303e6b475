/*
 * Builds the scene's drawing surfaces once, owns the script text until destruction, and converts
 * between text pointers and offsets. Offsets stay meaningful when the same script is loaded again
 * at another address, which raw pointers would not.
 */
#include "scenario/script_scene.h"

#include <cstdlib>

#include "scenario/system_screens.h"

ScriptScene gScriptScene;

namespace {
constexpr int32_t kSceneWidth = 800, kSceneHeight = 600;
}

ScriptScene::ScriptScene() {
  TextStyleInit(&textStyle);
  for (int k = 1; k < kSceneLayerCount; ++k) {
    layers[k - 1].CreateDibSurface(kSceneWidth, kSceneHeight, 24);
    // Surface k-1 serves layer k, because layer 0 is the separate gWorkScreen, of which only the
    // address is taken here.
    layerPtr[k] = &layers[k - 1];
  }
  for (DibSurface& bustup : bustupSurfaces) bustup.CreateDibSurface(kSceneWidth, kSceneHeight, 32);
  layerPtr[0] = workScreen = &gWorkScreen;
  composeLayer = layerPtr[7];
  oldLayer = layerPtr[8];
  dimLayer = layerPtr[9];
}

ScriptScene::~ScriptScene() { std::free(textBlock); }

// Variables and the loaded text are left alone; zero depths are what make the stacks empty.
void ScriptReset(ScriptScene& scene) {
  scene.needsEntry = 1;
  scene.returnFlag = 0;
  scene.braceDepth = 0;
  scene.currentLine = 0;
  scene.caseCount = 0;
  scene.whileDepth = 0;
  scene.gosubDepth = 0;
  scene.pendingInvert = 0;
  for (int i = 0; i < kScriptStackSize; ++i) {
    scene.gosubReturn[i] = 0;
    scene.whileSlots[i] = 0;
    scene.gosubDepths[i] = 0;
  }
}

uint32_t ScriptOffset(const ScriptScene& scene, const char* pos) { return (uint32_t)(pos - scene.textStart); }

const char* ScriptAt(const ScriptScene& scene, uint32_t offset) {
  // An offset from a damaged save never points outside the text: it lands on the terminating NUL.
  if (offset > scene.textSize) offset = scene.textSize;
  return scene.textStart + offset;
}
