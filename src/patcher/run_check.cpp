// The patcher refuses to run while the game runs, and keeps the game from starting meanwhile.
#include "patcher/patcher.h"
#include "patcher/patcher_texts.h"
#include "platform/message_box.h"
#include "platform/single_instance.h"

int RunCheck() {
  // The lock stays ours until the patcher ends. When it cannot be set up at all the acquire gives 1
  // and the patch goes on.
  if (SingleInstanceAcquire(kGameLockName)) return 1;
  ShowMessageBox(kRunningText, kPatcherTitle, kMbOk);
  return 0;
}
