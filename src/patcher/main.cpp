// QK_V101: updates the installed game with the files it carries.
#include "patcher/patch_files.h"
#include "patcher/patcher.h"

int main() { return PatcherRun(gPatchFiles, kPatchFileCount) ? 0 : 1; }
