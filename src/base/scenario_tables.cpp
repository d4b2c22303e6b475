/*
 * Turns a text file into two fixed-size tables. ReadScenarioTables clears the tables, loads the
 * file whole and walks it line by line. ReadLine then sorts an entry by its first word and appends
 * it to the matching table, raising that table's count. An entry that does not fit changes
 * nothing, so the tables hold only complete names and codes, in file order.
 */
#include "base/scenario_tables.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/error_message.h"
#include "base/file_access.h"
#include "platform/sjis.h"

namespace {

const char kFile[] = "Data\\ScenarioData.txt";

bool IsSpeakerCode(const std::string& code) {
  if (code.size() != 3) return false;
  for (char c : code)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

// One line; false when it is not an entry that fits.
bool ReadLine(const std::string& line, ScenarioTables* t) {
  const size_t space = line.find(' ');
  const std::string word = line.substr(0, space);
  std::string value = space == std::string::npos ? "" : line.substr(space + 1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
  if (word == "page") {
    std::string sjis;
    // The size test leaves room for the terminator: a 23-byte name fills the 24 bytes, a 24-byte
    // name is refused.
    if (value.empty() || !Utf8ToSjis(value, sjis) || sjis.size() >= kScenarioPageNameSize ||
        t->pageCount >= kScenarioPageCount)
      return false;
    std::memcpy(t->pageNames[t->pageCount++], sjis.c_str(), sjis.size() + 1);
    return true;
  }
  if (word == "speaker") {
    if (!IsSpeakerCode(value) || t->speakerCount >= kScenarioSpeakerCount) return false;
    // Three letters plus the terminator fill the four bytes.
    std::memcpy(t->speakers[t->speakerCount++], value.c_str(), 4);
    return true;
  }
  return false;
}

}  // namespace

int ReadScenarioTables(ScenarioTables* tables) {
  std::memset(tables, 0, sizeof *tables);
  if (!FileExists(kFile)) return 0;
  uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!FileReadAll(kFile, &data, &size)) return 0;
  const std::string text((const char*)data, size);
  std::free(data);
  int number = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    // Steps past the newline; after an unterminated last line this lands beyond the end and stops
    // the loop.
    at = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (!ReadLine(line, tables))
      ErrorMessage("ScenarioData", "Data\\ScenarioData.txt の %d 行目が読めません。\n%s", number,
                   Utf8ToSjis(line).c_str());
  }
  return 1;
}
