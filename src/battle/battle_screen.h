// The build of everything drawn from a freshly loaded map: meshes, passability, marks, water,
// radar pictures, prop heights and the map's units.
#pragma once

// showMessage shows "画面構築中！" over the last picture first (its failure ends the build).
int BuildBattleScreen(int showMessage);
// Every cell with a prop number stands its prop on the lowest of its corners.
void SetPropBaseHeights();
