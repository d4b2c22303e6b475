/*
 * Returns the shared scene state to empty so that nothing of the previous scene shows or runs on.
 * The layer surfaces stay allocated: names and kinds are wiped, but pixels are cleared in the
 * composition and old-picture layers alone. With backgroundLayer at 0, the next composition starts
 * from black.
 */
#include "scenario/scene_reset.h"

#include <cstring>

#include "scenario/game_mode.h"
#include "scenario/message_window.h"
#include "scenario/script_scene.h"

DibRect gFullScreenRect = {0, 0, 799, 599};

void SceneReset(ScriptScene& scene) {
  scene.messageActive = 0;
  scene.textDone = 0;
  gFullScreenRect = {0, 0, 799, 599};
  SetSkipMode(0, 0);
  MessageWinOff(scene);

  std::memset(scene.bustupShown, 0, sizeof scene.bustupShown);
  std::memset(scene.placeWords, 0, sizeof scene.placeWords);
  scene.backgroundLayer = 0;
  scene.backlogWriteIndex = 0;
  scene.backlogCount = 0;
  scene.dimmed = 0;
  std::memset(scene.backlogText, 0, sizeof scene.backlogText);
  std::memset(scene.backlogName, 0, sizeof scene.backlogName);
  std::memset(scene.backlogVoice, 0, sizeof scene.backlogVoice);
  std::memset(scene.backlogFade, 0, sizeof scene.backlogFade);
  std::memset(scene.backlogFontW, 0, sizeof scene.backlogFontW);
  std::memset(scene.backlogFontH, 0, sizeof scene.backlogFontH);
  for (int i = 0; i < kBacklogSize; ++i) scene.backlogLine[i] = -1;

  std::memset(scene.layerNames, 0, sizeof scene.layerNames);
  std::memset(scene.layerKinds, 0, sizeof scene.layerKinds);
  std::memset(scene.layerReserved, 0, sizeof scene.layerReserved);
  // -1 means no command, since index 0 is already "MESSAGE".
  scene.lastCommandIndex = -1;
  scene.commandIndex = -1;
  // A count left over here would make the next fade or transition resume partway instead of
  // starting.
  scene.stepCounter = 0;
  scene.waitCounter = 0;

  std::memset(scene.F, 0, sizeof scene.F);
  std::memset(scene.W, 0, sizeof scene.W);
  std::memset(scene.V, 0, sizeof scene.V);

  scene.composeLayer->ClearDibSurface(0);
  scene.oldLayer->ClearDibSurface(0);
  scene.firstCall = 1;
  RestoreMessageFrame();
}
