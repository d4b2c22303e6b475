// qk-dcn: writes a strategy screen layout (".dcn") from a short text description, with the game's
// own record writer.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "strategy/dcn_layout.h"
#include "tool_files.h"

namespace {

// Turns a line-based description into one buffer, a header followed by the item records, and
// writes it in a single call. main passes the two paths to Make, which splits each line into
// words, fills the header itself and leaves item lines to ReadItem. Items are collected first
// because the header carries their count, so encoding starts only once the whole text has parsed.
// A malformed line ends the run before any output, with the file name and line number in the
// message.
const char kTool[] = "qk-dcn";

int Usage(FILE* to) {
  std::fprintf(to,
               "usage: qk-dcn DESCRIPTION OUT.dcn\n"
               "The description is a text file of lines ('#' starts a comment):\n"
               "  origin X Y                  added to every item's position\n"
               "  clickmap                    the layout keeps a click map\n"
               "  base NAME | part0 NAME | part1 NAME   the pictures, beside the layout\n"
               "  item TYPE GROUP ID X Y W H SX SY [OPTION...]\n"
               "      TYPE: picture button hover radio hgauge vgauge text check\n"
               "      SX SY: frame 0 in the part image; OPTION: image N, state N, hidden,\n"
               "      link INDEX MODE, clickmapped\n");
  // Help that was asked for goes to stdout and counts as success; on stderr the same text means a
  // bad command line and gives 2.
  return to == stderr ? 2 : 0;
}

bool Number(const std::string& word, long& out) {
  char* end = nullptr;
  // strtol stops at the first character it cannot use, so only a word read to its end passes: "12"
  // does, "12x" does not. An empty word would also end at its terminator, hence the extra test
  // below.
  out = std::strtol(word.c_str(), &end, 10);
  return !word.empty() && *end == 0;
}

int TypeOf(const std::string& name) {
  // The position in this table is the type number stored in the item, from 0 for "picture" to 7
  // for "check", so reordering the names changes the files written.
  static const char* const kNames[] = {"picture", "button", "hover", "radio", "hgauge", "vgauge", "text", "check"};
  for (int i = 0; i < 8; ++i)
    if (name == kNames[i]) return i;
  return -1;
}

void SetName(char* field, const std::string& name) { std::snprintf(field, kDcnNameBytes, "%s", name.c_str()); }

// One item line; an error text when it is malformed.
std::string ReadItem(const std::vector<std::string>& w, DcnItem* item) {
  // Ten words are the keyword, the type and eight numbers; the options therefore start at w[10].
  if (w.size() < 10) return "item TYPE GROUP ID X Y W H SX SY [OPTION...]";
  *item = DcnDefaultItem();
  item->inUse = 1;
  item->type = TypeOf(w[1]);
  if (item->type < 0) return "unknown item type '" + w[1] + "'";
  long v[8];
  for (int i = 0; i < 8; ++i)
    if (!Number(w[2 + i], v[i])) return "'" + w[2 + i] + "' is no number";
  item->group = (int32_t)v[0];
  item->id = (int32_t)v[1];
  item->x = (int32_t)v[2];
  item->y = (int32_t)v[3];
  item->w = (int32_t)v[4];
  item->h = (int32_t)v[5];
  item->sx = (int32_t)v[6];
  item->sy = (int32_t)v[7];
  // An option with values moves i past them. One whose value is absent or not a number matches no
  // branch, so a trailing "image" is reported as an unknown option.
  for (size_t i = 10; i < w.size(); ++i) {
    long n = 0, m = 0;
    if (w[i] == "hidden") {
      item->visible = 0;
    } else if (w[i] == "clickmapped") {
      item->clickMapped = 1;
    } else if ((w[i] == "image" || w[i] == "state") && i + 1 < w.size() && Number(w[i + 1], n)) {
      (w[i] == "image" ? item->image : item->state) = (int32_t)n;
      ++i;
    } else if (w[i] == "link" && i + 2 < w.size() && Number(w[i + 1], n) && Number(w[i + 2], m)) {
      item->link = (int32_t)n;
      item->linkMode = (int32_t)m;
      i += 2;
    } else {
      return "unknown option '" + w[i] + "'";
    }
  }
  return "";
}

int Make(const std::string& in, const std::string& out) {
  std::string text;
  if (!ReadToolFile(in, text)) return ToolFail(kTool, "cannot read " + in);
  DcnHeader header;
  std::vector<DcnItem> items;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // Without a '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::istringstream s(line);
    std::vector<std::string> w;
    for (std::string word; s >> word;) w.push_back(word);
    if (w.empty()) continue;
    const std::string where = in + ":" + std::to_string(number) + ": ";
    long x = 0, y = 0;
    // The origin is only stored in the header: item positions are written as given, and the last
    // origin line wins.
    if (w[0] == "origin" && w.size() == 3 && Number(w[1], x) && Number(w[2], y)) {
      header.originX = (int32_t)x;
      header.originY = (int32_t)y;
    } else if (w[0] == "clickmap" && w.size() == 1) {
      header.clickMap = 1;
    } else if ((w[0] == "base" || w[0] == "part0" || w[0] == "part1") && w.size() == 2) {
      // The field also needs room for the terminating null, and SetName would cut a longer name
      // without a word.
      if (w[1].size() >= kDcnNameBytes) return ToolFail(kTool, where + "a picture name takes at most 31 bytes");
      // The inner comparison gives 0 for part0 and 1 for part1, which is the index into partImage.
      SetName(w[0] == "base" ? header.baseImage : header.partImage[w[0] == "part1"], w[1]);
    } else if (w[0] == "item") {
      DcnItem item;
      const std::string error = ReadItem(w, &item);
      if (!error.empty()) return ToolFail(kTool, where + error);
      items.push_back(item);
    } else {
      return ToolFail(kTool, where + "unknown line '" + w[0] + "'");
    }
  }
  header.count = (uint32_t)items.size();
  // The buffer gets its full size at once, as the writers fill it in place: item 0 starts at
  // kDcnHeaderBytes, item 1 kDcnItemBytes later.
  std::string bytes(kDcnHeaderBytes + items.size() * kDcnItemBytes, '\0');
  WriteDcnHeader(&header, (uint8_t*)bytes.data());
  for (size_t i = 0; i < items.size(); ++i) {
    WriteDcnItem(&items[i], (uint8_t*)bytes.data() + kDcnHeaderBytes + i * kDcnItemBytes);
  }
  return WriteToolFile(out, bytes) ? 0 : ToolFail(kTool, "cannot write " + out);
}

}  // namespace

int main(int argc, char** argv) {
  ToolInit();
  if (argc == 2 && std::string(argv[1]) == "--help") return Usage(stdout);
  if (argc != 3) return Usage(stderr);
  return Make(argv[1], argv[2]);
}
