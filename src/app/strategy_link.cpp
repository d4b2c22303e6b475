#include "app/strategy_link.h"

#include "scenario/bridge_entries.h"
#include "scenario/save_file.h"
#include "scenario/strategy_entries.h"
#include "strategy/subframe_data.h"
#include "strategy/subframe_func.h"
#include "strategy/subframe_save_block.h"

namespace {

static_assert(kFunctionArgCount == 10, "the screen and nine integers");
static_assert(kSubFrameSaveBytes == kStrategyStateBytes, "the save record's strategy block");

void WriteStrategySaveBlock(uint8_t* out) { WriteSubFrameSaveBlock(&gSubFrameSave, out); }
void ReadStrategySaveBlock(const uint8_t* in) { ReadSubFrameSaveBlock(in, &gSubFrameSave); }

}  // namespace

void RegisterStrategyEntries() {
  gStrategyDataEntries = {InitSubFrameData, FreeSubFrameData, WriteStrategySaveBlock, ReadStrategySaveBlock};
  gScriptBridgeEntries.subFrameFunc = SubFrameFunc;
}
