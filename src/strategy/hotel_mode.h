// The hotel (screen 3): the player turns a wheel of the party members who have no bonus yet,
// chooses a partner, hears the partner's words, then takes one of the city's rooms and pays for it,
// which switches on the partner's bonus for the next battle.
#pragma once
#include <cstdint>

// 0 while the hotel runs, 1 when it has finished; V[0] = 1 when a room was taken, else 0.
int HotelFunc(int32_t fadeIn, int32_t fadeOut);
int InitHotelFunc();
void ReleaseHotel();
