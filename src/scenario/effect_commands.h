// The screen effects of the scripts: a transition of a rectangle to a layer, the shake, the flashes
// from white and the fade to black or white that clears the scene.
#pragma once

struct ScriptScene;

// "EFFECTDRAW" [layer][x][y][w][h][kind][param][speed]: the scene transition of the rectangle
// {x, y, x + w, y + h} to the layer's picture; 1 once it has finished.
int EffectDrawCommand(ScriptScene& scene, const char*& args);
// "EFFECTSHAKE" [kind][amplitude][count][wait]: shakes the screen vertically (kind 0),
// horizontally (1) or in a circle (2), count swings shrinking to nothing, wait frames between steps.
int EffectShakeCommand(ScriptScene& scene, const char*& args);
// "EFFECTFLASH" [speed]: the scene from white back to normal.
int EffectFlashCommand(ScriptScene& scene, const char*& args);
// "EFFECTFLASHOUT" [speed]: the scene from white through normal to black; the screen ends black.
int EffectFlashOutCommand(ScriptScene& scene, const char*& args);
// "EFFECTFADEOUT" [direction][speed]: the scene fades to black (0) or white (1); layer 1 then
// holds the plain picture "BG00" or "BG00a" and the scene is cleared.
int EffectFadeOutCommand(ScriptScene& scene, const char*& args);
