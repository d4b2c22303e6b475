// The screen texture's frame (upload of the work screen, one quad, present into the offscreen
// frame buffer) beside the bare GL upload of the same bytes and one quad that bounds it.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_device.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/d3d/screen_texture.h"
#include "graphics/gdi/dib_surface.h"

namespace {

void FillPattern(uint8_t* bits, size_t bytes, uint32_t seed) {
  for (size_t i = 0; i < bytes; i++) bits[i] = static_cast<uint8_t>(i * 31 + seed);
}

// An 800x600 work screen of the pattern, bound to its screen texture.
int BenchScreen(DibSurface* work, ScreenTexture* screen) {
  if (!work->CreateDibSurface(800, 600, 32)) return 0;
  FillPattern(work->bits, static_cast<size_t>(work->stride) * work->height, 1);
  work->MarkDibWritten();
  return ScreenTextureCreate(screen, work);
}

void BM_ScreenFrame(benchmark::State& state) {
  if (!BenchDevice()) {
    state.SkipWithError("no 3D device");
    return;
  }
  {
    DibSurface work;
    ScreenTexture screen;
    BenchScreen(&work, &screen);
    uint32_t frame = 0;
    for (auto _ : state) {
      // A changed screen every frame: its top and bottom rows, so that the whole screen goes up.
      const size_t column = frame++ % work.stride, last = static_cast<size_t>(work.height - 1) * work.stride;
      work.bits[column] ^= 0xFF;
      work.bits[last + column] ^= 0xFF;
      work.MarkDibWritten();
      if (!ScreenTextureUpload(&screen) || !Device3DBeginScene(gD3DDevice) || !ScreenTextureDraw(&screen) ||
          !Device3DEndScene(gD3DDevice) || !Device3DPresent(gD3DDevice)) {
        state.SkipWithError("frame failed");
        break;
      }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 800 * 600 * 4);
  }
}
BENCHMARK(BM_ScreenFrame)->Unit(benchmark::kMillisecond);

// A pass over a still screen: the upload of a work screen unchanged since the last one, which
// sends nothing (compare BM_ScreenCopy800x600, one plain copy of the same bytes).
void BM_StillScreenUpload(benchmark::State& state) {
  if (!BenchDevice()) {
    state.SkipWithError("no 3D device");
    return;
  }
  DibSurface work;
  ScreenTexture screen;
  if (!BenchScreen(&work, &screen) || !ScreenTextureUpload(&screen)) {
    state.SkipWithError("no screen texture");
    return;
  }
  for (auto _ : state)
    if (!ScreenTextureUpload(&screen)) {
      state.SkipWithError("upload failed");
      break;
    }
}
BENCHMARK(BM_StillScreenUpload)->Unit(benchmark::kMicrosecond);

void BM_RawTexUpload(benchmark::State& state) {
  if (!BenchDevice()) {  // for the context and its offscreen frame buffer
    state.SkipWithError("no 3D device");
    return;
  }
  std::vector<uint8_t> pixels(800 * 600 * 4);
  FillPattern(pixels.data(), pixels.size(), 1);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 800, 600, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glViewport(0, 0, 800, 600);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  uint32_t frame = 0;
  for (auto _ : state) {
    pixels[frame++ % 4096] ^= 0xFF;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 800, 600, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0, 0), glVertex2f(-1, -1);
    glTexCoord2f(1, 0), glVertex2f(1, -1);
    glTexCoord2f(0, 1), glVertex2f(-1, 1);
    glTexCoord2f(1, 1), glVertex2f(1, 1);
    glEnd();
    glFinish();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 800 * 600 * 4);
  glDeleteTextures(1, &texture);
}
BENCHMARK(BM_RawTexUpload)->Unit(benchmark::kMillisecond);

}  // namespace
