// Starting another program from a Windows-style command line, without a shell.
#include "platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
#define QK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QK_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef QK_ADDRESS_SANITIZER
// The sanitizer runtime's own count (its header is not shipped with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/paths.h"
#include "platform/sjis.h"

extern char** environ;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The file a program name stands for: a game path when it has a separator, else the first match in PATH.
std::string ResolveProgram(const std::string& utf8Program) {
  if (utf8Program.find_first_of("/\\") != std::string::npos) {
    std::string host = HostPath(Utf8ToSjis(utf8Program).c_str());
    return IsExecutableFile(host) ? host : std::string();
  }
  const char* env = std::getenv("PATH");
  std::string path = env && *env ? env : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    // An empty entry means the current folder.
    std::string candidate = end > start ? path.substr(start, end - start) : std::string(1, '.');
    candidate += "/" + utf8Program;
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return std::string();
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> args;
  size_t i = 0, n = line.size();
  while (i < n && IsBlank(line[i])) ++i;
  if (i >= n) return args;

  // The program: quoted up to the next quote, or up to the first blank; no escapes.
  std::string program;
  if (line[i] == '"') {
    size_t close = line.find('"', i + 1);
    if (close == std::string::npos) close = n;
    program = line.substr(i + 1, close - i - 1);
    i = close < n ? close + 1 : n;
  } else {
    while (i < n && !IsBlank(line[i])) program.push_back(line[i++]);
  }
  args.push_back(program);

  for (;;) {
    while (i < n && IsBlank(line[i])) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n && (quoted || !IsBlank(line[i]))) {
      if (line[i] == '\\') {
        size_t slashes = 0;
        while (i < n && line[i] == '\\') ++slashes, ++i;
        if (i < n && line[i] == '"') {
          arg.append(slashes / 2, '\\');
          if (slashes % 2) {
            arg.push_back('"');
            ++i;
          }
        } else {
          arg.append(slashes, '\\');
        }
      } else if (line[i] == '"') {
        if (quoted && i + 1 < n && line[i + 1] == '"') {
          arg.push_back('"');
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        arg.push_back(line[i++]);
      }
    }
    args.push_back(arg);
  }
  return args;
}

int StartProcess(const char* sjisCommandLine) {
  std::vector<std::string> args = SplitCommandLine(SjisToUtf8(sjisCommandLine ? sjisCommandLine : ""));
  if (args.empty() || args[0].empty()) return 0;
  std::string file = ResolveProgram(args[0]);
  if (file.empty()) return 0;

  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The child starts with default signal handling and nothing blocked, whatever this program set.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGCHLD, SIGHUP}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, file.c_str(), nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return 0;

  // Nobody waits for the program; this keeps it from lingering as a zombie once it ends.
  std::thread([pid] {
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return 1;
}

ProcessMemory ProcessMemoryKb() {
  ProcessMemory m = {0, 0, 0};
  if (FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    unsigned long long kb = 0;
    while (std::fgets(line, sizeof line, status)) {
      if (std::sscanf(line, "VmRSS: %llu", &kb) == 1) m.residentKb = kb;
      if (std::sscanf(line, "RssAnon: %llu", &kb) == 1) m.anonKb = kb;
    }
    std::fclose(status);
  }
#ifdef QK_ADDRESS_SANITIZER
  // The sanitizer's allocator stands in for the C library's, whose heaps then hold nothing.
  m.inUseKb = __sanitizer_get_current_allocated_bytes() / 1024;
#else
  // Small blocks in the heaps' chunks, large ones in their own mappings.
  const struct mallinfo2 heap = mallinfo2();
  m.inUseKb = (heap.uordblks + heap.hblkhd) / 1024;
#endif
  return m;
}

int ProcessLimitHeaps(int heaps) { return mallopt(M_ARENA_MAX, heaps) == 1; }

void ProcessReturnFreedMemory() { malloc_trim(0); }
