// The special-attack cut-in: the layer mesh animation "SpAttack" played full screen over a picture
// of the battle taken when the attack began, with the attack's sounds and voices at its events.
#pragma once
#include <cstdint>

#include "platform/device3d.h"

extern uint32_t gSpAttackPlaying;  // 1 from the first call of a cut-in until it ends
extern int32_t gCutinBgTextureId;  // the background's index in gTextureList, -1 none

// Loads the cut-in model's header and layers (its meshes come when it plays); a model that does
// not load shows no cut-in.
void LoadSpEffect();
void ReleaseSpEffect();
// The 1024 x 1024 background texture "CutinBg.tga", made on the first call.
Texture3D* GetSpEffectBgTxPtr();
// One step of the cut-in: the first call builds the entry's meshes and draws nothing; later calls
// draw a frame and play its event's sound. 1 while it runs, 0 once it has ended.
int PlaySpEffect(int32_t set, int32_t attack, int32_t param, int32_t tick);
// The sound of event e (1..6) of a special attack's record in the chosen set: its name and kind
// (0 effect, else voice); 0 when the event or record has none.
int SpEffectSound(int32_t set, int32_t attack, int32_t event, const char** name, uint32_t* kind);
// Copies the back buffer's 800 x 600 into the background texture; 0 when that fails.
int CutinBackgroundCapture();
// The cut-in's frame over the battle while gCutinRunning is set (it clears it at the end).
int DrawCutinFrame();
