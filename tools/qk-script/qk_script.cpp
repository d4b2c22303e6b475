// qk-script: turns a scenario script's text into the stored ".cs" form and back, with the game's own
// byte shift.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sjis.h"
#include "scenario/script_file.h"
#include "tool_files.h"

namespace {

const char kTool[] = "qk-script";

// The result is the exit status: 0 when help was asked for and goes to stdout, 2 when a wrong
// command line sends the text to stderr.
int Usage(FILE* to) {
  std::fprintf(to,
               "usage: qk-script encode [--utf8] IN.txt OUT.cs   the text to the stored form\n"
               "       qk-script decode [--utf8] IN.cs OUT.txt   the stored form back to the text\n"
               "The text is Shift-JIS; with --utf8 it is UTF-8 (converted to Shift-JIS when encoding,\n"
               "from it when decoding). The byte shift is ScriptShift of the section [Format] of the\n"
               "settings file, with the game's default.\n");
  return to == stderr ? 2 : 0;
}

// The output is written as the last step, so a failed read or conversion leaves an existing OUT
// file as it was.
int Encode(const std::string& in, const std::string& out, bool utf8) {
  std::string text;
  if (!ReadToolFile(in, text)) return ToolFail(kTool, "cannot read " + in);
  if (utf8) {
    // Drops a leading UTF-8 byte order mark, which is no part of the script and would otherwise go
    // through the conversion as a character. A text shorter than three bytes compares unequal and
    // is kept.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    std::string sjis;
    if (!Utf8ToSjis(text, sjis)) return ToolFail(kTool, in + ": not UTF-8, or holds characters without a Shift-JIS form");
    text = std::move(sjis);
  }
  // The shift changes the bytes in place and keeps their number. It follows the conversion because
  // the stored form is made of Shift-JIS bytes.
  ScriptEncodeBytes((uint8_t*)text.data(), text.size());
  if (!WriteToolFile(out, text)) return ToolFail(kTool, "cannot write " + out);
  return 0;
}

int Decode(const std::string& in, const std::string& out, bool utf8) {
  std::string text;
  if (!ReadToolFile(in, text)) return ToolFail(kTool, "cannot read " + in);
  // The reverse order of Encode: the bytes are Shift-JIS only once the shift is undone, so the
  // conversion has to wait.
  ScriptDecodeBytes((uint8_t*)text.data(), text.size());
  if (utf8) text = SjisToUtf8(text);
  if (!WriteToolFile(out, text)) return ToolFail(kTool, "cannot write " + out);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  ToolInit();
  if (argc >= 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) return Usage(stdout);
  std::string command = argc >= 2 ? argv[1] : "";
  // Index of the input file's argument: 2, or 3 after --utf8. Exactly two names must follow, so
  // argc is 4 or 5, and anything else shows the usage.
  int first = 2;
  bool utf8 = argc >= 3 && !std::strcmp(argv[2], "--utf8");
  if (utf8) ++first;
  if (argc != first + 2) return Usage(stderr);
  if (command == "encode") return Encode(argv[first], argv[first + 1], utf8);
  if (command == "decode") return Decode(argv[first], argv[first + 1], utf8);
  return Usage(stderr);
}
