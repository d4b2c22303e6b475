// Game mode 1, the title screen: its eight buttons start a new game, the tutorial or the movie scene,
// resume a suspended battle, or open the load, configuration, gallery and quit screens.
#pragma once
#include <cstdint>

#include "graphics/gdi/button_group.h"

enum TitleButton : int32_t {
  kTitleContinue = 0,
  kTitleNewGame = 1,
  kTitleLoad = 2,
  kTitleConfig = 3,
  kTitleGallery = 4,
  kTitleMovie = 5,
  kTitleQuit = 6,
  kTitleTutorial = 7,
  kTitleButtonCount = 8,
};

// 0 enter, 1 the first picture, 2 the menu drawn in, 3 the menu running.
enum TitleState : int32_t { kTitleEnter = 0, kTitleFirstPicture = 1, kTitleDrawMenu = 2, kTitleRunning = 3 };

// Frames the first picture stays before the menu comes in.
constexpr int32_t kTitleFirstPictureFrames = 15;

extern int32_t gTitleState;
extern int32_t gTitleCounter;
extern ButtonGroup gTitleGroup;
extern ButtonRecord gTitleButtons[kTitleButtonCount];
extern DibSurface gTitleBack1;  // "TitleBack1": the first picture
extern DibSurface gTitleBack2;  // "TitleBack2": the menu's background
extern DibSurface gTitlePart;   // "TitlePart": the buttons, a column a look, a row a button

// init 1 selects mode 1 (the title starts over when the mode changed) and returns 1; init 0 runs one
// frame. 0 ends the program: a title image is missing, a drawing failed or a screen would not open.
int TitleMode(int init);
// New game on the script name, as the new-game button starts "QK_START" from the title: the
// title's settings for a story, the fade to black, the scene player on the script's first stop.
// The result is the mode's (0 ends the program). (The start-script test hook starts this way.)
int TitleStartScript(const char* name);
