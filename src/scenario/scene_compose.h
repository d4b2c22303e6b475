// Scene composition: the background layer, the back rows of the snow, the three bust-ups, the front
// rows of the snow and the message window laid onto a target surface, in that order. The message
// text lives on the window canvas ("MessageFrame"), so composing the window brings its text back as
// well.
#pragma once
#include "graphics/gdi/dib_surface.h"

struct ScriptScene;

// The live message window inside "MessageFrame", drawn at the same place on the screen.
constexpr DibRect kMessageWindowRect = {16, 412, 785, 595};

// ComposeSceneLayers and ComposeMessageWindow onto the target.
void ComposeScene(ScriptScene& scene, DibSurface* target);
// The scene without its message window: the background, the snow's back rows, the bust-ups and the
// snow's front rows. 0 when the snow could not be drawn.
int ComposeSceneLayers(ScriptScene& scene, DibSurface* target);
// The background layer placed on the target (PlacePicture), or opaque black when there is none.
void ComposeBackground(ScriptScene& scene, DibSurface* target);
// A picture as the screen shows it: copied whole when it has the target's size, else laid at the
// top left over opaque black and cut at the target's edges. A layer takes the size of the picture
// loaded into it, and a script's picture may be smaller or larger than the screen. 1/0.
int PlacePicture(DibSurface* target, const DibSurface* picture);
// The shown bust-ups, slot 0 first (later slots cover earlier ones), blended by their alpha; a
// bust-up lying wholly off the screen is skipped.
void ComposeBustups(ScriptScene& scene, DibSurface* target);
// The live window area of "MessageFrame" while the message window is on.
void ComposeMessageWindow(ScriptScene& scene, DibSurface* target);
