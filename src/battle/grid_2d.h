// Grid2D: a width x height grid of plain cells stored row after row, with one pointer per row
// (the map cells, the trap grid, the byte grids of the searches). Five words in this order:
// bytes, width, height, data, rows.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <type_traits>

template <class T>
struct Grid2D {
  static_assert(std::is_trivially_copyable_v<T>, "plain cells");

  uint32_t bytes = 0;  // width x height x sizeof(T)
  int32_t width = 0;   // cells per row
  int32_t height = 0;  // rows
  T* data = nullptr;   // the cells, zero-filled when made
  T** rows = nullptr;  // rows[y] = data + y x width

  Grid2D() = default;
  ~Grid2D() { Free(); }
  Grid2D(const Grid2D&) = delete;
  Grid2D& operator=(const Grid2D&) = delete;

  // Frees the old grid and makes a zero-filled one of w x h cells; 0 (grid left empty) when a side
  // is below 1, the cells do not fit in 32 bits of bytes or an allocation fails.
  int Create(int32_t w, int32_t h) {
    Free();
    if (w < 1 || h < 1) return 0;
    const uint64_t size = static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * sizeof(T);
    if (size > UINT32_MAX) return 0;
    data = static_cast<T*>(std::calloc(static_cast<size_t>(w) * h, sizeof(T)));
    rows = static_cast<T**>(std::calloc(h, sizeof(T*)));
    if (!data || !rows) {
      Free();
      return 0;
    }
    for (int32_t y = 0; y < h; y++) rows[y] = data + static_cast<size_t>(y) * w;
    bytes = static_cast<uint32_t>(size);
    width = w;
    height = h;
    return 1;
  }

  // Row y; a row past the end, or a negative one (y taken unsigned), gives the last row. Null while
  // the grid is empty. Callers index the column themselves.
  T* Row(int32_t y) const {
    if (!rows || height < 1) return nullptr;
    return static_cast<uint32_t>(y) < static_cast<uint32_t>(height) ? rows[y] : rows[height - 1];
  }

  // Frees the row pointers, then the cells, and zeroes all five words.
  void Free() {
    std::free(rows);
    std::free(data);
    rows = nullptr;
    data = nullptr;
    bytes = 0;
    width = height = 0;
  }
};
