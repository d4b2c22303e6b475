// The city screen (screen 0): the places of the current city, each described under the mouse; a
// click on one closes the screen with its number in V[0] (21 for the status button); the option
// button opens the system menu.
#pragma once
#include <cstdint>

int CityFunc(int32_t fadeIn, int32_t fadeOut);
int InitCityFunc();
void ReleaseCity();
