// The bust-up commands: the three character-picture slots loaded, placed, shown and hidden with a
// cross-fade, and slid across the screen.
#pragma once
#include <cstdint>

struct ScriptScene;

// Centre x of the five named positions: centre, left, right, off left, off right.
constexpr int32_t kBustupPositions[5] = {400, 200, 600, -400, 1200};

// "BUSTUPLOAD" [slot][name][[red][green][blue]]: a picture into a slot, its colours scaled by the
// percentages (100 each when absent); no redraw.
int BustupLoadCommand(ScriptScene& scene, const char*& args);
// "BUSTUPINIT" [slot][position][vertical]: places a slot, hidden. Vertical 0 stands the picture on
// the screen's bottom edge, 1 parks it below the screen, 2 above it.
int BustupInitCommand(ScriptScene& scene, const char*& args);
// "BUSTUPDISPFLAG" [slot][flag]: the shown flag (no redraw).
int BustupDispFlagCommand(ScriptScene& scene, const char*& args);
// "BUSTUPDRAW" [slot][speed][[slot2]][[slot3]]: shows the slots with a cross-fade; a slot parked
// off the screen is only marked shown, ready to slide in.
int BustupDrawCommand(ScriptScene& scene, const char*& args);
// "BUSTUPERASE" [slot][speed][[slot2]][[slot3]]: removes the slots with a cross-fade.
int BustupEraseCommand(ScriptScene& scene, const char*& args);
// "BUSTUPMOVEX" [slot][target][step], "BUSTUPMOVEY" [slot][target][step]: slides a shown slot a
// step a frame toward the target; 1 once it is there.
int BustupMoveXCommand(ScriptScene& scene, const char*& args);
int BustupMoveYCommand(ScriptScene& scene, const char*& args);
// "BUSTUPCLEAR": every slot hidden (no redraw).
int BustupClearCommand(ScriptScene& scene, const char*& args);
