// Before anything is asked or written: the patch must carry every one of its files.
#include <cstdio>

#include "patcher/patcher.h"
#include "patcher/patcher_texts.h"
#include "platform/message_box.h"

int CarriedFilesCheck(const PatchFile* files, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (files[i].data && files[i].size > 0) continue;
    char message[1024];
    std::snprintf(message, sizeof message, kFileMissingText, files[i].relativePath);
    ShowMessageBox(message, kPatcherTitle, kMbOk);
    return 0;
  }
  return 1;
}
