// "SELECTWORD": the script's choice of up to nine texts over the darkened scene, with the question
// kept in the message window. The choice number plus one goes into a V variable at the decision;
// a cross-fade then brings the scene back.
#pragma once
#include <cstdint>

#include "graphics/gdi/button_group.h"

struct ScriptScene;
class DibSurface;

// Stage of the open choice: 0 building, 1 fading in, 2 choosing, 3 fading out, 4 finishing.
extern uint32_t gChoiceStage;
extern ButtonGroup gChoiceGroup;
// Button k: 528 x 60, its pictures at (0, 120k) and (0, 120k + 60) of the choice surface; the up
// and down neighbours run round all nine.
extern ButtonRecord gChoiceButtons[9];

// "SELECTWORD" [x][y][variable][count][text 1]...[text count].
int SelectWordCommand(ScriptScene& scene, const char*& args);

// Places the choices from the choice x and y, 63 pixels apart, draws their pictures and the group
// onto target.
void ChoiceBuild(ScriptScene& scene, DibSurface* target);
// One frame of the group onto target; 1 when a choice was decided (its V variable then set).
int ChoiceUpdate(ScriptScene& scene, DibSurface* target);
// Button k's normal and lit pictures in the choice surface: the target under the button, the
// select frame and the text, grey and white.
void ChoiceDrawItem(ScriptScene& scene, DibSurface* target, const ButtonRecord& button, int32_t k, const char* text);
