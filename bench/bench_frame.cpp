// The frame's pace on the real clock: the game's window, pumped by the main step, which sleeps out
// the rest of each 33 ms pass. The counter "passes/s" should read about 30 (the tests check the
// pacing on the hand-driven clock; only this measures it on the machine).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/frame_step.h"
#include "app/window_proc.h"
#include "base/main_window.h"

namespace {

void BM_MainStepPassesPerSecond(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  RegisterAppFrameEntries();
  if (!WindowInitial(kGameClassName, kGameWindowTitle, 800, 600, MainWindowProc, 0)) {
    state.SkipWithError("no window");
    return;
  }
  MainFrameStep();  // the first pass starts the timer's frame
  for (auto _ : state) MainFrameStep();
  state.counters["passes/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
  WindowClose();
  PumpMessages();  // takes the quit the shut-down posted, so the next repetition's window starts clean
}
BENCHMARK(BM_MainStepPassesPerSecond)->Iterations(90)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
