// The "$" commands of the scenario scripts: the table the interpreter dispatches through, and the
// entry point of the battle that the dispatcher calls when a command other than "SIMULATION" starts.
#pragma once

struct ScriptScene;

// How the interpreter treats a command's result.
enum ScriptCommandWay {
  kCommandBlocking,    // 0: stop the frame, run again next frame; 1: move on, stop the frame
  kCommandImmediate,   // runs once, the script goes on in the same frame
  kCommandOnce,        // runs once, then the frame ends
  kCommandContinuing,  // 0: stop the frame, run again next frame; 1: move on in the same frame
};

// A handler reads its arguments from args (a copy of the position behind the command's name, moved
// as the arguments are read) and returns 1 when finished, 0 while still running. Handlers read their
// arguments again on every call.
typedef int (*ScriptCommandHandler)(ScriptScene& scene, const char*& args);

struct ScriptCommand {
  const char* name;  // upper case, compared exactly
  ScriptCommandHandler handler;
  ScriptCommandWay way;
};

// Installs the command table; the entries stay owned by the caller and their indexes are the command
// indexes the scene records. Until a table is installed every name is unknown.
void SetScriptCommandTable(const ScriptCommand* table, int count);
// Index of the command with this name, or -1.
int FindScriptCommand(const char* name);
// The entry at an index, or null.
const ScriptCommand* ScriptCommandAt(int index);

// Calls into the layers above the scenario, filled by them at start-up; an empty entry does nothing.
struct ScriptCommandHooks {
  void (*simSnapshotDirty)();  // the battle: its snapshot no longer matches the scene
};
extern ScriptCommandHooks gScriptCommandHooks;
