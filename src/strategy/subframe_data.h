// The strategy part's table set: loaded at the logo and at every scene start, freed at the next
// load and at window destruction.
#pragma once

// Frees the tables, then loads them from "<game>\SubFrame\Data\", starts the new party, clears the
// shop stock and the possession counts and loads the bitmap fonts. 0 when a table is missing.
int InitSubFrameData();
void FreeSubFrameData();
// One table from "<data root>\SubFrame\Data\" into gDataTable (0 after the loader's box, the table
// left empty); FreeDataTable empties it.
int LoadDataTable(int table);
void FreeDataTable(int table);
// Person i from PersonBase row i, for the 16 persons.
void InitParty();
