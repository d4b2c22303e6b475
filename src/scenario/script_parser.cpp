/*
 * Scans script text through a bare pointer that the callers own: the readers advance it by
 * reference, while the bracket checks walk a copy and move the caller's position only on success,
 * if at all. Bracket kinds are matched one at a time by a depth counter. Faults are formatted here
 * and shown in a box, and the return value tells the caller whether to go on.
 */
#include "scenario/script_parser.h"

#include <cstdarg>
#include <cstdio>

#include "base/error_message.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "scenario/script_scene.h"

const char* ScriptNextChar(const char* p) {
  if (SjisIsLeadByte((unsigned char)p[0]) && p[1]) return p + 2;
  return p + 1;
}

void SkipBlanks(const char*& pos) {
  for (;;) {
    unsigned char c = (unsigned char)*pos;
    // The unsigned type matters: as a negative signed char, a Shift-JIS lead byte would pass the
    // test below 33 and be skipped as a blank.
    if (c != 0 && c < 33) {
      ++pos;
    } else if (c == '/' && pos[1] == '/') {
      while (*pos && *pos != '\r' && *pos != '\n') ++pos;
    } else {
      return;
    }
  }
}

static bool IsWordChar(char c) { return (c >= 'a' && c <= 'z') || c == '_'; }

int ReadWord(ScriptScene& scene, const char*& pos, char* destination) {
  int n = 0;
  while (IsWordChar(*pos)) {
    if (n == kScriptWordMax) {
      destination[n] = 0;
      ScriptFault("%s\n%d　行 制御命令が認識できなかった", scene.scriptName, scene.currentLine);
      return 0;
    }
    destination[n++] = *pos++;
  }
  destination[n] = 0;
  return 1;
}

int32_t ReadNumber(const char*& pos) {
  SkipBlanks(pos);
  uint32_t value = 0;
  // Unsigned arithmetic wraps without undefined behaviour, so 4294967297 gives 1. Digits after the
  // fifteenth stay unread at the position.
  for (int n = 0; n < 15 && *pos >= '0' && *pos <= '9'; ++n) value = value * 10u + (uint32_t)(*pos++ - '0');
  return (int32_t)value;
}

char CloseBracketOf(char bracket) {
  switch (bracket) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
  }
  return 0;
}

const char* FindCloseBracket(const ScriptScene&, const char* pos, char bracket) {
  char close = CloseBracketOf(bracket);
  int depth = 0;
  for (const char* p = pos; *p; p = ScriptNextChar(p)) {
    if (*p == bracket) {
      ++depth;
    } else if (*p == close) {
      // With "<= 0" a start inside the brackets works as well: the first unmatched close takes the
      // depth to -1 and is returned.
      if (--depth <= 0) return p;
    }
  }
  return nullptr;
}

int ChkParenthesis(ScriptScene& scene, const char*& pos, char bracket) {
  char close = CloseBracketOf(bracket);
  int depth = 0;
  for (const char* p = pos; *p && *p != '#'; p = ScriptNextChar(p)) {
    if (*p == bracket) {
      ++depth;
    } else if (*p == close) {
      if (--depth < 0) break;
      if (depth == 0) {
        pos = p + 1;
        return 1;
      }
    }
  }
  ScriptFault("%s\nChkParenthesis %d　行 括弧の数が一致しません。", scene.scriptName, scene.currentLine);
  return 0;
}

int ChkLine(ScriptScene& scene, const char* lineText) {
  static const char kOpen[3] = {'[', '(', '{'};
  // Each kind is counted on its own, so "([)]" passes. Comments are not skipped, so a bracket in
  // one counts too.
  for (char open : kOpen) {
    char close = CloseBracketOf(open);
    int depth = 0;
    for (const char* p = lineText; *p && *p != '#'; p = ScriptNextChar(p)) {
      if (*p == open) {
        ++depth;
      } else if (*p == close && --depth < 0) {
        ScriptFault("%s\nChkLine %d　行 %c : %d閉じ括弧の数が一致しません。", scene.scriptName, scene.currentLine,
                    close, 0);
        return 0;
      }
    }
    if (depth != 0) {
      ScriptFault("%s\nChkLine %d　行 %c : %d括弧の数が一致しません。", scene.scriptName, scene.currentLine, open,
                  depth);
      return 0;
    }
  }
  return 1;
}

void ScriptFault(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // Passed as an argument and not as the format, so a "%" copied from script text is printed as it
  // stands.
  ErrorMessage("np err", "%s", text);
}

void ScriptWarning(ScriptScene& scene, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(scene.messageBuffer, sizeof scene.messageBuffer, format, args);
  va_end(args);
  ShowMessageBox(scene.messageBuffer, "Error !!", kMbIconExclamation);
}

void CopyScriptExcerpt(char* out, const char* p, int count) {
  int n = 0;
  while (n < count && p[n]) {
    out[n] = p[n];
    ++n;
  }
  out[n] = 0;
}
