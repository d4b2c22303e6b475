// The game folder, as the installation recorded it in the settings.
#include <cstring>
#include <string>

#include "patcher/patcher.h"
#include "patcher/patcher_texts.h"
#include "platform/message_box.h"
#include "platform/paths.h"

char gInstallPath[kInstallPathSize];

int InstallPathGet() {
  gInstallPath[0] = 0;
  // The folder as the system spells it, even where Shift-JIS lacks a character of its name. The
  // value must be a text that leaves room for the backslash; an empty one names no folder.
  const std::string value = SettingsGamePath(kGameSettingsKey, kGameDataDirValue);
  if (value.empty() || value.size() + 2 > kInstallPathSize) {
    DebugOutput("■ ERROR : RegQueryValueEx( KeyHandle, RegistryIndex, NULL, &Type, ( LPBYTE )InstallPath, &Size ) != ERROR_SUCCESS\n");
    ShowMessageBox(kNotInstalledText, kPatcherTitle, kMbOk);
    return 0;
  }
  std::memcpy(gInstallPath, value.data(), value.size());
  gInstallPath[value.size()] = '\\';
  gInstallPath[value.size() + 1] = 0;
  return 1;
}
