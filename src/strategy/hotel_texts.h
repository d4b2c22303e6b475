// The hotel's texts from its tables, bounded to their fields: the partner's words, the candidate
// panel, and a room's price and description.
#pragma once
#include <cstddef>
#include <cstdint>

// HotelMes text min(trust / 35, 2) of the person; "" without a record.
void HotelPartnerWords(int32_t person, char* out, size_t size);
// The person's name, battle trust and level points / 10 as the selection panel shows them.
void HotelCandidateText(int32_t person, char* out, size_t size);
// The current city's RoomInfo price text with its first "%d" replaced by HotelRoomPrice; any other
// '%' stays as it is written.
void HotelPriceText(char* out, size_t size);
// The current city's RoomInfo room text.
void HotelRoomText(char* out, size_t size);
