// The strategy part's table set as the scenario layer reaches it: a scene start reloads the tables
// and the new party. The strategy library sits above this layer, so the application fills this
// table at start-up; while an entry is empty there are no tables to load or free.
#pragma once

struct StrategyDataEntries {
  int (*initData)();   // InitSubFrameData: 1/0
  void (*freeData)();  // FreeSubFrameData
};
extern StrategyDataEntries gStrategyDataEntries;

// The calls through the table; an empty entry loads nothing and reports success.
int StrategyInitData();
void StrategyFreeData();
