// The installed game program's version, from the version record it carries.
#include <string>

#include "base/file_access.h"
#include "base/file_version.h"
#include "base/heap_block.h"
#include "patcher/patcher.h"
#include "patcher/patcher_texts.h"
#include "platform/message_box.h"

std::string gVersionString;
int gVersionNumber;

int FileVersionGet() {
  gVersionString.clear();
  gVersionNumber = 0;
  std::string name = std::string(gInstallPath) + kGameProgramName;
  uint8_t* block = nullptr;
  uint32_t size = 0;
  // A missing program ends the patcher without a box.
  if (!FileReadAll(name.c_str(), &block, &size)) {
    DebugOutput("■ ERROR : ( FileInfoSize = GetFileVersionInfoSize( FileName, NULL ) ) == 0\n");
    return 0;
  }
  int found = FileVersionFind(block, size, &gVersionString, &gVersionNumber);
  FreeBuffer(block);
  if (!found) {
    DebugOutput("■ ERROR : !VerQueryValue( FileInfoBlock, \"\\\\StringFileInfo\\\\041104b0\\\\FileVersion\", &Buffer, &Size )\n");
    return 0;
  }
  return 1;
}
