// What the benchmarks share: the one 3D device and the demo game's folder.
#pragma once

// The device every benchmark draws on (gD3DDevice), made when there is none and otherwise kept:
// the device is one at a time, and the battle keeps its textures and buffers on it (closing the
// game's window, as the main-step benchmark does, releases it). Each call resets it, so a benchmark
// starts from the device's defaults whatever ran before. 0 when there is no device.
int BenchDevice();

// The demo game's folder: QK_GAME_DIR when set, else the game folder of the build this program
// belongs to, wherever it is started from.
const char* BenchGameDir();
