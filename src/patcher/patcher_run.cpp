// The patcher's run: each step in order, stopping at the first that fails.
#include "patcher/patcher.h"
#include "patcher/patcher_texts.h"
#include "platform/message_box.h"

int PatcherRun(const PatchFile* files, uint32_t count) {
  if (!RunCheck()) {
    DebugOutput("■ ERROR : !RunCheck( )\n");
    return 0;
  }
  if (!InstallPathGet()) {
    DebugOutput("■ ERROR : !InstallPathGet( )\n");
    return 0;
  }
  if (!FileVersionGet()) {
    DebugOutput("■ ERROR : !FileVersionGet( )\n");
    return 0;
  }
  if (!CarriedFilesCheck(files, count)) {
    DebugOutput("■ ERROR : !CarriedFilesCheck( )\n");
    return 0;
  }
  if (!PatchConfirm()) {
    DebugOutput("■ ERROR : !PatchConfirm( )\n");
    return 0;
  }
  // Files written before a failure stay written; a rerun writes them all again.
  for (uint32_t i = 0; i < count; ++i)
    if (!FileCopy(files[i])) return 0;
  ShowMessageBox(kDoneText, kPatcherTitle, kMbOk);
  return 1;
}
