// Game mode 5: the gallery's CG view, scene view and music room.
#pragma once
#include <cstdint>

// With init the gallery is entered (reopening the view it was left from); each frame runs the
// current view. 0 ends the program (a gallery image could not be loaded or drawn).
int GalleryMode(int init);
