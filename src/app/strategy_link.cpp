#include "app/strategy_link.h"

#include "scenario/bridge_entries.h"
#include "scenario/save_file.h"
#include "scenario/strategy_entries.h"
#include "strategy/subframe_data.h"
#include "strategy/subframe_frame.h"
#include "strategy/subframe_func.h"
#include "strategy/subframe_save_block.h"

namespace {

static_assert(kFunctionArgCount == 10, "the screen and nine integers");
static_assert(kSubFrameSaveBytes == kStrategyStateBytes, "the save record's strategy block");

void WriteStrategySaveBlock(uint8_t* out) { WriteSubFrameSaveBlock(&gSubFrameSave, out); }
// A screen still running belongs to the game the save replaces; the loaded script builds its own
// when it stands on a screen.
void ReadStrategySaveBlock(const uint8_t* in) {
  if (gSubFrameRunning) ReleaseToFunc();
  ReadSubFrameSaveBlock(in, &gSubFrameSave);
}

}  // namespace

void RegisterStrategyEntries() {
  gStrategyDataEntries = {InitSubFrameData, FreeSubFrameData, WriteStrategySaveBlock, ReadStrategySaveBlock};
  gScriptBridgeEntries.subFrameFunc = SubFrameFunc;
}
