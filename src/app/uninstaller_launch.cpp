/*
 * Looks up the registered uninstall command and starts it, unless a running game is found first.
 * The command travels in one fixed-size buffer, where an empty string means nothing usable is
 * registered, so missing and rejected values end alike.
 */
#include "app/uninstaller_launch.h"

#include <cstring>
#include <string>

#include "base/main_window.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "platform/single_instance.h"

namespace {
const char kUninstallKey[] =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\クォルテラアークノクターン";
}  // namespace

void UninstallerLaunch() {
  if (SingleInstanceProbe(kGameClassName)) {
    ShowMessageBox("ゲームが起動しています。\nゲームを終了してからアンイントールを実行してください。",
                   "アンインストールエラー", kMbOk);
    return;
  }
  if (RunUninstaller() == -1)
    ShowMessageBox("アンインストール情報が見つかりません", "『クォルテラアークノクターン』", kMbOk);
}

void ReadUninstallString(char* buffer) {
  // Set first, so that each early return leaves the empty string RunUninstaller tests for.
  buffer[0] = 0;
  std::string data;
  int type = kRegNone;
  if (!SettingsQueryValue(kUninstallKey, "UninstallString", data, type)) return;
  // A command cut short by the buffer, or one without its terminator, would start something else
  // than what was registered: such a value counts as missing.
  std::string text;
  if (type == kRegSz) {
    if (data.find('\0') != std::string::npos) return;
    text = data;
  } else if (type == kRegBinary) {
    size_t end = data.find('\0');
    // The whole stored size counts, bytes behind the terminator included: 260 bytes are refused
    // even when the text before the NUL is short.
    if (end == std::string::npos || data.size() >= (size_t)kUninstallStringSize) return;
    text = data.substr(0, end);
  } else {
    return;
  }
  if (text.size() >= (size_t)kUninstallStringSize) return;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
}

int RunUninstaller() {
  char command[kUninstallStringSize];
  ReadUninstallString(command);
  if (!command[0]) return -1;
  LaunchProgram("アンインストール", command);
  // LaunchProgram has already reported a failed start; returning -1 for it would make
  // UninstallerLaunch add the not-found box.
  return 0;
}

int LaunchProgram(const char* displayName, const char* commandLine) {
  if (StartProcess(commandLine)) return 1;
  std::string text = std::string("「") + displayName + "」を実行できません！";
  ShowMessageBox(text.c_str(), "実行エラー", kMbIconHand);
  return 0;
}
