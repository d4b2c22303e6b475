#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/settings.h"
#include "platform/sjis.h"

namespace {

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = (char)(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = (char)(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool Exists(const std::string& host) {
  struct stat st;
  return ::stat(host.c_str(), &st) == 0;
}

// Splits a Shift-JIS path at '\' and '/', skipping trail bytes.
std::vector<std::string> SplitSjis(const char* p, bool& absolute) {
  std::vector<std::string> parts;
  std::string cur;
  absolute = (*p == '/' || *p == '\\');
  while (*p) {
    unsigned char c = (unsigned char)*p;
    if (SjisIsLeadByte(c) && p[1]) {
      cur.push_back(p[0]);
      cur.push_back(p[1]);
      p += 2;
      continue;
    }
    if (c == '\\' || c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur.push_back((char)c);
    }
    ++p;
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

}  // namespace

namespace {

std::string JoinHost(const std::string& out, const std::string& name) {
  if (out.empty()) return name;
  return out == "/" ? out + name : out + "/" + name;
}

// The other spellings of `name` in folder `out`, those that differ only in case, in sorted order.
std::vector<std::string> OtherSpellings(const std::string& out, const std::string& name) {
  std::vector<std::string> others;
  if (DIR* d = ::opendir(out.empty() ? "." : out.c_str())) {
    while (dirent* e = ::readdir(d))
      if (e->d_name != name && EqualNoCase(e->d_name, name)) others.push_back(e->d_name);
    ::closedir(d);
  }
  std::sort(others.begin(), others.end());
  return others;
}

// Resolves parts[i..] below `out` into *host and gives how many of them exist. Where a folder has
// several spellings (a copied installation can hold both "Data" and "DATA"), the one under which
// most of the path exists wins, the first on a tie; what cannot be found is kept as written (a
// file about to be made).
size_t ResolveParts(const std::string& out, const std::vector<std::string>& parts, size_t i, std::string* host) {
  // The path as written, when it exists whole, is what the walk below would choose (it tries the
  // written spelling first at every level): one stat instead of one a component.
  if (i == 0 && !parts.empty()) {
    std::string written = out;
    for (const std::string& part : parts) written = JoinHost(written, SjisToUtf8(part));
    if (Exists(written)) {
      *host = written;
      return parts.size();
    }
  }
  if (i == parts.size()) {
    *host = out;
    return 0;
  }
  const std::string name = SjisToUtf8(parts[i]);
  if (name == "." || name == "..") return 1 + ResolveParts(JoinHost(out, name), parts, i + 1, host);
  size_t best = 0;
  bool found = false;
  auto consider = [&](const std::string& spelling) {
    std::string candidate;
    const size_t depth = 1 + ResolveParts(JoinHost(out, spelling), parts, i + 1, &candidate);
    if (!found || depth > best) {
      best = depth;
      *host = candidate;
      found = true;
    }
    return i + best == parts.size();  // the whole path exists
  };
  // The name as written first: the folder is listed only when that does not hold the whole path.
  if (Exists(JoinHost(out, name)) && consider(name)) return best;
  for (const std::string& spelling : OtherSpellings(out, name))
    if (consider(spelling)) return best;
  if (found) return best;
  std::string rest = JoinHost(out, name);
  for (size_t j = i + 1; j < parts.size(); ++j) rest = JoinHost(rest, SjisToUtf8(parts[j]));
  *host = rest;
  return 0;
}

}  // namespace

namespace {

// The host folders the system gave (HostToGamePath): the game path the game holds each in, and the
// host path it stands for. A game path that begins with one is taken as that host folder up to
// there; only what lies below it is matched without regard to case, so a missing file never has
// the folder's ancestors listed in search of other spellings.
struct HostRoot {
  std::string game;
  std::string host;
};
std::mutex gHostRootsLock;
std::vector<HostRoot> gHostRoots;

// The longest remembered folder that the game path begins with, or null.
const HostRoot* HostRootOf(const char* sjisPath) {
  const HostRoot* best = nullptr;
  for (const HostRoot& root : gHostRoots) {
    if (std::strncmp(sjisPath, root.game.c_str(), root.game.size()) != 0) continue;
    const char next = sjisPath[root.game.size()];
    if ((next == 0 || next == '\\' || next == '/') && (!best || root.game.size() > best->game.size())) best = &root;
  }
  return best;
}

}  // namespace

std::string HostPath(const char* sjisPath) {
  if (!sjisPath || !*sjisPath) return "";
  {
    std::lock_guard<std::mutex> guard(gHostRootsLock);
    if (const HostRoot* root = HostRootOf(sjisPath)) {
      bool absolute = false;
      std::vector<std::string> parts = SplitSjis(sjisPath + root->game.size(), absolute);
      std::string out;
      ResolveParts(root->host, parts, 0, &out);
      return out;
    }
  }
  // A drive letter ("A:") has no meaning on this system.
  if (((sjisPath[0] | 0x20) >= 'a' && (sjisPath[0] | 0x20) <= 'z') && sjisPath[1] == ':') return "";
  bool absolute = false;
  std::vector<std::string> parts = SplitSjis(sjisPath, absolute);
  std::string out;
  ResolveParts(absolute ? "/" : "", parts, 0, &out);
  return out.empty() ? "." : out;
}

FILE* OpenGameFile(const char* sjisPath, const char* mode) {
  std::string host = HostPath(sjisPath);
  if (host.empty()) return nullptr;
  return std::fopen(host.c_str(), mode);
}

FILE* OpenGameFileToRead(const char* sjisPath, int64_t* size) {
  std::string host = HostPath(sjisPath);
  if (host.empty()) return nullptr;
  FILE* f = std::fopen(host.c_str(), "rb");
  struct stat st;
  if (f && (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode))) {
    std::fclose(f);
    return nullptr;
  }
  if (f && size) *size = (int64_t)st.st_size;
  return f;
}

bool PathExists(const char* sjisPath) {
  std::string host = HostPath(sjisPath);
  return !host.empty() && Exists(host);
}

bool PathIsDirectory(const char* sjisPath) {
  std::string host = HostPath(sjisPath);
  struct stat st;
  return !host.empty() && ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathIsFile(const char* sjisPath) {
  std::string host = HostPath(sjisPath);
  struct stat st;
  return !host.empty() && ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t PathFileSize(const char* sjisPath) {
  std::string host = HostPath(sjisPath);
  struct stat st;
  if (host.empty() || ::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return (int64_t)st.st_size;
}

bool MakeDirectories(const char* sjisPath) {
  std::string host = HostPath(sjisPath);
  if (host.empty()) return false;
  for (size_t i = 1; i <= host.size(); ++i) {
    if (i == host.size() || host[i] == '/') {
      std::string part = host.substr(0, i);
      if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string HostToGamePath(const std::string& hostPath) {
  std::string sjis;
  const bool convertible = Utf8ToSjis(hostPath, sjis) && SjisToUtf8(sjis) == hostPath;
  const std::string game = convertible ? sjis : hostPath;
  // A folder the game could spell itself is remembered only as it stands on disk: one given in
  // another case is still found by the case-blind walk.
  if (convertible && !Exists(hostPath)) return game;
  std::lock_guard<std::mutex> guard(gHostRootsLock);
  const bool known = std::any_of(gHostRoots.begin(), gHostRoots.end(),
                                 [&](const HostRoot& r) { return r.game == game && r.host == hostPath; });
  if (!known) gHostRoots.push_back({game, hostPath});
  return game;
}

std::string SettingsGamePath(const char* sjisSection, const char* sjisName) {
  std::string text;
  if (!SettingsQueryText(sjisSection, sjisName, text)) return "";
  // A trailing backslash is part of a folder's name here; only slashes are separators.
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return HostToGamePath(text);
}

std::string ProgramFolder() {
  std::string configured = SettingsGamePath("QK", "GameDir");
  if (!configured.empty()) return configured;
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  buf[n] = 0;
  std::string exe(buf);
  size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return "";
  return HostToGamePath(slash == 0 ? "/" : exe.substr(0, slash));
}
