// The hotel's rules: who may take a room, what a room costs and what a paid stay changes in the
// partner, the party and the script words.
#pragma once
#include <cstdint>

constexpr int32_t kHotelCandidateMax = 16;

// Persons 1..14 in order who are in the party (sortie state 1, 2 or 3) and have no bonus yet;
// returns how many were written to `out` (room for kHotelCandidateMax).
int32_t HotelCandidates(int32_t* out);
// F[182] = the rooms the city's hotel gives out (its place-19 level, or 100 when there is none).
void SetHotelRooms();
// F[182] - F[183], not below 0.
int32_t HotelRoomsLeft();
// The current city's room price x F[154] / 100, truncated; 0 without the city's RoomInfo record.
int32_t HotelRoomPrice();
// Pays for a room for `partner`: 0 and nothing changed when the money is short; else the money
// goes, the partner's hotel counts and the party's rise, the partner's bonus is switched on and
// trust raised by its LvPtData hotel points (at most 100), F[151] = partner, F[152] = 0,
// F[183] += 1, V[0] = 1; returns 1.
int PayHotelRoom(int32_t partner);
