/*
 * Holds a pointer to the installed command table and searches it by exact name or by index; with
 * no table the count is 0, so both lookups fail.
 */
#include "scenario/script_commands.h"

#include <cstring>

ScriptCommandHooks gScriptCommandHooks = {};

namespace {
const ScriptCommand* gTable = nullptr;
int gCount = 0;
}  // namespace

void SetScriptCommandTable(const ScriptCommand* table, int count) {
  gTable = table;
  gCount = table ? count : 0;
}

int FindScriptCommand(const char* name) {
  for (int i = 0; i < gCount; ++i) {
    if (std::strcmp(gTable[i].name, name) == 0) return i;
  }
  return -1;
}

const ScriptCommand* ScriptCommandAt(int index) {
  return (index >= 0 && index < gCount) ? &gTable[index] : nullptr;
}
