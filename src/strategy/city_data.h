// A city's first visit (screen 25): its level word set to 1, the per-visit words cleared and the
// shops' stock taken from "ShopStock.dat".
#pragma once

// Always 1 (finishes at once); a city outside 1..9 is reported and changes nothing.
int InitCityData();
// The stock of the current city's shops: column (city - 1) of each item's record; 0 for items the
// file does not reach, for a city without a column, and when the file is missing.
void LoadShopStock();
