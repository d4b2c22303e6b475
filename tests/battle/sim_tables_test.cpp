/*
 * Loads the unit type, skill and voice tables from small CSV texts and compares the resulting
 * records word by word. A test writes its text as a loose file or into the archive, calls the
 * loader and then reads the global table, whose texts are looked up through helpers. Record 0
 * matters throughout, as it supplies what later records leave empty. Failed loads are judged by
 * the rows they keep and the message boxes recorded, so the recorder is cleared before each
 * expected failure. The keyword lists are checked on their own first, and the last test reads a
 * built game archive if there is one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "base/csv_reader.h"
#include "base/format_keys.h"
#include "platform/sjis.h"
#include "battle/skill_table.h"
#include "battle/table_keywords.h"
#include "battle/unit_type_table.h"
#include "battle/voice_table.h"
#include "sim_data_fixture.h"

namespace {

using SimTables = SimDataFixture;

// A null pointer becomes readable text, because building a std::string from null is undefined and
// would end the run instead of failing one check.
std::string Text(const char* text) { return text ? text : "<null>"; }

// A "TYPE.CSV" record line: 37 cells, all empty but the given columns.
std::string TypeLine(const std::map<int, std::string>& cells) {
  // Columns must lie in 0 to 36; the assignment below does not check them.
  std::vector<std::string> row(37);
  for (const auto& [col, text] : cells) row[col] = text;
  return CsvLine(row);
}

// A "SKILL.CSV" record line: 80 cells, all empty but the given columns.
std::string SkillLine(const std::map<int, std::string>& cells) {
  // As above, with columns 0 to 79.
  std::vector<std::string> row(80);
  for (const auto& [col, text] : cells) row[col] = text;
  return CsvLine(row);
}

// The column of number k (0..8) or sound k (9, 10) in level block level (0..4).
int LevelColumn(int level, int k) { return 14 + 11 * level + k; }
// Takes the same level and k as LevelColumn, but indexes the loaded record, where level blocks are
// kSkillLevelWords apart, instead of the file's columns.
int LevelWord(const SkillData* s, int level, int k) { return s->word[kSkillLevels + kSkillLevelWords * level + k]; }

// Runs one name through the CSV reader as if it were the last cell of a line, which is why "\r" is
// added. The text is a local copy since the reader takes a writable cursor. A failed lookup and an
// unknown name both give -1.
int Lookup(const KeywordTable& table, const std::string& name) {
  std::string cell = name + "\r";
  char* cursor = cell.data();
  int value = -1;
  return CsvGetKeyword(&cursor, &value, table.text.c_str(), table.width, -1) ? value : -1;
}

TEST(KeywordTables, EveryEntryFindsItselfAtItsBoundary) {
  struct Case {
    const KeywordTable* table;
    int count, width;
  };
  // Widths are in bytes, so an element of width 2 is a single double-byte character, and the class
  // list is 66 * 30 = 1980 bytes long.
  const Case cases[] = {{&gClassKeywords, 66, 30},       {&kElementKeywords, 9, 2},
                        {&kTargetShapeKeywords, 12, 12}, {&kAttackKindKeywords, 4, 4},
                        {&kSkillKindKeywords, 8, 8},     {&kSkillSpecialKeywords, 33, 24},
                        {&kSkillAreaKeywords, 16, 14},   {&kSkillUserKeywords, 15, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.table->count, c.count);
    EXPECT_EQ(c.table->width, c.width);
    // Entries are found by position, so one entry longer than its width would shift the ones
    // behind it. The test stops here because the lookups below would then mean nothing.
    ASSERT_EQ(c.table->text.size(), size_t(c.count * c.width)) << "an entry does not fit its width";
    for (int i = 0; i < c.count; i++) {
      // An entry that an earlier entry begins with (巨人族 after 巨人族（ザコ）) is reached with
      // its padding.
      const std::string name = KeywordEntry(*c.table, i);
      int value = Lookup(*c.table, name);
      // The retry is allowed only if the lookup hit an earlier entry that really begins with this
      // name. A miss (-1) or a hit on an unrelated entry is left as it is and fails below. The
      // added full-width blank makes the name differ from the longer entry.
      if (value < i && value >= 0 && KeywordEntry(*c.table, value).rfind(name, 0) == 0) value = Lookup(*c.table, name + "　");
      EXPECT_EQ(value, i) << name;
    }
  }
}

TEST_F(SimTables, TypeRowsTakeRecordZerosCellsWhereEmpty) {
  std::map<int, std::string> zero = {{0, "0"},   {1, "兵士"},    {2, "へいし"}, {3, "ファイター"}, {4, "火"},
                                     {5, "120"}, {6, "8"},       {7, "30"},     {8, "15"},         {9, "22"},
                                     {10, "11"}, {11, "4"},      {12, "-7"},    {13, "13"},        {14, "3"},
                                     {15, "隣接敵一"}, {16, "1"}, {17, "歌"},   {18, "雷"},        {25, "SE_ATK"},
                                     {26, "SE_HIT"}, {27, "SE_LOOP"}, {36, "99"}};
  // These cells hold values made from their column number, so a wrong word shows which column it
  // was read from: column 24 gives 240 and column 32 gives 32.
  for (int col = 19; col <= 24; col++) zero[col] = std::to_string(col * 10);
  for (int col = 28; col <= 35; col++) zero[col] = std::to_string(col);
  // The heading, the line starting with ';' and the blank line must not count as records, so three
  // rows remain. Record 1 leaves most cells empty to show what comes from record 0.
  WriteLoose("TYPE.CSV", "番号,名前\r\n" + TypeLine(zero) + "; a comment line\r\n\r\n" +
                             TypeLine({{0, "1"}, {1, "弓兵"}, {3, "アーチャー"}, {5, "90"}, {30, "+5"}}) +
                             TypeLine({{0, "2"}, {3, "ワイルドボアリーダー"}, {4, "水"}, {15, "射程上敵"}, {17, "魔法"}}));
  ASSERT_TRUE(TypeDataLoad());
  ASSERT_EQ(gUnitTypes.count, 3);
  EXPECT_EQ(gUnitTypes.growBy, 10);

  const UnitType* t0 = gUnitTypes.At(0);
  EXPECT_EQ(Text(UnitTypeText(t0, kTypeName)), "兵士");
  EXPECT_EQ(t0->word[kTypeClass], 5);
  EXPECT_EQ(t0->word[kTypeElement], 3);
  EXPECT_EQ(t0->word[kTypeWord12], -7);
  EXPECT_EQ(t0->word[14], 0);  // never read
  EXPECT_EQ(t0->word[kTypeArmourDefence], 3);
  EXPECT_EQ(t0->word[kTypeTargetShape], 1);
  EXPECT_EQ(t0->word[kTypeAttackKind], 1);
  EXPECT_EQ(t0->word[kTypeAttackElement], 5);
  EXPECT_EQ(t0->word[kTypeAttackWords + 5], 240);
  EXPECT_EQ(Text(UnitTypeText(t0, kTypeLoopSound)), "SE_LOOP");
  // The unit words start at column 28, so word 4 of them is column 32.
  EXPECT_EQ(t0->word[kTypeUnitWords + 4], 32);
  EXPECT_EQ(t0->word[kTypeSpecialWords + 2], 35);
  // The fourth special word comes from column 36, while the third, above, comes from column 35.
  EXPECT_EQ(t0->word[kTypeSpecialWords + 3], 99);

  const UnitType* t1 = gUnitTypes.At(1);
  EXPECT_EQ(Text(UnitTypeText(t1, kTypeName)), "弓兵");
  EXPECT_EQ(Text(UnitTypeText(t1, kTypeSecondName)), "へいし");  // text from record 0
  EXPECT_EQ(t1->word[kTypeClass], 9);
  EXPECT_EQ(t1->word[kTypeElement], 3);      // keyword from record 0
  EXPECT_EQ(t1->word[kTypeHp], 90);
  EXPECT_EQ(t1->word[kTypeAp], 8);           // number from record 0
  EXPECT_EQ(t1->word[kTypeTargetShape], 1);  // shape from record 0
  EXPECT_EQ(t1->word[kTypeAttackKind], 0);     // attack kind and element: empty gives 0
  EXPECT_EQ(t1->word[kTypeAttackElement], 0);
  // The cell is "+5"; a leading plus sign is accepted in a number.
  EXPECT_EQ(t1->word[kTypeUnitWords + 2], 5);
  EXPECT_EQ(Text(UnitTypeText(t1, kTypeHitSound)), "SE_HIT");

  const UnitType* t2 = gUnitTypes.At(2);
  EXPECT_EQ(t2->word[kTypeClass], 15);       // the whole name, not its prefix entry 14
  EXPECT_EQ(t2->word[kTypeTargetShape], 4);  // a cell matches the entry it begins
  EXPECT_EQ(t2->word[kTypeAttackKind], 3);
  // Indexes on both sides of the table give null, so callers can pass an unchecked number and test
  // the result.
  EXPECT_EQ(gUnitTypes.At(3), nullptr);
  EXPECT_EQ(gUnitTypes.At(-1), nullptr);
  EXPECT_TRUE(MessageBoxRecorded().empty());
}

TEST_F(SimTables, TheStoryNamedClassesComeFromTheFormatSettings) {
  const std::string file = TypeLine({{0, "0"}, {1, "兵士"}, {3, "-"}, {4, "無"}, {15, "無指定"}}) +
                           TypeLine({{0, "1"}, {3, "物語の名"}}) + TypeLine({{0, "2"}, {3, "代役乙"}});
  WriteLoose("TYPE.CSV", file);
  {
    // A name too wide for the table keeps the stand-in.
    // The settings file is UTF-8; the program's texts are Shift-JIS.
    qktest::SettingsSandbox settings(
        SjisToUtf8("[Format]\nClassName50=物語の名\nClassName60=ずっとずっと長すぎる名前の登場人物です\n"));
    // Called inside the sandbox and again after it, so that each load works with the settings in
    // force at that moment.
    SetFormatKeysForTest(nullptr);
    ASSERT_TRUE(TypeDataLoad());
    EXPECT_EQ(gUnitTypes.data[1].word[kTypeClass], 50);
    // The configured name has 19 double-byte characters, 38 bytes against a width of 30, so the
    // entry still answers to the name used in record 2.
    EXPECT_EQ(gUnitTypes.data[2].word[kTypeClass], 60);
  }
  SetFormatKeysForTest(nullptr);
  // Drops what was recorded so far, so the titles below belong to the failing load alone.
  MessageBoxRecorderClear();
  EXPECT_FALSE(TypeDataLoad()) << "without the setting the story's name is unknown";
  EXPECT_EQ(BoxTitles(), std::vector<std::string>{"TypeDataLoad"});
}

TEST_F(SimTables, BadTypeFilesFailWithTheirBox) {
  const std::string r0 = TypeLine({{0, "0"}, {1, "兵士"}, {3, "-"}, {4, "無"}, {15, "無指定"}});
  struct Case {
    const char* what;
    std::string file;
    int keptRows;
  };
  // keptRows is the number of records read before the bad line, which stay in the table after the
  // failure. The out-of-order file has numbers 0, 1, 2, 3 and 5, so four are kept.
  const Case cases[] = {
      {"unknown class", r0 + TypeLine({{0, "1"}, {3, "騎士"}}), 1},
      {"class found only inside an entry", r0 + TypeLine({{0, "1"}, {3, "ラディン"}}), 1},
      {"unknown attack kind", r0 + TypeLine({{0, "1"}, {17, "剣"}}), 1},
      {"number out of order", r0 + TypeLine({{0, "1"}}) + TypeLine({{0, "2"}}) + TypeLine({{0, "3"}}) +
                                  TypeLine({{0, "5"}}), 4},
      {"short line", r0 + "1,弓兵,,-,無,5\r\n" + TypeLine({{0, "2"}}), 1},
      {"no file", "", 0},
  };
  for (const Case& c : cases) {
    MessageBoxRecorderClear();
    // An empty text stands for a missing file. The file of the previous case is still in the
    // folder and has to be removed, or it would be loaded again.
    if (!c.file.empty()) WriteLoose("TYPE.CSV", c.file);
    else std::remove(dir.file("DATA/SIMULATION/TYPE.CSV").c_str());
    EXPECT_FALSE(TypeDataLoad()) << c.what;
    EXPECT_EQ(gUnitTypes.count, c.keptRows) << c.what;
    EXPECT_EQ(BoxTitles(), std::vector<std::string>{"TypeDataLoad"}) << c.what;
  }
}

TEST_F(SimTables, SkillLevelsFollowTheirSeries) {
  std::map<int, std::string> zero = {{0, "0"}, {1, "通常"}, {6, "4"}, {7, "2"}, {8, "無指定"}, {9, "自分"}, {12, "0"}};
  // Record 0 gets 100 to 108 in its first level, so an inherited value tells which number it came
  // from: 104 is number 4.
  for (int k = 0; k < 9; k++) zero[LevelColumn(0, k)] = std::to_string(100 + k);
  zero[LevelColumn(0, 9)] = "SE_START";
  zero[LevelColumn(0, 10)] = "SE_HIT";
  // The last level block ends at column 14 + 11 * 4 + 10 = 68, so column 69 is the first one
  // behind the levels.
  zero[69] = "71";
  zero[79] = "\"基本の技\"";
  std::map<int, std::string> one = {{0, "1"},
                                    {1, "火炎"},
                                    {2, "攻撃"},
                                    {3, "火"},
                                    {4, "魔法"},
                                    {5, "混乱"},
                                    {8, "射程上敵一"},
                                    {9, "範囲上敵"},
                                    {12, "魔火"},
                                    {13, "SE_CAST"},
                                    {LevelColumn(0, 0), "10+5"},
                                    {LevelColumn(0, 1), "7"},
                                    {LevelColumn(0, 2), "-3"},
                                    {LevelColumn(0, 3), "8-2"},
                                    {LevelColumn(2, 3), "50"},  // a level's own value breaks the series once
                                    {LevelColumn(0, 9), "SE_FIRE+x"},
                                    {LevelColumn(2, 10), "SE_BIG"},
                                    {79, "\"燃やす\""}};
  // Record 1 sets most columns, while records 2 and 3 leave nearly everything to record 0.
  WriteLoose("SKILL.CSV", "番号,名前\r\n" + SkillLine(zero) + SkillLine(one) +
                              SkillLine({{0, "2"}, {1, "待機"}, {12, "-4"}}) + SkillLine({{0, "3"}, {1, "癒し"}}));
  ASSERT_TRUE(SkillDataLoad());
  ASSERT_EQ(gSkillTable.count, 4);

  const SkillData* s1 = gSkillTable.At(1);
  EXPECT_EQ(Text(SkillText(s1, kSkillName)), "火炎");
  EXPECT_EQ(s1->word[kSkillKind], 1);
  EXPECT_EQ(s1->word[kSkillElement], 3);
  EXPECT_EQ(s1->word[kSkillAttackKind], 3);
  EXPECT_EQ(s1->word[kSkillSpecial], 7);  // not the "混乱" inside entry 4
  EXPECT_EQ(s1->word[kSkillApCost], 4);
  EXPECT_EQ(s1->word[kSkillTargetShape], 4);
  EXPECT_EQ(s1->word[kSkillArea], 6);
  // Names in the user column are stored from 6000 up. A cell starting with '-' is kept as the
  // plain number, as record 2 shows below.
  EXPECT_EQ(s1->word[kSkillUser], 6009);
  EXPECT_EQ(Text(SkillText(s1, kSkillText13)), "SE_CAST");
  EXPECT_EQ(Text(SkillText(s1, kSkillHelp)), "燃やす");
  EXPECT_EQ(s1->word[kSkillTail], 71);

  struct Series {
    int k;
    int values[5];
  };
  // "10+5" starts at 10 and adds 5 a level, and "7" stays constant. "-3" is both the first value
  // and the step. In "8-2" the third level has its own 50, but the fourth is still counted from
  // the first: 8 - 3 * 2 = 2.
  const Series series[] = {{0, {10, 15, 20, 25, 30}},
                           {1, {7, 7, 7, 7, 7}},
                           {2, {-3, -6, -9, -12, -15}},
                           {3, {8, 6, 50, 2, 0}},
                           {4, {104, 104, 104, 104, 104}}};  // empty: record 0's level-1 value, step 0
  for (const Series& s : series)
    for (int level = 0; level < 5; level++) EXPECT_EQ(LevelWord(s1, level, s.k), s.values[level]) << s.k << "/" << level;

  // Sounds: the '+' mark is cut and noted; later levels take the previous level's names.
  EXPECT_EQ(s1->word[kSkillStartSoundAlways], 1);
  const char* expectStart[5] = {"SE_FIRE", "SE_FIRE", "SE_FIRE", "SE_FIRE", "SE_FIRE"};
  // Record 1 names no hit sound for its first level, so record 0's SE_HIT is used until the third
  // level names SE_BIG, which then carries on to the fifth.
  const char* expectHit[5] = {"SE_HIT", "SE_HIT", "SE_BIG", "SE_BIG", "SE_BIG"};
  for (int level = 0; level < 5; level++) {
    // A sound word is not the name itself but refers to text held in gSkillFile, so it has to be
    // resolved through that file.
    EXPECT_EQ(Text(SimTableText(gSkillFile, LevelWord(s1, level, kLevelStartSound))), expectStart[level]);
    EXPECT_EQ(Text(SimTableText(gSkillFile, LevelWord(s1, level, kLevelHitSound))), expectHit[level]);
  }

  const SkillData* s2 = gSkillTable.At(2);
  EXPECT_EQ(s2->word[kSkillUser], -4);  // a number when the cell starts with '-'
  EXPECT_EQ(s2->word[kSkillKind], 0);
  EXPECT_EQ(s2->word[kSkillStartSoundAlways], 0);
  EXPECT_EQ(Text(SkillText(s2, kSkillHelp)), "基本の技");
  // Record 0 names a start sound only for its first level; it reaches the fifth level of a record
  // that names none.
  EXPECT_EQ(Text(SimTableText(gSkillFile, LevelWord(s2, 4, kLevelStartSound))), "SE_START");
  EXPECT_EQ(gSkillTable.At(3)->word[kSkillUser], 6000);  // empty: record 0's value through the keyword road
  EXPECT_EQ(gSkillTable.At(4), nullptr);
}

TEST_F(SimTables, BadSkillFilesFailWithTheirBox) {
  const std::string r0 = SkillLine({{0, "0"}, {1, "通常"}, {8, "無指定"}, {9, "自分"}});
  // The line without a help column has two cells and 77 commas, which makes 79 cells instead of
  // 80. The unknown user has no leading '-', so it is looked up as a name and not read as a
  // number.
  const std::pair<const char*, std::string> cases[] = {
      {"empty name", r0 + SkillLine({{0, "1"}})},
      {"unknown area", r0 + SkillLine({{0, "1"}, {1, "x"}, {9, "円"}})},
      {"unknown user", r0 + SkillLine({{0, "1"}, {1, "x"}, {12, "騎士"}})},
      {"missing help column", r0 + "1,x" + std::string(77, ',') + "\r\n"},
      {"number out of order", r0 + SkillLine({{0, "2"}, {1, "x"}})},
  };
  for (const auto& [what, file] : cases) {
    MessageBoxRecorderClear();
    WriteLoose("SKILL.CSV", file);
    EXPECT_FALSE(SkillDataLoad()) << what;
    // Only record 0 was complete before the bad line, so it alone remains.
    EXPECT_EQ(gSkillTable.count, 1) << what;
    EXPECT_EQ(BoxTitles(), std::vector<std::string>{"SkillDataLoad"}) << what;
  }
}

TEST_F(SimTables, VoiceSlotsEndAtAMinusOrTheLine) {
  // An empty cell takes record 0's name for that slot, but a cell the line does not reach stays
  // null: record 3 has three empty cells and gets three names, while record 2 ends after one.
  // V1_LATE stands behind the "-" and must not be read.
  WriteArchiveOf({{"VOICE.CSV", "番号,名前,声\r\n"
                                "0,標準,V_ATK,V_HIT,V_DIE,-\r\n"
                                "1,,V1_ATK,,-,V1_LATE\r\n"
                                "2,獣人,V2_ATK\r\n"
                                "3,盗賊,,,\r\n"}});
  ASSERT_TRUE(VoiceDataLoad());
  ASSERT_EQ(gVoiceTable.count, 4);
  struct Case {
    int record;
    const char* name;
    std::vector<const char*> slots;  // the first slots; every later one is null
  };
  const Case cases[] = {
      {0, "標準", {"V_ATK", "V_HIT", "V_DIE"}},
      {1, "標準", {"V1_ATK", "V_HIT"}},         // empty: record 0's; "-" ends the record
      {2, "獣人", {"V2_ATK"}},                  // the line ends the record
      {3, "盗賊", {"V_ATK", "V_HIT", "V_DIE"}},
  };
  for (const Case& c : cases) {
    const VoiceRecord* v = gVoiceTable.At(c.record);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Text(VoiceRecordName(v)), c.name);
    for (int slot = 0; slot < kVoiceSlotCount; slot++) {
      // Slots beyond the listed ones must be null as well, which catches names read past the end
      // of a record.
      const char* expect = slot < int(c.slots.size()) ? c.slots[slot] : "<null>";
      EXPECT_EQ(Text(VoiceSlotName(v, slot)), expect) << c.record << "/" << slot;
    }
  }
  EXPECT_EQ(VoiceSlotName(gVoiceTable.At(0), kVoiceSlotCount), nullptr);

  // A bad record number fails without a box of its own.
  CloseArchive(&gSimulationArchive);
  // The second line is numbered 2 where 1 is due, so only record 0 is kept.
  WriteLoose("VOICE.CSV", "0,a,b\r\n2,c\r\n");
  EXPECT_FALSE(VoiceDataLoad());
  EXPECT_EQ(gVoiceTable.count, 1);
  EXPECT_TRUE(MessageBoxRecorded().empty());
}

}  // namespace

namespace {

// The demo game's tables, as the build packs them, load whole.
TEST_F(SimTables, DemoTablesLoadFromTheBuiltArchive) {
  // The archive comes from a separate build, so its absence skips the test and does not fail it.
  const char* game = std::getenv("QK_GAME_DIR");
  if (!game) GTEST_SKIP() << "QK_GAME_DIR is not set";
  const std::string pak = std::string(game) + "/Pack/SIMULATION.pak";
  if (!OpenArchive(&gSimulationArchive, pak.c_str())) GTEST_SKIP() << "the demo game is not built";
  ASSERT_TRUE(TypeDataLoad());
  ASSERT_TRUE(SkillDataLoad());
  ASSERT_TRUE(VoiceDataLoad());
  // Record 0 only supplies defaults, so a usable table needs at least one record more.
  EXPECT_GE(gUnitTypes.count, 2);
  EXPECT_GE(gSkillTable.count, 2);
  EXPECT_EQ(gVoiceTable.count, 10);  // record 0 and the nine party classes
  EXPECT_TRUE(MessageBoxRecorded().empty());
}

}  // namespace
