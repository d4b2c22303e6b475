// The sounds that loop while units move, on the battle's effect channels.
#pragma once

// Stops every battle effect channel and forgets each unit's looping channel.
void UnitLoopSoundsStop();
// Starts again the looping sound of every unit that had one (the window was inactive and the
// channels were silenced), storing the new channels.
void RestartUnitLoopSe();
