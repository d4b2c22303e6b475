/*
 * Swaps a caller's block for a zeroed one of another size; the old block is freed after the copy,
 * so a failed resize leaves it in place.
 */
#include "battle/grow_array.h"

#include <cstdlib>
#include <cstring>

int GrowBlockResize(void** data, int32_t oldCapacity, uint32_t newCapacity, size_t elementSize) {
  if (!newCapacity || !elementSize || newCapacity > SIZE_MAX / elementSize) return 0;
  void* block = std::calloc(newCapacity, elementSize);
  if (!block) return 0;
  if (*data && oldCapacity > 0) {
    // Shrinking keeps the front: from 10 slots to 6, six are copied.
    const uint32_t kept = static_cast<uint32_t>(oldCapacity) < newCapacity ? oldCapacity : newCapacity;
    std::memcpy(block, *data, kept * elementSize);
  }
  std::free(*data);
  *data = block;
  return 1;
}

void GrowBlockFree(void** data) {
  std::free(*data);
  *data = nullptr;
}
