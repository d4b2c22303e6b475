/*
 * Creates the shared 3D device on first need, resets it on every call, and picks the game folder
 * from the environment or the build.
 */
#include "bench_device.h"

#include <cstdlib>

#include "graphics/d3d/dx_device.h"

int BenchDevice() {
  if (!gD3DDevice && !DxCreate(0)) return 0;
  return DxReset(0);
}

const char* BenchGameDir() {
  const char* dir = std::getenv("QK_GAME_DIR");
  return dir ? dir : QK_BENCH_GAME_DIR;
}
