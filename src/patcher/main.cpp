// QK_V101: updates the installed game with the files it carries.
#include "patcher/patch_files.h"
#include "patcher/patcher.h"
#include "patcher/patcher_texts.h"
#include "platform/single_instance.h"

int main() {
  const int result = PatcherRun(gPatchFiles, kPatchFileCount) ? 0 : 1;
  SingleInstanceRelease(kGameLockName);
  return result;
}
