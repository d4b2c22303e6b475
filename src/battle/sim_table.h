// What the battle's three CSV tables ("TYPE.CSV", "SKILL.CSV", "VOICE.CSV") share: the file block
// they keep, the line-aware column readers and the load loop.
//
// A line whose first field begins with a digit is a record; every other line is skipped. Records
// are numbered 0, 1, 2, ... in file order, and record 0 is also the defaults row of the empty cells
// of later records. Records are rows of 32-bit words; a text word holds the offset of its text in
// the table's file block (0 for none), which stays allocated while the table is in use.
#pragma once
#include <cstdint>

#include "base/csv_reader.h"
#include "base/heap_block.h"
#include "battle/grow_array.h"
#include "battle/sim_file.h"
#include "battle/table_keywords.h"

// A table's file as read, with two zero bytes behind its size bytes; the CSV reader cuts its
// fields in place.
struct SimTableFile {
  uint8_t* data = nullptr;
  uint32_t size = 0;
};

// The text at offset in the file; null for 0 or an offset outside the file.
const char* SimTableText(const SimTableFile& file, int32_t offset);
// The text of word (0..words-1) of a record of the file; null for none.
template <class T>
const char* SimRecordText(const SimTableFile& file, const T* record, int word) {
  constexpr int words = sizeof(record->word) / sizeof(record->word[0]);
  return record && word >= 0 && word < words ? SimTableText(file, record->word[word]) : nullptr;
}

// 1 when the cursor stands on a field of the current line. A record's columns end with its line
// (behind the CR of its last field the cursor stands on the LF), so a short line never takes the
// cells of the next one.
int TableFieldFollows(const char* cursor);

// The column readers: 0 when the line has no further field; an empty cell gives def.
int TableReadInt(char** cursor, int32_t* word, int32_t def);
int TableReadKeyword(char** cursor, int32_t* word, const KeywordTable& table, int32_t def);  // 0 for no match
int TableReadText(char** cursor, const SimTableFile& file, int32_t* word, int32_t def);
// A level column: index 0 defines *base and *step (see CsvGetSeries), later indexes follow them.
int TableReadSeries(char** cursor, int32_t* word, int index, int32_t* base, int32_t* step, int32_t def);

// Plain columns read in file order into their words.
enum TableColumnKind : uint8_t {
  kColumnInt,            // a number; empty: the defaults row's
  kColumnText,           // a text; empty: the defaults row's
  kColumnKeyword,        // a keyword of the column's table; empty: the defaults row's
  kColumnKeywordOrZero,  // a keyword of the column's table; empty: 0
};
struct TableColumn {
  TableColumnKind kind;
  uint8_t word;
  const KeywordTable* keywords;
};
int TableReadColumns(char** cursor, const SimTableFile& file, const TableColumn* columns, int count,
                     int32_t* record, const int32_t* defaults);

// The lines of the file, for sizing the table.
int32_t TableCountLines(const SimTableFile& file);

// Reads the columns behind the record number of one record; defaults is the defaults row.
template <class T>
using TableRecordReader = int (*)(char** cursor, const SimTableFile& file, T* record, const T& defaults);

// Reads the named file into *file (freeing a previous one) and its records into *table: room for
// the lines plus two (at least 10) with grow step 10, the defaults row cleared, then each record
// numbered in order, read by readRecord and appended; record 0 becomes the defaults row. A file
// that cannot be read, a record number out of order, a failed record or a failed allocation gives
// 0, leaving the records read so far in the table.
template <class T>
int LoadSimTable(const char* name, SimTableFile* file, GrowArray<T>* table, T* defaults,
                 TableRecordReader<T> readRecord) {
  table->Free();
  FreeBuffer(file->data);
  file->size = 0;
  *defaults = T{};
  if (!SimFileLoad(name, &file->data, &file->size)) return 0;
  const int32_t lines = TableCountLines(*file);
  if (!table->Reserve(lines < 8 ? 10 : lines + 2, 10)) return 0;
  for (char* cursor = reinterpret_cast<char*>(file->data); cursor && *cursor; CsvNextLine(&cursor)) {
    if (*cursor < '0' || *cursor > '9') continue;
    T record{};
    if (!CsvGetInt(&cursor, &record.word[0], 0) || record.word[0] != table->count) return 0;
    if (!readRecord(&cursor, *file, &record, *defaults)) return 0;
    if (record.word[0] == 0) *defaults = record;
    if (!table->Append(record)) return 0;
  }
  return 1;
}
