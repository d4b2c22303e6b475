#include "scenario/init_scene.h"

#include <algorithm>
#include <cstring>

#include "base/scenario_tables.h"
#include "scenario/gallery_tables.h"
#include "scenario/scene_reset.h"
#include "scenario/script_scene.h"
#include "sound/sound_read.h"

int RunInitScene() {
  std::fill(gGalleryGroupTable, gGalleryGroupTable + kGalleryGroupCount, -1);
  // The scenario's page names and speakers, which the scene's gallery commands and voices use.
  ScenarioTables tables;
  ReadScenarioTables(&tables);
  static_assert(sizeof tables.pageNames == sizeof gGalleryPageNames, "the page-name table");
  std::memcpy(gGalleryPageNames, tables.pageNames, sizeof gGalleryPageNames);
  if (tables.speakerCount > 0) SoundSetSpeakers(tables.speakers, tables.speakerCount);
  if (!ScriptLoad(gScriptScene, "QK_INIT")) return 0;
  ScriptReset(gScriptScene);
  SceneReset(gScriptScene);
  if (ScriptRun(gScriptScene, 0) == 0) return 1;  // a command holds the frame
  return gScriptScene.needsEntry ? 1 : 0;         // 1 only when the script ran to its end
}
