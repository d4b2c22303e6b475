/*
 * Starts the table with both entries null, which the script commands test before calling.
 */
#include "scenario/bridge_entries.h"

ScriptBridgeEntries gScriptBridgeEntries = {nullptr, nullptr};
