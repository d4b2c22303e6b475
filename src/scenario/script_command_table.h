// The scenario scripts' 47 "$" commands in their order (the order is the command index that the
// scene and its saves record) with the way each one runs.
#pragma once

struct ScriptCommand;

constexpr int kScriptCommandCount = 47;
extern const ScriptCommand kScriptCommandTable[kScriptCommandCount];

// Hands the table to the interpreter; run once at start-up, before the first script.
void InstallScriptCommandTable();
