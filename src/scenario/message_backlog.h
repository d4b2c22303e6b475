// The backlog ring: the last 100 messages of the scene with their speakers, voices and layout, which
// the backlog screen shows and full-screen text redraws its page from.
#pragma once
#include <cstdint>

#include "scenario/script_scene.h"

class DibSurface;

// Copies text into a field of `capacity` bytes, cut before a character that would not fit whole.
void CopyMessageField(char* field, uint32_t capacity, const char* text);

// The index of the newest entry (the one before the write index).
uint32_t BacklogLatest(const ScriptScene& scene);

// Fills the entry at the write index. Texts longer than their field are cut at a whole character.
void BacklogWriteEntry(ScriptScene& scene, const char* text, const char* name, const char* voice,
                       uint32_t fade, int32_t line, int32_t fontW, int32_t fontH);
// Moves the write index on and counts the entry (the count stops at 99).
void BacklogAdvance(ScriptScene& scene);

// Draws entry `index` whole onto the target at its own line position and font cell.
void DrawBacklogEntry(ScriptScene& scene, DibSurface* target, uint32_t index);

// Redraws the entries of the current full-screen page onto the work screen. Mode 1 (a message is
// about to start at line n): nothing when the newest entry is not on a page above line n. Mode 0:
// the newest entry belongs to the page. Returns the write index (n when nothing was drawn).
int32_t RedrawBacklogPage(ScriptScene& scene, int32_t n, int mode);
