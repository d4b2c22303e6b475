// The named single-instance lock (flock on a file) and its raise requests (a Unix socket beside it).
#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/single_instance_internal.h"

namespace {

struct HeldLock {
  std::string name;
  pid_t owner;   // a forked child shares the descriptor but is not the holder
  int lockFd;    // kept open, and so locked, until released
  int listenFd;  // -1 when raise requests cannot be taken
  std::string lockPath;
};
std::vector<HeldLock> gHeld;

std::string SafeName(const char* name) {
  std::string s;
  for (const char* p = name ? name : ""; *p; ++p) {
    char c = *p;
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    s.push_back(ok ? c : '_');
  }
  if (s.empty() || s[0] == '.') s.insert(s.begin(), '_');
  return s;
}

std::string LockFolder() {
  // A runtime folder that is named but missing (a session without one) would leave every copy
  // unable to lock, and so each believing it is alone: fall back to the settings folder then.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st;
  if (runtime && *runtime && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) return runtime;
  std::string folder = SettingsFolder();
  MakeDirectories(HostToGamePath(folder).c_str());
  return folder;
}

std::string LockPath(const std::string& name) { return LockFolder() + "/" + name + ".lock"; }

bool SocketAddress(const std::string& name, sockaddr_un* addr) {
  std::string path = LockFolder() + "/" + name + ".sock";
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  if (path.size() >= sizeof addr->sun_path) return false;
  std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
  return true;
}

int Listen(const std::string& name) {
  sockaddr_un addr;
  if (!SocketAddress(name, &addr)) return -1;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // We hold the lock, so a socket file left there belongs to a copy that has gone.
  ::unlink(addr.sun_path);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

int SingleInstanceAcquire(const char* rawName) {
  std::string name = SafeName(rawName);
  for (const HeldLock& h : gHeld)
    if (h.name == name && h.owner == ::getpid()) return 1;
  int fd = ::open(LockPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // Without a lock file the program cannot tell whether another copy runs; it runs.
  if (fd < 0) return 1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    ::close(fd);
    return err == EWOULDBLOCK ? 0 : 1;
  }
  gHeld.push_back({name, ::getpid(), fd, Listen(name), LockPath(name)});
  return 1;
}

void SingleInstanceRelease(const char* rawName) {
  const std::string name = SafeName(rawName);
  for (auto h = gHeld.begin(); h != gHeld.end(); ++h) {
    if (h->name != name || h->owner != ::getpid()) continue;
    if (h->listenFd >= 0) {
      // The socket lies beside the lock file: "<name>.sock" for "<name>.lock".
      ::unlink((h->lockPath.substr(0, h->lockPath.size() - 5) + ".sock").c_str());
      ::close(h->listenFd);
    }
    ::unlink(h->lockPath.c_str());
    ::close(h->lockFd);
    gHeld.erase(h);
    return;
  }
}

int SingleInstanceProbe(const char* rawName) {
  int fd = ::open(LockPath(SafeName(rawName)).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  // A shared lock is refused only while a holder has its exclusive one, and two probes do not
  // disturb each other.
  int held = 0;
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
    held = errno == EWOULDBLOCK ? 1 : 0;
  ::close(fd);
  return held;
}

int SingleInstanceRequestRaise(const char* rawName) {
  sockaddr_un addr;
  if (!SocketAddress(SafeName(rawName), &addr)) return 0;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  int ok = 0;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    const char request = 'R';
    ok = ::send(fd, &request, 1, MSG_NOSIGNAL) == 1 ? 1 : 0;
  }
  ::close(fd);
  return ok;
}

int SingleInstanceTakeRaiseRequests() {
  int any = 0;
  for (const HeldLock& h : gHeld) {
    if (h.listenFd < 0 || h.owner != ::getpid()) continue;
    // Every connection is a request; what it carries does not matter.
    for (;;) {
      int c = ::accept4(h.listenFd, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) break;
      any = 1;
      ::close(c);
    }
  }
  return any;
}
