// The strategy part's table set as the scenario layer reaches it: a scene start reloads the tables
// and the new party, and every save record carries the strategy part's block. The strategy library
// sits above this layer, so the application fills this table at start-up; while an entry is empty
// there are no tables to load or free.
#pragma once
#include <cstdint>

struct StrategyDataEntries {
  int (*initData)();   // InitSubFrameData: 1/0
  void (*freeData)();  // FreeSubFrameData
  void (*writeSaveBlock)(uint8_t* out);      // the strategy block in its stored form
  void (*readSaveBlock)(const uint8_t* in);  // and back
};
extern StrategyDataEntries gStrategyDataEntries;

// The calls through the table; an empty entry loads nothing and reports success.
int StrategyInitData();
void StrategyFreeData();
// The strategy part's save block, kStrategyStateBytes (save_file.h): without the strategy part the
// block is written as zeros and reading it changes nothing.
void StrategyWriteSaveBlock(uint8_t* out);
void StrategyReadSaveBlock(const uint8_t* in);
