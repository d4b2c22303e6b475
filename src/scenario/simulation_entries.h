// The battle's entry points as the scenario layer reaches them: its one-time start-up while the
// logo shows, the suspended battle the title's continue button resumes, and the release of a battle
// the game leaves for a loaded save. The battle library sits
// above this layer, so the application fills this table at start-up; while an entry is empty there
// is no battle to set up, no suspended battle and nothing to resume.
#pragma once

struct SimulationEntries {
  int (*initSimulation)();                    // InitSimulation: the battle's tables and fixed images, 1/0
  int (*checkSuspendFile)();                  // CheckSuspendFile: 1 when a suspended battle is on disk
  int (*resumeSimulation)(const char* path);  // ResumeSimulation: null resumes the suspend file, 1/0
  void (*releaseBattle)();                    // ReleaseBattle: gives back what a battle loaded
};
extern SimulationEntries gSimulationEntries;

// The calls through the table. Empty entries: the start-up succeeds, no suspended battle exists, a
// resume fails and there is nothing to release.
int SimulationInit();
int SimulationSuspendExists();
int SimulationResume(const char* path);
// Whatever battle is in memory goes (nothing when none is).
void SimulationRelease();
