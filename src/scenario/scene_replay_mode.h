// Game mode 4: one scene replayed from the gallery; its end, or a confirmed cancel, goes back to
// the gallery.
#pragma once
#include <cstdint>

// The replay's own state: opening, running the scene, or the "end the replay?" dialog open.
enum ReplayState : int32_t { kReplayOpening = 0, kReplayRunning = 1, kReplayConfirm = 2 };
extern int32_t gReplayState;

// With init the scene script label is started; each frame runs it. 0 ends the program.
int SceneReplayMode(int init, const char* label);
