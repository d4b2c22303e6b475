// "SCROLL_BG" and "SCROLL_CG": a new picture slides in over or together with the current
// background, easing to a stop, with the bust-ups and the message window kept on top.
#pragma once
#include <cstdint>

struct ScriptScene;

// Progress of the running scroll, 0..256.
extern int32_t gScrollPos;

// [name][direction][[S]][[B speed]]: direction 0 down, 1 up, 2 right, 3 left; with S the old
// picture stays where it is. The new picture becomes the background.
int ScrollBgCommand(ScriptScene& scene, const char*& args);
int ScrollCgCommand(ScriptScene& scene, const char*& args);

// One frame of the scroll; arguments from the direction on. 1 once the whole scene is shown.
int ScrollStep(ScriptScene& scene, const char*& args);
