// A game folder of its own for the battle's file tests: loose files under DATA/SIMULATION and a
// SIMULATION archive made from entries in code.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/game_folders.h"
#include "base/pak_archive.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "support/test_support.h"

struct SimDataFixture : ::testing::Test {
  qktest::TempDir dir;
  std::string oldGameDir = gGameDir;

  void SetUp() override {
    std::snprintf(gGameDir, sizeof gGameDir, "%s", HostToGamePath(dir.path()).c_str());
    CloseArchive(&gSimulationArchive);
    MessageBoxRecorderBegin(0);
  }
  void TearDown() override {
    MessageBoxRecorderEnd();
    CloseArchive(&gSimulationArchive);
    std::snprintf(gGameDir, sizeof gGameDir, "%s", oldGameDir.c_str());
  }
  void WriteLoose(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(qktest::WriteHostFile(dir.file("DATA/SIMULATION/" + name), bytes));
  }
  void WriteArchiveOf(const std::vector<PakSourceEntry>& entries) {
    const std::string path = dir.file("Pack/SIMULATION.pak");
    ASSERT_TRUE(qktest::WriteHostFile(path, ""));
    ASSERT_TRUE(WriteArchive(path.c_str(), entries));
    ASSERT_TRUE(OpenArchive(&gSimulationArchive, path.c_str()));
  }
  // Titles of the boxes shown so far.
  std::vector<std::string> BoxTitles() const {
    std::vector<std::string> titles;
    for (const MessageBoxRecord& r : MessageBoxRecorded()) titles.push_back(r.title);
    return titles;
  }
};

// Cells joined by commas into one CR LF line.
inline std::string CsvLine(const std::vector<std::string>& cells) {
  std::string line;
  for (size_t i = 0; i < cells.size(); i++) line += (i ? "," : "") + cells[i];
  return line + "\r\n";
}
