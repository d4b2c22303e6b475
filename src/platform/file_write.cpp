// Folder creation and whole-file replacement through a temporary file and a rename.
#include "platform/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/paths.h"

// Turns each program path into a host path, treats an empty result as failure, and makes a folder,
// replaces a file or removes one with POSIX calls. Replacement fills a temporary file and renames
// it as the last step, so the target's name never leads to half-written data. The functions share
// no state and report only 1 or 0.
int MakeDirectory(const char* sjisPath) {
  std::string host = HostPath(sjisPath);
  if (host.empty()) return 0;
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  if (::mkdir(host.c_str(), 0777) == 0) return 1;
  struct stat st;
  return errno == EEXIST && ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

namespace {

// A write may take only part of the data, so pointer and size move on by what was taken; an
// interrupted call is repeated. Size 0 succeeds without a write.
bool WriteAll(int fd, const uint8_t* p, uint32_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= (uint32_t)n;
  }
  return true;
}

}  // namespace

int WriteFileReplacing(const char* sjisPath, const void* data, uint32_t size) {
  std::string target = HostPath(sjisPath);
  if (target.empty() || (size > 0 && !data)) return 0;
  struct stat st;
  bool existed = ::stat(target.c_str(), &st) == 0;
  // A folder or device of that name is not ours to replace.
  if (existed && !S_ISREG(st.st_mode)) return 0;

  // Placed beside the target because a rename cannot cross file systems.
  std::string temp = target + "." + std::to_string((long)::getpid()) + ".tmp";
  // O_EXCL fails if the name is taken, and the early return then leaves that file alone.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return 0;
  bool ok = true;
  if (existed) ok = ::fchmod(fd, st.st_mode & 07777) == 0;
  ok = ok && WriteAll(fd, static_cast<const uint8_t*>(data), size);
  ok = ok && ::fsync(fd) == 0;
  // The close runs even after a failure, to free the descriptor, and can itself report a late
  // write error, so it comes before the rename.
  if (::close(fd) != 0) ok = false;
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok ? 1 : 0;
}

int DeleteFileAt(const char* sjisPath) {
  std::string target = HostPath(sjisPath);
  return !target.empty() && ::unlink(target.c_str()) == 0 ? 1 : 0;
}
