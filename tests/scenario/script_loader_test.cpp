// Reading scripts from loose files and the SCRIPT archive, and indexing their numbered lines.
#include <gtest/gtest.h>

#include <cstring>

#include "base/format_keys.h"
#include "base/pak_archive.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "scenario/script_file.h"
#include "scenario/script_scene.h"
#include "script_fixture.h"

namespace scripttest {
namespace {

// The offset of a line's entry in the text, or -1 when it has none.
long EntryOffset(const ScriptScene& scene, int line) {
  // Entries are pointers into the loaded text, so subtracting textStart gives a position that can
  // be written down in a table.
  return scene.lineTable[line] ? (long)(scene.lineTable[line] - scene.textStart) : -1;
}

TEST_F(ScriptTest, LooseFileComesFirstThenTheArchive) {
  // The stored form follows the installation's shift, not a fixed one.
  FormatKeys keys = DefaultFormatKeys();
  // The shift has to be in place before either script is written, because encoding and decoding
  // both go by the current setting.
  keys.scriptShift = 0x91;
  SetFormatKeysForTest(&keys);
  std::string pak = dir_.file("Pack/SCRIPT.pak");
  ASSERT_TRUE(MakeDirectories(HostToGamePath(dir_.file("Pack")).c_str()));
  ASSERT_TRUE(WriteArchive(HostToGamePath(pak).c_str(),
                           {{"ARC.cs", Encode("#(0){ $REC[archive]; }")}, {"BOTH.cs", Encode("#(0){ $REC[packed]; }")}}));
  ASSERT_EQ(OpenArchive(&gScriptArchive, HostToGamePath(pak).c_str()), 1);
  WriteScript("BOTH", "#(0){ $REC[loose]; }");

  // The archive entry is "ARC.cs", so it is found regardless of case, while scriptName keeps the
  // caller's spelling.
  EXPECT_EQ(ScriptLoad(*scene_, "arc"), 1);
  EXPECT_STREQ(scene_->scriptName, "arc");
  EXPECT_EQ(RunFrames(), std::vector<int>{1});
  EXPECT_EQ(ScriptLoad(*scene_, "BOTH"), 1);
  EXPECT_EQ(RunFrames(), std::vector<int>{1});
  // BOTH exists in both places with different words, so the second record tells which copy was
  // read.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"REC archive", "REC loose"}));
  EXPECT_TRUE(MessageBoxRecorded().empty());

  CloseArchive(&gScriptArchive);
  SetFormatKeysForTest(nullptr);
}

TEST_F(ScriptTest, MissingScriptLeavesTheSceneAsItWas) {
  Load("#(0){ }");
  // Comparing the address, not the contents, shows that the failed load kept the old buffer rather
  // than making an equal one.
  const char* text = scene_->textStart;
  EXPECT_EQ(ScriptLoad(*scene_, "NONE"), 0);
  EXPECT_STREQ(scene_->scriptName, "TEST");
  EXPECT_EQ(scene_->textStart, text);
  ASSERT_EQ(MessageBoxRecorded().size(), 1u);
  EXPECT_EQ(MessageBoxRecorded()[0].title, "ERROR");
  EXPECT_EQ(MessageBoxRecorded()[0].text, "スクリプトの読み込みに失敗しました。");
}

TEST_F(ScriptTest, IndexesNumberedLines) {
  struct Case {
    const char* text;
    int load;
    std::vector<std::pair<int, long>> entries;  // line, offset of its entry (-1 none)
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"#(0){}\n#( 12 ){}\n#(5119){}", 1, {{0, 4}, {12, 14}, {5119, 24}, {1, -1}}, {}},
      {"#(3){a}\n#(3){b}", 1, {{3, 12}}, {}},  // the later label wins
      {"#(0){}\n#(5120){}", 0, {{0, 4}}, {"TEST\n5120　行 行番号がマックス値をこえています。"}},
      // A "#" without its number re-points line 0 behind it.
      {"#(0){}\n// #  x\n#(1){}", 1, {{0, 11}, {1, 19}}, {"TEST\nReadParam \n0　行\n (　が有りません。"}},
      {"#(7  ", 1, {{0, 1}, {7, -1}}, {"TEST\nReadParam \n0　行 (　が有りません。"}},
      {"", 1, {{0, -1}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MessageBoxRecorderClear();
    WriteScript("TEST", c.text);
    EXPECT_EQ(ScriptLoad(*scene_, "TEST"), c.load);
    for (auto [line, offset] : c.entries) EXPECT_EQ(EntryOffset(*scene_, line), offset) << "line " << line;
    EXPECT_EQ(scene_->currentLine, 0u);
    ExpectBoxes(BoxTexts(), c.boxes);
  }
}

TEST_F(ScriptTest, KeepsAtMost31CharactersOfTheName) {
  std::string name(40, 'N');
  WriteScript(name, "#(0){}");
  // The file is found under all 40 characters; only the stored copy is cut.
  EXPECT_EQ(ScriptLoad(*scene_, name.c_str()), 1);
  EXPECT_EQ(std::string(scene_->scriptName), std::string(31, 'N'));
}

TEST(ScriptFileTest, StoredFormShiftsEveryByteByTheFormatSetting) {
  FormatKeys keys = DefaultFormatKeys();
  keys.scriptShift = 0xF0;
  SetFormatKeysForTest(&keys);
  uint8_t bytes[] = {0x00, 0x10, 0x23, 0xFF};
  ScriptEncodeBytes(bytes, sizeof bytes);
  // The shift is added modulo 256: 0x23 + 0xF0 = 0x113 is stored as 0x13, and 0x10 wraps to 0x00.
  // Decoding undoes this in place.
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{0xF0, 0x00, 0x13, 0xEF}));
  ScriptDecodeBytes(bytes, sizeof bytes);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{0x00, 0x10, 0x23, 0xFF}));
  SetFormatKeysForTest(nullptr);
}

}  // namespace
}  // namespace scripttest
