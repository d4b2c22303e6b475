/*
 * Forwards the scenario layer's calls through gStrategyDataEntries, testing each pointer by
 * itself, so a table that is empty or only partly filled still works.
 */
#include "scenario/strategy_entries.h"

#include <cstring>

#include "scenario/save_file.h"

StrategyDataEntries gStrategyDataEntries = {nullptr, nullptr, nullptr, nullptr};

int StrategyInitData() { return gStrategyDataEntries.initData ? gStrategyDataEntries.initData() : 1; }

void StrategyFreeData() {
  if (gStrategyDataEntries.freeData) gStrategyDataEntries.freeData();
}

// Both branches write to out, which must have room for kStrategyStateBytes.
void StrategyWriteSaveBlock(uint8_t* out) {
  if (gStrategyDataEntries.writeSaveBlock)
    gStrategyDataEntries.writeSaveBlock(out);
  else
    std::memset(out, 0, kStrategyStateBytes);
}

void StrategyReadSaveBlock(const uint8_t* in) {
  if (gStrategyDataEntries.readSaveBlock) gStrategyDataEntries.readSaveBlock(in);
}
