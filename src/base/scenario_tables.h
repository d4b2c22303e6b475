// The scenario's own tables, read from the game folder's "Data\ScenarioData.txt": the names of the
// gallery's pages, by which the start-up scene's gallery commands name a page, and the speakers'
// codes, which choose the folder of a voice. The file is UTF-8 text, one entry a line, in order:
//
//   # a comment line
//   page 本編        a gallery page's name (at most 10 pages; at most 23 bytes in Shift-JIS)
//   speaker ARI      a speaker's code: three ASCII letters (at most 12 speakers)
#pragma once

constexpr int kScenarioPageCount = 10;
constexpr int kScenarioPageNameSize = 24;
constexpr int kScenarioSpeakerCount = 12;

struct ScenarioTables {
  char pageNames[kScenarioPageCount][kScenarioPageNameSize];  // Shift-JIS
  int pageCount;
  char speakers[kScenarioSpeakerCount][4];
  int speakerCount;
};

// Fills the tables from the file. 0 when it is missing (the tables are then empty); a line that
// cannot be read is reported with a box naming it and passed over.
int ReadScenarioTables(ScenarioTables* tables);
