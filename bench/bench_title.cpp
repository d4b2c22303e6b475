// What the real program's still title costs the machine: the game started as a player starts it,
// on an X server of its own (Xvfb) with sound through SDL's disk driver, and once the title has
// settled its process CPU seconds are read over ten seconds of wall time. The counter "core" is
// that share of one core ("main" the main thread's part of it); compare it with BM_RawTexUpload
// (bench_d3d.cpp), the bare upload and draw of one screen, which a pass no longer does while
// nothing on the screen changes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_device.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Passes after which the logo and the title's fades are long over (the menu answers from 212).
constexpr size_t kSettledPass = 400;
constexpr int kMeasureSeconds = 10;

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& log) {
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// <chrono> does not build with the program's Shift-JIS execution character set.
double WallSeconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

size_t LineCount(const std::string& path) {
  std::ifstream in(path);
  size_t lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

// utime + stime in clock ticks of a /proc stat file (the fields after the command's parenthesis).
double CpuSeconds(const std::string& statPath) {
  std::ifstream in(statPath);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  unsigned long long utime = 0, stime = 0;
  if (std::sscanf(text.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
    return -1;
  return (double)(utime + stime) / (double)sysconf(_SC_CLK_TCK);
}

void BM_StillTitleCore(benchmark::State& state) {
  const fs::path work = fs::temp_directory_path() / ("qk-bench-title-" + std::to_string(getpid()));
  std::error_code error;
  fs::remove_all(work, error);
  fs::create_directories(work / "config" / "qk");
  fs::create_directories(work / "run");
  fs::permissions(work / "run", fs::perms::owner_all);
  fs::copy(BenchGameDir(), work / "game", fs::copy_options::recursive, error);
  if (error) {
    state.SkipWithError("the game folder could not be copied");
    return;
  }
  std::ofstream(work / "config" / "qk" / "settings.ini") << "[QK]\nGameDir=" << (work / "game").string() << "\n";
  const std::string display = ":" + std::to_string(200 + getpid() % 700);
  const pid_t server = Spawn({"Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {},
                             (work / "xvfb.log").string());
  sleep(1);
  const std::string frames = (work / "frames").string();
  std::vector<std::string> env = {"DISPLAY=" + display,
                                  "SDL_VIDEODRIVER=x11",
                                  "QK_HEADLESS=0",
                                  "SDL_AUDIODRIVER=disk",
                                  "SDL_DISKAUDIOFILE=" + (work / "sound.raw").string(),
                                  "XDG_CONFIG_HOME=" + (work / "config").string(),
                                  "XDG_RUNTIME_DIR=" + (work / "run").string(),
                                  "QK_TEST_FRAMES_FILE=" + frames};
  const size_t own = env.size();
  for (char** e = environ; *e; ++e) {  // the rest of this program's environment (LP_NUM_THREADS ...)
    const std::string var = *e;
    bool set = false;
    for (size_t i = 0; i < own; ++i) set |= var.compare(0, env[i].find('=') + 1, env[i], 0, env[i].find('=') + 1) == 0;
    if (!set) env.push_back(var);
  }
  const pid_t game = Spawn({(work / "game" / "QK").string()}, env, (work / "qk.log").string());
  while (game > 0 && LineCount(frames) < kSettledPass && waitpid(game, nullptr, WNOHANG) == 0)
    usleep(200000);
  if (game <= 0 || LineCount(frames) < kSettledPass) {
    state.SkipWithError("the game did not reach its title");
  } else {
    const std::string stat = "/proc/" + std::to_string(game) + "/stat";
    const std::string mainStat = "/proc/" + std::to_string(game) + "/task/" + std::to_string(game) + "/stat";
    double core = 0, main = 0;
    for (auto _ : state) {
      const double before = CpuSeconds(stat), mainBefore = CpuSeconds(mainStat);
      const double start = WallSeconds();
      sleep(kMeasureSeconds);
      const double wall = WallSeconds() - start;
      core = (CpuSeconds(stat) - before) / wall;
      main = (CpuSeconds(mainStat) - mainBefore) / wall;
    }
    state.counters["core"] = core;
    state.counters["main"] = main;
  }
  Stop(game);
  Stop(server);
  fs::remove_all(work, error);
}
BENCHMARK(BM_StillTitleCore)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
