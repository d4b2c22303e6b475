/*
 * Forwards calls to the functions in a shared table, testing each pointer first and giving a fixed
 * answer when it is null.
 */
#include "scenario/simulation_entries.h"

// Until the table is filled, calls take their fallback results.
SimulationEntries gSimulationEntries = {nullptr, nullptr, nullptr, nullptr};

int SimulationInit() { return gSimulationEntries.initSimulation ? gSimulationEntries.initSimulation() : 1; }

int SimulationSuspendExists() {
  return gSimulationEntries.checkSuspendFile ? gSimulationEntries.checkSuspendFile() : 0;
}

int SimulationResume(const char* path) {
  return gSimulationEntries.resumeSimulation ? gSimulationEntries.resumeSimulation(path) : 0;
}

void SimulationRelease() {
  if (gSimulationEntries.releaseBattle) gSimulationEntries.releaseBattle();
}
