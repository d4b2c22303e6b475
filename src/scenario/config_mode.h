// The configuration screen (game mode 11): the four on/off options, window or full screen, and six
// sliders (the five volumes and the text speed) that change the settings while they move, each
// volume with a sample sound. "System.dat" is written when the screen closes.
#pragma once
#include <cstdint>

#include "graphics/gdi/button_group.h"
#include "scenario/config_settings.h"

// The buttons, in group order: the option pairs (on, off), the display pair, the sliders, close.
enum ConfigButton : int32_t {
  kConfigEffectsOn = 0,
  kConfigEffectsOff = 1,
  kConfigOptionDOff = 7,
  kConfigWindow = 8,
  kConfigFullScreen = 9,
  kConfigSliderFirst = 10,
  kConfigClose = 16,
  kConfigButtonCount = 17,
};


extern int32_t gConfigState;            // 0 opening, 1 running
extern int32_t gConfigSlider[kSliderCount];  // the sliders' positions 0..155
extern int32_t gConfigChangedByKey;     // a slider moved by key: it shows its pressed look
extern ButtonGroup gConfigGroup;
extern ButtonRecord gConfigButtons[kConfigButtonCount];
extern DibSurface gConfigBack;  // "ConfigBack"
extern DibSurface gConfigPart;  // "ConfigPart": the buttons and the slider's bar and knob

// init 1 enters the mode and returns 1; init 0 runs one frame. 0 ends the program (a missing image
// or a failed draw).
int ConfigMode(int init);

// The disabled looks of the option pairs and the display pair: the choice in force is shown
// disabled, so only the other one can be decided.
void ConfigButtonsRefresh();
// Draws the dirty buttons and sliders onto the target; 0 when a blit fails.
int ConfigDraw(DibSurface* target);
