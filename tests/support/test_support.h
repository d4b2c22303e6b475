// Small helpers shared by the test programs.
#pragma once
#include <string>

namespace qktest {

// A UTF-8 literal as the bytes of a std::string (plain literals are compiled to Shift-JIS).
inline std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// A fresh folder under the build's temporary area, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }  // UTF-8 host path
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Writes bytes to a host path, creating parent folders.
bool WriteHostFile(const std::string& path, const std::string& bytes);
// Reads a whole host file; empty when missing.
std::string ReadHostFile(const std::string& path);
// Waits until the host file exists and is not empty (another process writing it); false after
// timeoutMs. It returns at the first byte written, so a writer of several pieces should lay the
// file down whole (written aside, then renamed).
bool WaitForHostFile(const std::string& path, int timeoutMs);

// Points XDG_CONFIG_HOME at a temporary folder holding settings.ini with the given UTF-8 text,
// and reloads the settings. Restores the previous value when destroyed.
class SettingsSandbox {
 public:
  explicit SettingsSandbox(const std::string& iniText = "");
  ~SettingsSandbox();
  void Rewrite(const std::string& iniText);
  const std::string& folder() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::string oldValue_;
  bool hadOld_ = false;
};

// The folder of small fixture files (tests/data).
std::string TestDataDir();

}  // namespace qktest
