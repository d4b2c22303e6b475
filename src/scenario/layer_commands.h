// The picture-layer commands: loading backgrounds and CGs into the layers, the background's
// transitions, copying between layers, clearing the screen's state and the place words.
#pragma once

struct ScriptScene;

// "PLACESET" [a][b]: place words 1 and 2, shown in the save slot header.
int PlaceSetCommand(ScriptScene& scene, const char*& args);
// "CGLOAD" [layer][name]: a CG picture into a layer (no redraw).
int CgLoadCommand(ScriptScene& scene, const char*& args);
// "BGLOAD" [name]: a background picture into layer 1 (no redraw).
int BgLoadCommand(ScriptScene& scene, const char*& args);
// "BGDRAW" [kind][param][speed]: transition to the plain picture of layer 1, which then becomes the
// background.
int BgDrawCommand(ScriptScene& scene, const char*& args);
// "BGERASE" [kind][param][speed]: transition to the scene without a background.
int BgEraseCommand(ScriptScene& scene, const char*& args);
// "BGCHANGE" [kind][param][speed]: transition to the scene on layer 1's picture, which then
// becomes the background.
int BgChangeCommand(ScriptScene& scene, const char*& args);
// "SCREENCLEAR": ScreenClear.
int ScreenClearCommand(ScriptScene& scene, const char*& args);
// "DRAW" [destination][source][x][y][w][h]: copies the rectangle {x, y, x + w, y + h} from one
// layer to the same place of another.
int DrawCommand(ScriptScene& scene, const char*& args);

// No bust-ups, the message window off, no background; nothing is redrawn. Also used when a battle
// or a strategy screen hands the screen back.
void ScreenClear(ScriptScene& scene);
