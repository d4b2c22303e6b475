// GrowArray: the battle's growable array of plain records (units, events, effects, placements and
// the tables), four 32-bit-sized words in this order: count, growBy, capacity, data.
//
// The users set `count` themselves; Append is the one way to add an element. Elements are copied
// as whole records when the block grows, so element types hold no owning pointers. Every new block
// is zero-filled, so slots past `count` read as cleared records.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

// Moves *data to a zero-filled block of newCapacity elements of elementSize bytes, copying the
// oldCapacity elements of the old block into its front and freeing the old one. 0 (old block kept)
// when the size does not fit or the allocation fails.
int GrowBlockResize(void** data, int32_t oldCapacity, uint32_t newCapacity, size_t elementSize);
// Frees a block of GrowBlockResize.
void GrowBlockFree(void** data);

template <class T>
struct GrowArray {
  static_assert(std::is_trivially_copyable_v<T>, "grown by plain copies");

  int32_t count = 0;     // elements in use: 0..count-1 are valid
  int32_t growBy = 0;    // the grow step, at least 1 once reserved
  int32_t capacity = 0;  // element slots allocated
  T* data = nullptr;     // null while nothing is allocated

  GrowArray() = default;
  ~GrowArray() { Free(); }
  GrowArray(const GrowArray&) = delete;
  GrowArray& operator=(const GrowArray&) = delete;

  // Prepares the array for about n elements with the grow step step; count becomes 0. A held block
  // grows only when n reaches its capacity, by the step it had before this call.
  int Reserve(int32_t n, int32_t step) {
    if (n < 1 || step < 1) return 0;
    if (!data) {
      const int32_t first = n > step ? n : step;
      if (!GrowBlockResize(reinterpret_cast<void**>(&data), 0, static_cast<uint32_t>(first), sizeof(T))) return 0;
      capacity = first;
    } else if (n >= capacity) {
      const int64_t oldStep = growBy > 0 ? growBy : step;
      if (!Regrow((static_cast<int64_t>(n) / oldStep + 1) * oldStep)) return 0;
    }
    growBy = step;
    count = 0;
    return 1;
  }

  // Makes index a valid slot (capacity > index, index taken unsigned); count stays. 0 on an array
  // that was never reserved, or when the block cannot grow (the old one is kept).
  int Ensure(int32_t index) {
    const uint32_t slot = static_cast<uint32_t>(index);
    if (slot < static_cast<uint32_t>(capacity)) return 1;
    if (growBy < 1) return 0;
    return Regrow((static_cast<int64_t>(slot) / growBy + 1) * growBy);
  }

  // Writes the element at count and counts it, reserving (10, step 10) first when nothing is held.
  int Append(const T& element) {
    if (!data && !Reserve(10, 10)) return 0;
    if (!Ensure(count)) return 0;
    data[count++] = element;
    return 1;
  }

  // Element index, or null when index is not below count.
  T* At(int32_t index) const { return index >= 0 && index < count ? &data[index] : nullptr; }

  // Frees the block and zeroes all four words.
  void Free() {
    GrowBlockFree(reinterpret_cast<void**>(&data));
    count = growBy = capacity = 0;
  }

 private:
  int Regrow(int64_t newCapacity) {
    if (newCapacity > INT32_MAX) return 0;
    if (!GrowBlockResize(reinterpret_cast<void**>(&data), capacity, static_cast<uint32_t>(newCapacity), sizeof(T)))
      return 0;
    capacity = static_cast<int32_t>(newCapacity);
    return 1;
  }
};
