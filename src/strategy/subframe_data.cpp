/*
 * Loads the strategy tables into gDataTable and resets the state built from them. InitSubFrameData
 * frees everything, sets the data root and loads the tables in index order, filling the party and
 * the attribute matrix as soon as their tables arrive. It overwrites the persons, shop stock and
 * possession counts, so saved values have to be read in after it.
 */
#include "strategy/subframe_data.h"

#include <cstdio>
#include <cstring>

#include "base/error_message.h"
#include "base/file_access.h"
#include "base/game_folders.h"
#include "base/heap_block.h"
#include "battle/sp_effect.h"
#include "graphics/gdi/bitmap_font.h"
#include "strategy/person.h"
#include "strategy/subframe_frame.h"
#include "strategy/subframe_save_block.h"
#include "strategy/subframe_tables.h"

int LoadDataTable(int table) {
  char path[kGamePathSize + 64];
  snprintf(path, sizeof path, "%s\\SubFrame\\Data\\%s", gDataRootPath, kTableInfo[table].name);
  DataTable& t = gDataTable[table];
  // The loader gets the record size and fills in the record count, which the row checks elsewhere
  // rely on.
  if (!LoadFile(&t.block, kTableInfo[table].recordBytes, &t.count, path)) {
    FreeDataTable(table);
    return 0;
  }
  return 1;
}

void FreeDataTable(int table) {
  FreeBuffer(gDataTable[table].block);
  gDataTable[table].block = nullptr;
  gDataTable[table].count = 0;
}

namespace {

// The battle damage indexes the matrix by element without a check: a short file must not load.
int CopyAttributeMatrix() {
  if (TableCount(kTableAttributeMatrix) < (uint32_t)kElementCount) {
    return ErrorMessage("InitSubFrameData", "AttributeMatrix.dat: %u rows, %d needed",
                        TableCount(kTableAttributeMatrix), kElementCount);
  }
  // Only the first kElementCount rows and columns are copied; further rows in the file are
  // ignored.
  for (int a = 0; a < kElementCount; ++a) {
    const int32_t* row = TableRow(kTableAttributeMatrix, (uint32_t)a);
    for (int b = 0; b < kElementCount; ++b) gAttributeMatrix[a][b] = row[b];
  }
  return 1;
}

}  // namespace

void InitParty() {
  for (int i = 0; i < kPersonCount; ++i) SetPersonData(0, &gPersons[i], (uint32_t)i);
}

int InitSubFrameData() {
  FreeSubFrameData();
  // LoadDataTable builds its path from gDataRootPath, so this has to precede the loop.
  snprintf(gDataRootPath, sizeof gDataRootPath, "%s", gGameDir);
  // The weapons come before the persons: equipping the new party reads them.
  for (int table = 0; table < kTableLoadedCount; ++table) {
    if (!LoadDataTable(table)) return 0;
    if (table == kTablePersonBase) InitParty();
    if (table == kTableAttributeMatrix && !CopyAttributeMatrix()) return 0;
  }
  // Reached only when every table has loaded; a failure returns earlier and leaves both counts as
  // they were.
  memset(gSubFrameSave.shopStock, 0, sizeof gSubFrameSave.shopStock);
  memset(gSubFrameSave.possession, 0, sizeof gSubFrameSave.possession);
  InitFFSurface();
  LoadSpEffect();
  return 1;
}

void FreeSubFrameData() {
  for (int table = 0; table < kTableLoadedCount; ++table) FreeDataTable(table);
  // Also takes down a running screen and its frame.
  ReleaseToFunc();
  ReleaseFFSurface();
  ReleaseSpEffect();
}
