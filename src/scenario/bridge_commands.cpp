#include "scenario/bridge_commands.h"

#include "base/app_frame.h"
#include "scenario/bridge_entries.h"
#include "scenario/script_args.h"
#include "scenario/script_scene.h"

namespace {

// The first integer always, each further one while the command's ";" has not come; missing ones 0.
void ReadBridgeArgs(const char*& args, int32_t* values, int count) {
  for (int i = 0; i < count; ++i) values[i] = 0;
  ReadBracketInt(&values[0], args);
  for (int i = 1; i < count && *args != ';'; ++i) ReadBracketInt(&values[i], args);
}

}  // namespace

int FunctionScriptCommand(ScriptScene& scene, const char*& args) {
  int32_t values[kFunctionArgCount];
  ReadBridgeArgs(args, values, kFunctionArgCount);
  if (!gScriptBridgeEntries.subFrameFunc) {
    scene.V[0] = 0;
    return 1;
  }
  // The strategy screen draws the frame itself with Direct3D.
  gSkipScreenDraw = 1;
  return gScriptBridgeEntries.subFrameFunc(values) ? 1 : 0;
}

int SimulationScriptCommand(ScriptScene&, const char*& args) {
  int32_t values[kSimulationArgCount];
  ReadBridgeArgs(args, values, kSimulationArgCount);
  if (!gScriptBridgeEntries.simulationCommand) return 1;
  return gScriptBridgeEntries.simulationCommand(values) ? 1 : 0;
}
