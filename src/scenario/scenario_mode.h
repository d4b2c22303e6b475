// Game mode 2, the scene player: the scenario script runs a step a frame, and the message bar under
// the waiting message offers quick save, quick load, the backlog, the system menu and hiding the
// window.
#pragma once
#include <cstdint>

#include "graphics/gdi/button_group.h"

enum BarButton : int32_t {
  kBarQuickSave = 0,
  kBarQuickLoad = 1,
  kBarBacklog = 2,
  kBarMenu = 3,
  kBarHide = 4,
  kBarButtonCount = 5,
};

// Command indexes the bar works in: the script waits in "MESSAGE" or in "SELECTWORD".
constexpr int32_t kCommandMessage = 0;
constexpr int32_t kCommandSelectWord = 29;

extern ButtonGroup gBarGroup;
extern ButtonRecord gBarButtons[kBarButtonCount];

// init 1 selects mode 2 (the bar starts afresh when the mode changed) and returns 1; init 0 runs the
// script for one frame and then the bar. When the script ends, its scene is marked seen and the title
// is entered. 0 ends the program: a screen would not open or a drawing failed.
int ScenarioMode(int init);

// Only in mode 2: every bar button marked for redrawing, quick save and menu disabled while no game
// is in progress, quick load also while nothing is quick-saved, the hide button disabled (the frame
// enables it again), and the bar drawn onto target. The drawing's result; 1 outside mode 2.
int ScenarioBarRefresh(DibSurface* target);
