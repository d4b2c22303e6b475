/*
 * Gives tests temporary folders, whole-file reads and writes, a wait for a file that another
 * process makes, and settings of their own. SettingsSandbox builds on the others: it owns a
 * TempDir, points XDG_CONFIG_HOME at it, writes the file and reloads the settings. That variable
 * belongs to the whole process, so sandboxes that overlap must end in reverse order.
 */
#include "support/test_support.h"

#include <poll.h>
#include <sys/inotify.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/settings.h"

namespace qktest {

TempDir::TempDir() {
  std::string base = std::filesystem::temp_directory_path().string() + "/qk-test-XXXXXX";
  // mkdtemp fills in the X's in place, so it works on a copy.
  std::string buf = base;
  char* made = ::mkdtemp(buf.data());
  path_ = made ? std::string(made) : base;
}

TempDir::~TempDir() {
  // With an error code the removal reports failure instead of throwing out of a destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

bool WriteHostFile(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  // A failure here needs no test of its own: the open below then fails and the result is false.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), (std::streamsize)bytes.size());
  return (bool)out;
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {
long long MonotonicMs() {
  timespec t;
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}
}  // namespace

// Woken by the folder's changes rather than by polling; the time limit only guards against a hang.
bool WaitForHostFile(const std::string& path, int timeoutMs) {
  // Non-blocking, because the read loop below runs until the queue is empty. The watch is on the
  // folder, as the file may not exist yet, and starts before the first size test so that no change
  // slips in between.
  int fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (fd < 0) return false;
  std::string dir = std::filesystem::path(path).parent_path().string();
  ::inotify_add_watch(fd, dir.empty() ? "." : dir.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
  long long deadline = MonotonicMs() + timeoutMs;
  bool found = false;
  for (;;) {
    std::error_code ec;
    // On failure file_size gives the largest unsigned value, which is above 0, so ec must be
    // tested as well.
    if (std::filesystem::file_size(path, ec) > 0 && !ec) {
      found = true;
      break;
    }
    long long left = deadline - MonotonicMs();
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, (int)left) > 0) {
      // The events' content is ignored, but they must be drained or the next poll would return at
      // once.
      char events[4096];
      while (::read(fd, events, sizeof events) > 0) {
      }
    }
  }
  ::close(fd);
  return found;
}

SettingsSandbox::SettingsSandbox(const std::string& iniText) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  if (old) {
    hadOld_ = true;
    // Copied, because setenv may invalidate the pointer from getenv.
    oldValue_ = old;
  }
  ::setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
  Rewrite(iniText);
}

SettingsSandbox::~SettingsSandbox() {
  if (hadOld_)
    ::setenv("XDG_CONFIG_HOME", oldValue_.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
  // Reloaded only after the variable is back; dir_ is removed after this body ends.
  SettingsReload();
}

void SettingsSandbox::Rewrite(const std::string& iniText) {
  WriteHostFile(dir_.path() + "/qk/settings.ini", iniText);
  SettingsReload();
}

std::string TestDataDir() {
  const char* d = std::getenv("QK_TEST_DATA");
  return d ? d : "tests/data";
}

}  // namespace qktest
