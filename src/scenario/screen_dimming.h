// The darkening behind full-screen text: the scene kept in layer 9 and shown at half brightness,
// faded down and up in a few presented steps when screen effects are on.
#pragma once
#include <cstdint>

struct ScriptScene;

// n >= 0 darkens the screen, n < 0 brightens it again; nothing when it already is so.
void DimScreen(ScriptScene& scene, int32_t n);

// The work screen becomes layer 9 at half brightness (the darkened scene without text).
void ShowDimmedScene(ScriptScene& scene);
