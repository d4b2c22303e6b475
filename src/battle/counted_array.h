// CountedArray: a block of n plain elements with its count (the map mesh builder's vertices and
// quad records), two words: count, then the element pointer.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <type_traits>

template <class T>
struct CountedArray {
  static_assert(std::is_trivially_copyable_v<T>, "plain elements");

  int32_t count = 0;
  T* data = nullptr;

  CountedArray() = default;
  ~CountedArray() { Free(); }
  CountedArray(const CountedArray&) = delete;
  CountedArray& operator=(const CountedArray&) = delete;

  // Frees the old block and allocates n zero-filled elements; count = n. 0 for n below 1 (nothing
  // changed) or a failed allocation (the pointer null, the count as it was).
  int Allocate(int32_t n) {
    if (n < 1) return 0;
    std::free(data);
    data = static_cast<T*>(std::calloc(static_cast<size_t>(n), sizeof(T)));
    if (!data) return 0;
    count = n;
    return 1;
  }

  void Free() {
    std::free(data);
    data = nullptr;
    count = 0;
  }
};
