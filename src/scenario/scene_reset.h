// The scene's reset at start-up and at every scene start: the message window off, the backlog
// empty, no bust-ups, no background, no layer names, the story variables cleared.
#pragma once

#include "graphics/gdi/dib_surface.h"

struct ScriptScene;

// {0, 0, 799, 599}: the rectangle the background commands and the choices pass to the transitions.
extern DibRect gFullScreenRect;

void SceneReset(ScriptScene& scene);
