#include "support/test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/settings.h"

namespace qktest {

TempDir::TempDir() {
  std::string base = std::filesystem::temp_directory_path().string() + "/qk-test-XXXXXX";
  std::string buf = base;
  char* made = ::mkdtemp(buf.data());
  path_ = made ? std::string(made) : base;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

bool WriteHostFile(const std::string& path, const std::string& bytes) {
  std::error_code ec;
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

bool WaitForHostFile(const std::string& path, int timeoutMs) {
  for (int waited = 0;; waited += 10) {
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) > 0 && !ec) return true;
    if (waited >= timeoutMs) return false;
    ::usleep(10000);
  }
}

SettingsSandbox::SettingsSandbox(const std::string& iniText) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  if (old) {
    hadOld_ = true;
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
