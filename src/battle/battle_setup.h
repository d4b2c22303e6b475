// Building a battle: the loading screen with its progress bar, the map and everything drawn from
// it, the party and the map's units, the battle's effects, the round panel and party bar pictures,
// the camera reset and the unit display requests.
#pragma once
#include <cstdint>

#include "battle/grow_array.h"
#include "battle/map_data.h"
#include "graphics/d3d/texture_object.h"

// 14 words: kind, slot, animation, class, frame, action, 0, facing, position x y z, 0, frame
// count, colour.
struct UnitDisplayRequest {
  int32_t kind, slot, animation, unitClass, frame, action, word6, facing;
  float position[3];
  int32_t word11, frames;
  uint32_t colour;
};
static_assert(sizeof(UnitDisplayRequest) == 56, "14 words");

extern GrowArray<UnitDisplayRequest> gUnitDisplayRequests;
extern TextureObject gPartyBarTexture, gRoundPanelTexture, gActionListTexture, gScreenFlashTexture;
extern uint32_t gScreenFlash;  // the special attacks' white flash is showing

// SIMULATION 1: builds the battle on map n; 1/0. Every failing step ends the build (the steps show
// their own boxes).
int StartBattle(int32_t mapNumber, int32_t a2, int32_t a3);
int NowLoadingBegin();
// The work screen with the progress bar at percent p, presented.
int NowLoadingProgress(int32_t percent);
// Full pixels of the 715-pixel bar at percent p.
int32_t LoadingBarWidth(int32_t percent);
int CameraReset();
int CameraMoveTo(float x, float y, float z);
// cell and facing may be null.
int UnitDisplayRequestAdd(int32_t kind, int32_t slot, const CellPoint* cell, const int32_t* facing, int32_t frames);
int UnitDisplayRequestsRebuild();
int LoadBattleEffects();
int AttachUnitEffects();
int MarkCurrentUnit(int32_t slot);
int BuildRoundPanel();
int BuildPartyBar();
void PrepareBattleUnits();
int FadeScreenToBlack();
// Every effect instance dropped (counts 0, records zeroed).
void ClearBattleEffects();
