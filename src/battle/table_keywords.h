// The fixed keyword tables of the battle's CSV tables. Each is one text of equal-width entries
// padded with full-width spaces, so that a cell matches only at an entry boundary; the value of a
// cell is the number of the first entry that begins with it (CsvGetKeyword).
#pragma once
#include <string>

struct KeywordTable {
  std::string text;  // Shift-JIS, count x width bytes
  int width;         // bytes per entry
  int count;         // entries
};

// "TYPE.CSV" (and the skills' element, target shape and attack kind columns).
extern KeywordTable gClassKeywords;              // unit classes, 66 entries (see ClassKeywordsRefresh)
extern const KeywordTable kElementKeywords;      // elements, 9 entries
extern const KeywordTable kTargetShapeKeywords;  // target shapes, 12 entries
extern const KeywordTable kAttackKindKeywords;   // attack kinds, 4 entries

// "SKILL.CSV".
extern const KeywordTable kSkillKindKeywords;     // 8 entries
extern const KeywordTable kSkillSpecialKeywords;  // special handling, 33 entries
extern const KeywordTable kSkillAreaKeywords;     // effect areas, 16 entries
extern const KeywordTable kSkillUserKeywords;     // users, 15 entries

// Lays out the class table with the names of classes 49, 50 and 60 in force (format settings).
void ClassKeywordsRefresh();

// Entry index of the table with its padding cut off (for messages and tests); empty when the
// index is out of range.
std::string KeywordEntry(const KeywordTable& table, int index);
