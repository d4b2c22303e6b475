#include "battle/skill_table.h"

#include <cstring>

#include "base/error_message.h"

GrowArray<SkillData> gSkillTable;
SimTableFile gSkillFile;

namespace {

SkillData gSkillDefaults;

// Columns 2..11.
const TableColumn kHeadColumns[] = {
    {kColumnKeywordOrZero, kSkillKind, &kSkillKindKeywords},
    {kColumnKeywordOrZero, kSkillElement, &kElementKeywords},
    {kColumnKeywordOrZero, kSkillAttackKind, &kAttackKindKeywords},
    {kColumnKeywordOrZero, kSkillSpecial, &kSkillSpecialKeywords},
    {kColumnInt, kSkillApCost, nullptr},
    {kColumnInt, kSkillSpCost, nullptr},
    {kColumnKeyword, kSkillTargetShape, &kTargetShapeKeywords},
    {kColumnKeyword, kSkillArea, &kSkillAreaKeywords},
    {kColumnInt, kSkillWord10, nullptr},
    {kColumnInt, kSkillWord11, nullptr},
};

// Columns 69..78.
const TableColumn kTailColumns[] = {
    {kColumnInt, kSkillTail + 0, nullptr}, {kColumnInt, kSkillTail + 1, nullptr},
    {kColumnInt, kSkillTail + 2, nullptr}, {kColumnInt, kSkillTail + 3, nullptr},
    {kColumnInt, kSkillTail + 4, nullptr}, {kColumnInt, kSkillTail + 5, nullptr},
    {kColumnInt, kSkillTail + 6, nullptr}, {kColumnInt, kSkillTail + 7, nullptr},
    {kColumnInt, kSkillTail + 8, nullptr}, {kColumnInt, kSkillTail + 9, nullptr},
};

char* FileText(const SimTableFile& file, int32_t offset) { return reinterpret_cast<char*>(file.data) + offset; }

// The offset a non-empty cell at the cursor will be stored as; -1 past the end of the text.
int32_t CellOffset(const SimTableFile& file, const char* cursor) {
  return cursor ? static_cast<int32_t>(cursor - reinterpret_cast<const char*>(file.data)) : -1;
}

// A number when the cell begins with a digit or '-', else a user keyword stored from 6000 on (an
// empty cell takes record 0's value through the keyword road, so 6000 is added to it as well).
int ReadUser(char** cursor, int32_t* word, int32_t def) {
  if (!TableFieldFollows(*cursor)) return 0;
  const char c = **cursor;
  if ((c >= '0' && c <= '9') || c == '-') return TableReadInt(cursor, word, def);
  if (!TableReadKeyword(cursor, word, kSkillUserKeywords, def)) return 0;
  *word = static_cast<int32_t>(static_cast<uint32_t>(*word) + kSkillUserKeywordBase);  // 32-bit wrap
  return 1;
}

// The five level blocks. Level 1 defines each number's value and step; an empty cell in levels 2
// to 5 follows them. Sound names default to record 0's in level 1 and to the previous level after.
int ReadLevels(char** cursor, const SimTableFile& file, SkillData* skill, const SkillData& defaults) {
  int32_t base[kSkillLevelNumbers] = {}, step[kSkillLevelNumbers] = {};
  for (int level = 0; level < kSkillLevelCount; level++) {
    int32_t* block = &skill->word[kSkillLevels + level * kSkillLevelWords];
    const int32_t* before = level ? block - kSkillLevelWords : &defaults.word[kSkillLevels];
    for (int k = 0; k < kSkillLevelNumbers; k++)
      if (!TableReadSeries(cursor, &block[k], level, &base[k], &step[k], defaults.word[kSkillLevels + k])) return 0;
    for (int k = kLevelStartSound; k <= kLevelHitSound; k++) {
      const int32_t cell = CellOffset(file, *cursor);
      if (!TableReadText(cursor, file, &block[k], before[k])) return 0;
      // "NAME+" in level 1's start sound: the name without the mark, played for flights as well.
      if (level == 0 && k == kLevelStartSound && block[k] == cell) {
        if (char* plus = std::strchr(FileText(file, cell), '+')) {
          *plus = 0;
          skill->word[kSkillStartSoundAlways] = 1;
        }
      }
    }
  }
  return 1;
}

int ReadSkillRecord(char** cursor, const SimTableFile& file, SkillData* skill, const SkillData& defaults) {
  const int32_t* def = defaults.word;
  int32_t* w = skill->word;
  if (!TableReadText(cursor, file, &w[kSkillName], 0) || !w[kSkillName]) return 0;
  if (!TableReadColumns(cursor, file, kHeadColumns, sizeof kHeadColumns / sizeof kHeadColumns[0], w, def)) return 0;
  if (!ReadUser(cursor, &w[kSkillUser], def[kSkillUser])) return 0;
  if (!TableReadText(cursor, file, &w[kSkillText13], def[kSkillText13])) return 0;
  if (!ReadLevels(cursor, file, skill, defaults)) return 0;
  if (!TableReadColumns(cursor, file, kTailColumns, sizeof kTailColumns / sizeof kTailColumns[0], w, def)) return 0;
  const int32_t cell = CellOffset(file, *cursor);
  if (!TableReadText(cursor, file, &w[kSkillHelp], def[kSkillHelp])) return 0;
  if (w[kSkillHelp] == cell) {
    char* help = FileText(file, cell);
    CsvUnquote(&help);
    w[kSkillHelp] = CellOffset(file, help);
  }
  return 1;
}

}  // namespace

int SkillDataLoad() {
  if (LoadSimTable("SKILL.CSV", &gSkillFile, &gSkillTable, &gSkillDefaults, ReadSkillRecord)) return 1;
  return ErrorMessage("SkillDataLoad", "スキルデータの読み込みに失敗しました。");
}

const char* SkillText(const SkillData* skill, int word) { return SimRecordText(gSkillFile, skill, word); }
