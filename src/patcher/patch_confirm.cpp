// The player's go-ahead; a game that is already up to date shows its version first.
#include <cstdio>

#include "patcher/patcher.h"
#include "patcher/patcher_texts.h"
#include "platform/message_box.h"

int PatchConfirm() {
  char message[1024];
  if (gVersionNumber < 1010)
    std::snprintf(message, sizeof message, "%s", kConfirmText);
  else
    std::snprintf(message, sizeof message, kConfirmUpdatedText, gVersionString.c_str());
  if (ShowMessageBox(message, kPatcherTitle, kMbYesNo) == kIdYes) return 1;
  DebugOutput("■ ERROR : MessageBox( NULL, Message, MessageBoxTitle, MB_YESNO ) != IDYES\n");
  return 0;
}
