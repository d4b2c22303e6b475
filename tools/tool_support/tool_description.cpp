// Description lines and flip-book files of the drawing tools.
#include "tool_description.h"

#include "tool_files.h"

int ReadToolDescription(const char* tool, const std::string& path,
                        const std::function<bool(const std::string& word, std::istringstream& rest)>& line) {
  std::string text;
  if (!ReadToolFile(path, text)) return ToolFail(tool, "cannot read " + path);
  std::istringstream lines(text);
  std::string raw;
  for (int number = 1; std::getline(lines, raw); ++number) {
    // Without a '#', find returns npos and substr keeps the whole line.
    raw = raw.substr(0, raw.find('#'));
    std::istringstream rest(raw);
    std::string word;
    if (!(rest >> word)) continue;
    // Stops at the first refused line; the callback has already taken the lines before it.
    if (!line(word, rest)) return ToolFail(tool, path + ":" + std::to_string(number) + ": bad line '" + raw + "'");
  }
  return 0;
}

std::string SheetNameOf(const std::string& lpcPath) {
  // With no separator, npos + 1 wraps to 0 and the whole path is kept. "out/knight.lpc" gives
  // "knight" in the end, and "a.b.lpc" gives "a.b".
  const std::string file = lpcPath.substr(lpcPath.find_last_of("/\\") + 1);
  return file.substr(0, file.find_last_of('.'));
}

int WriteFlipBook(const char* tool, const std::string& amfPath, const std::vector<uint8_t>& set,
                  const std::string& lpcPath, const std::vector<uint8_t>& sheet) {
  // The sheet goes first; if it fails, the set is not written.
  if (!WriteToolFile(lpcPath, std::string(sheet.begin(), sheet.end())) ||
      !WriteToolFile(amfPath, std::string(set.begin(), set.end())))
    return ToolFail(tool, "cannot write " + amfPath + " or " + lpcPath);
  return 0;
}
