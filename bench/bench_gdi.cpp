// The 2D side's hot paths on the 800x600 screen, beside a plain copy of the same 24-bit screen
// bytes: one cross-fade step, one full-screen keyed blit, and one 40-character line of glyph text
// with its shadow.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "graphics/gdi/dib_surface.h"
#include "graphics/gdi/glyph_text.h"

namespace {

constexpr int32_t kW = 800, kH = 600;

void Fill(DibSurface& s, uint32_t bpp, uint32_t seed) {
  s.CreateDibSurface(kW, kH, bpp);
  uint32_t v = seed;
  for (uint32_t i = 0; i < s.stride * (uint32_t)kH; ++i) {
    v = v * 1664525u + 1013904223u;
    s.bits[i] = (uint8_t)(v >> 24);
  }
}

void BM_ScreenCopy800x600(benchmark::State& state) {
  DibSurface a, b;
  Fill(a, 24, 1);
  Fill(b, 24, 2);
  const size_t bytes = (size_t)a.stride * kH;
  for (auto _ : state) {
    std::memcpy(b.bits, a.bits, bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes);
}
BENCHMARK(BM_ScreenCopy800x600);

void BM_CrossFade800x600(benchmark::State& state) {
  DibSurface first, second, screen;
  Fill(first, 24, 1);
  Fill(second, 24, 2);
  screen.CreateDibSurface(kW, kH, 24);
  uint32_t level = 1;
  for (auto _ : state) {
    screen.BlitDibCrossFade(&first, &second, level);
    level = level % 255 + 1;  // the levels a fade passes through, never the copying ends
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)screen.stride * kH);
}
BENCHMARK(BM_CrossFade800x600);

void BM_BlitKeyed800x600(benchmark::State& state) {
  DibSurface picture, screen;
  Fill(picture, 24, 3);
  // A quarter of the picture is the colour key, in runs as a cut-out picture has them.
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = (y % 4) * 200; x < (y % 4) * 200 + 200; ++x) picture.SetDibPixel(x, y, 0xFF00FF);
  Fill(screen, 24, 4);
  for (auto _ : state) {
    screen.BlitDibSurfaceKeyAll(&picture);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)screen.stride * kH);
}
BENCHMARK(BM_BlitKeyed800x600);

void BM_GlyphLine(benchmark::State& state) {
  DibSurface screen;
  Fill(screen, 32, 5);
  TextStyle style;
  TextStyleInit(&style);
  // 40 characters: 36 full-width and 4 half-width.
  const char* line = "今日は晴れ。明日の天気は雨になるでしょう。傘を忘れずに持って出かけよう。ABCD";
  for (auto _ : state) {
    if (!DrawGlyphText(&style, &screen, 8, 420, line)) state.SkipWithError("no font");
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed((int64_t)state.iterations() * 40);
}
BENCHMARK(BM_GlyphLine);

}  // namespace
