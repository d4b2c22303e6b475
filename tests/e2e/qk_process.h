// Runs the real QK program on a game folder of its own: private settings, lock and runtime folders,
// the offscreen video driver and a dummy sound driver.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "graphics/gdi/dib_surface.h"
#include "support/test_support.h"

namespace e2e {

// A game folder with the demo game's nine archives and loose folders (where the demo is not built,
// stand-in archives of one small entry each; SYSTEM also the message window's image that start-up
// needs) and a settings file naming it.
class GameInstall {
 public:
  GameInstall();
  // Puts Pack/<name>.pak under root (the game folder when empty): the demo's, else a stand-in.
  void AddArchive(const std::string& name, const std::string& root = "");
  void RemoveArchive(const std::string& name);
  // Extra settings lines (UTF-8) after the [QK] section's GameDir line.
  void SetSettings(const std::string& extra);

  std::string gameDir() const { return game_.path(); }
  std::string altDir() const { return alt_.path(); }
  std::string file(const std::string& name) const { return scratch_.file(name); }
  std::string configDir() const { return config_.path(); }
  std::string runtimeDir() const { return runtime_.path(); }

 private:
  qktest::TempDir game_, alt_, config_, runtime_, scratch_;
};

struct QkRun {
  int pid = -1;
  int stderrFd = -1;
  std::string stderrText;
  int exitCode = -1000;  // the exit status, or -1000 when it had to be killed
};

// Starts QK with the arguments and extra environment variables.
QkRun StartQk(const GameInstall& install, const std::vector<std::string>& args,
              const std::map<std::string, std::string>& env = {});
// Waits up to timeoutMs for it to end (then kills it), collecting stderr. Returns the exit code.
int WaitQk(QkRun& run, int timeoutMs);
// Sends a signal.
void SignalQk(const QkRun& run, int signal);
// Waits until the file has at least `lines` lines; false after timeoutMs.
bool WaitForLines(const std::string& path, size_t lines, int timeoutMs);

// One line of QK_TEST_FRAMES_FILE.
struct FrameLine {
  uint32_t ms;
  int active, mode, fullScreen;
};
std::vector<FrameLine> ReadFrames(const std::string& path);

// A BMP the game wrote (a capture), and the 0xRRGGBB of one of its screen pixels.
bool LoadBmp(const std::string& path, DibSurface& image);
uint32_t Rgb(const DibSurface& image, int32_t x, int32_t y);

// Occurrences of piece in text.
size_t CountOf(const std::string& text, const std::string& piece);

}  // namespace e2e
