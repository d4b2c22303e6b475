// The start-up chain and its helpers that need the whole program: the colour-depth check and the
// nine archives. (The game and save folders are in base/game_folders.h.)
#pragma once
#include "base/pak_archive.h"

// Warns once when the desktop has fewer than 16 bits per pixel; 0 only when the desktop cannot be
// asked at all.
int CheckColorDepth();
// Opens "<root>\Pack\<name>.pak", the root being the game folder when inGameDir is set, else the
// second data folder.
int OpenGameArchive(const char* name, uint32_t inGameDir, PakArchive* archive);
// All nine archives, every one tried; 1 only when all opened. The ones that did not open are named
// in one error box together with the folders that were searched.
int OpenAllArchives();
// Every step from the game folder to the logo, in order; 0 when a step that must succeed failed.
int RunStartUpChain();
