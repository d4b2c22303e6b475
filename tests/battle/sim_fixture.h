// A battle state for the script-operation tests: the unit fixture's map and types, a fresh event
// queue, turn state and hooks, and calls of the "SIMULATION" command by its eleven words.
#pragma once
#include <initializer_list>

#include "base/app_frame.h"
#include "battle/sim_acts.h"
#include "battle/sim_events.h"
#include "battle/sim_hooks.h"
#include "battle/sim_state.h"
#include "battle/simulation_command.h"
#include "scenario/script_scene.h"
#include "unit_fixture.h"

struct SimFixture : UnitFixture {
  void SetUp() override {
    UnitFixture::SetUp();
    gSimEvents.Free();
    gTurnOrder.Free();
    gSimEventsHeld = 0;
    gRound = gTurnPosition = gCurrentUnit = gSimMapNumber = gRoundLimit = 0;
    for (int32_t& limit : gRoundLimits) limit = 0;
    gSimHooks = {};
    SimActsReset();
    for (int32_t& v : gScriptScene.V) v = 0;
  }
  void TearDown() override {
    gSimHooks = {};
    gSimEvents.Free();
    gTurnOrder.Free();
    UnitFixture::TearDown();
  }

  // SIMULATION op a1 a2 ...; missing arguments are 0.
  static int Sim(std::initializer_list<int32_t> words) {
    int32_t args[kSimCommandArgs] = {};
    int i = 0;
    for (int32_t w : words) args[i++] = w;
    return SimulationCommand(args);
  }
  static int32_t* V() { return gScriptScene.V; }
  static int32_t (&VArray())[kScriptVarCount] { return gScriptScene.V; }
};
