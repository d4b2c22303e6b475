#include "app/strategy_link.h"

#include "scenario/strategy_entries.h"
#include "strategy/subframe_data.h"

void RegisterStrategyEntries() { gStrategyDataEntries = {InitSubFrameData, FreeSubFrameData}; }
