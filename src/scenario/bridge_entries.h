// The strategy screens and the battle as the script's "FUNCTION" and "SIMULATION" reach them. Both
// libraries sit above this layer, so the application fills this table at start-up; while an entry
// is empty its screens or battle are not there.
#pragma once
#include <cstdint>

constexpr int kFunctionArgCount = 10;    // the screen and nine arguments
constexpr int kSimulationArgCount = 11;  // the operation and ten arguments

struct ScriptBridgeEntries {
  // SubFrameFunc(screen, a1..a9): 0 while the screen runs, 1 once it has finished.
  int (*subFrameFunc)(const int32_t args[kFunctionArgCount]);
  // SimulationCommand(operation, a1..a10): 0 while the battle operation runs, 1 once finished.
  int (*simulationCommand)(const int32_t args[kSimulationArgCount]);
};
extern ScriptBridgeEntries gScriptBridgeEntries;
