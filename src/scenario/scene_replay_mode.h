// Game mode 4: one scene replayed from the gallery; its end, or a confirmed cancel, goes back to
// the gallery.
#pragma once

// With init the scene script label is started; each frame runs it. 0 ends the program.
int SceneReplayMode(int init, const char* label);
