// Heap blocks handed out by the file, pack and archive readers.
//
// Every block those readers return is allocated with malloc, so whoever owns one frees it with
// FreeBuffer (or std::free). Blocks that hold a whole file or entry carry two zero bytes behind
// their data, not counted in the size, so that a text parser can run off the end safely.
#pragma once
#include <cstdint>
#include <cstdlib>

// Frees the block when set and clears the pointer.
template <class T>
inline void FreeBuffer(T*& block) {
  std::free(block);
  block = nullptr;
}
