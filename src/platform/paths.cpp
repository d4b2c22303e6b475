#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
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

std::string HostPath(const char* sjisPath) {
  if (!sjisPath || !*sjisPath) return "";
  // A drive letter ("A:") has no meaning on this system.
  if (((sjisPath[0] | 0x20) >= 'a' && (sjisPath[0] | 0x20) <= 'z') && sjisPath[1] == ':') return "";
  bool absolute = false;
  std::vector<std::string> parts = SplitSjis(sjisPath, absolute);
  std::string out = absolute ? "/" : "";
  bool resolving = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string name = SjisToUtf8(parts[i]);
    std::string dir = out.empty() ? "." : out;
    std::string chosen = name;
    if (resolving && name != "." && name != "..") {
      std::string candidate = (out.empty() || out == "/") ? out + name : out + "/" + name;
      if (!Exists(candidate)) {
        chosen.clear();
        if (DIR* d = ::opendir(dir.c_str())) {
          std::vector<std::string> matches;
          while (dirent* e = ::readdir(d))
            if (EqualNoCase(e->d_name, name)) matches.push_back(e->d_name);
          ::closedir(d);
          if (!matches.empty()) {
            std::sort(matches.begin(), matches.end());
            chosen = matches.front();
          }
        }
        if (chosen.empty()) {
          chosen = name;
          resolving = false;
        }
      }
    }
    if (!out.empty() && out != "/") out += "/";
    out += chosen;
  }
  if (out.empty()) out = ".";
  return out;
}

FILE* OpenGameFile(const char* sjisPath, const char* mode) {
  std::string host = HostPath(sjisPath);
  if (host.empty()) return nullptr;
  return std::fopen(host.c_str(), mode);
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

std::string HostToGamePath(const std::string& hostPath) { return Utf8ToSjis(hostPath); }

std::string ProgramFolder() {
  std::string configured = SettingsGetString("QK", "GameDir", "");
  if (!configured.empty()) {
    while (configured.size() > 1 && (configured.back() == '/' || configured.back() == '\\')) configured.pop_back();
    return configured;
  }
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  buf[n] = 0;
  std::string exe(buf);
  size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return "";
  return HostToGamePath(slash == 0 ? "/" : exe.substr(0, slash));
}
