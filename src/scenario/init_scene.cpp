#include "scenario/init_scene.h"

#include <algorithm>

#include "scenario/gallery_tables.h"
#include "scenario/scene_reset.h"
#include "scenario/script_scene.h"

int RunInitScene() {
  std::fill(gGalleryGroupTable, gGalleryGroupTable + kGalleryGroupCount, -1);
  if (!ScriptLoad(gScriptScene, "QK_INIT")) return 0;
  ScriptReset(gScriptScene);
  SceneReset(gScriptScene);
  if (ScriptRun(gScriptScene, 0) == 0) return 1;  // a command holds the frame
  return gScriptScene.needsEntry ? 1 : 0;         // 1 only when the script ran to its end
}
