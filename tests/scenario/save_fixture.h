// A save folder and a game folder of their own, the box recorder answering Cancel, and the shared
// save state put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "base/game_folders.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "scenario/save_file.h"
#include "support/test_support.h"

namespace savetest {

class SaveFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::snprintf(gSaveDir, sizeof gSaveDir, "%s", HostToGamePath(save_.path()).c_str());
    std::snprintf(gGameDir, sizeof gGameDir, "%s", HostToGamePath(game_.path()).c_str());
    MessageBoxRecorderBegin(kIdCancel);
  }
  void TearDown() override {
    MessageBoxRecorderEnd();
    gSaveDir[0] = 0;
    gGameDir[0] = 0;
    gSaveRecord = {};
    for (SaveSlotHeader& h : gSaveSlotHeaders) h = {};
  }
  std::string SavePath(int slot) const {
    char name[32];
    std::snprintf(name, sizeof name, "Save_%02d.ssd", slot);
    return save_.file(name);
  }
  size_t BoxCount() const { return MessageBoxRecorded().size(); }

  qktest::TempDir save_;
  qktest::TempDir game_;
};

// Makes the next replacing write of hostPath fail: its temporary file's name is taken by a folder.
inline void BlockReplacingWrite(const std::string& hostPath) {
  qktest::WriteHostFile(hostPath + "." + std::to_string((long)getpid()) + ".tmp/x", "");
}

}  // namespace savetest
