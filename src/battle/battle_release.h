// What a battle loads is given back when it ends (the script's operation 4 has finished, or the
// player left the battle for the title), so that a game that has fought any number of battles holds
// at the title what it held before the first: the map and everything drawn from it, the props, the
// water, the radar picture, the ground marks, the units' pictures, the effects, the panels, the
// pictures the windows and menus are drawn from and the snapshot. What the battle's one-time start-up loaded
// (the tables, the fixed pictures, the sky box, the cut-in) stays, and so do the unit records, which
// the script may still read.
#pragma once

void ReleaseBattle();
