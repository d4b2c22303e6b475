// The stored form of a battle unit: its 672 words, field by field in record order, little-endian.
#pragma once
#include <cstdint>

#include "battle/unit.h"

constexpr uint32_t kUnitRecordBytes = 2688;

void UnitRecordWrite(uint8_t* out, const Unit& unit);
void UnitRecordRead(const uint8_t* in, Unit* unit);
