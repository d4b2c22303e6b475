#include "scenario/strategy_entries.h"

StrategyDataEntries gStrategyDataEntries = {nullptr, nullptr};

int StrategyInitData() { return gStrategyDataEntries.initData ? gStrategyDataEntries.initData() : 1; }

void StrategyFreeData() {
  if (gStrategyDataEntries.freeData) gStrategyDataEntries.freeData();
}
