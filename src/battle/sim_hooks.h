// What the battle's script operations need from the battle modules that build, run and draw the
// battle (set-up and snapshot, turn logic, traps, damage numbers, camera, drawing). Those modules
// fill the entries when they start; an empty entry behaves as "nothing there": no battle is built,
// no frame runs or draws (the operations that need one end), nothing is rebuilt or loaded.
#pragma once
#include <cstdint>

#include "platform/device3d.h"

struct SimHooks {
  int (*startBattle)(int32_t map, int32_t a2, int32_t a3);  // builds the battle, 1/0
  int (*snapshotRebuild)();                                 // takes the in-memory snapshot anew
  void (*releaseBattle)();                                  // gives back what the battle loaded
  int (*battleFrame)();                                     // runs one battle frame, 1/0
  // Draws one battle frame without running it; displayOnly with its first argument (the fades).
  int (*drawFrame)(int32_t displayOnly, int32_t arg);
  int (*drawBattleOnce)(int32_t withInterface);             // the battle drawn into the back buffer
  int (*nextTurn)(int32_t newRound);
  int (*trapSet)(int32_t x, int32_t z, int32_t kind, int32_t turns, int32_t owner, int32_t p1, int32_t p2,
                 int32_t p3);
  int (*damageNumbersShowing)();                            // 1 while a damage number is on screen
  void (*spriteSetLoad)(int32_t unitClass);
  void (*radarRebuild)();
  void (*eventMarksRebuild)();
  void (*hindranceMarksRebuild)();
  void (*cameraLookAt)(float yaw, float pitch, float distance, Vec3 target);
  void (*cameraJump)(Vec3 target);                          // the camera target set at once
  void (*undoMoveMarks)();                                  // range overlay and path marker cleared
  void (*showFocusedUnit)(int32_t slot);
  void (*unitMoveVoice)(int32_t slot);                      // voice and sounds of a scripted move
  int (*sceneOverBattle)(int32_t capture, int32_t withInterface);  // subcommand 3's pictures, 1/0
  int (*fadeFinished)();                                    // the battle's colour quad has ended its fade
  void (*fadeStart)(int32_t direction, int32_t frames);     // a new black fade of the colour quad
  void (*fadeAdvance)(int32_t steps);                       // extra fade steps, at most to frames - 1
  // This frame of the player's command state (the command menu and its screens).
  int (*playerCommand)();
};

extern SimHooks gSimHooks;
