/*
 * Reads script arguments straight from the script text, moving the caller's position past what was
 * taken. The keyed readers share one test and one search for the closing bracket, so an absent
 * optional argument leaves the position alone and the next reader can try the same place. The list
 * readers pick one item by counting commas: ReadParam takes plain numbers within short distances,
 * ReadEntryParam hands its item to the expression evaluator. Quoted text ends up in the scene and
 * keyed text in a static buffer, so the next read of the same kind overwrites it.
 */
#include "scenario/script_args.h"

#include <cstring>

#include "base/error_message.h"
#include "platform/sjis.h"
#include "scenario/script_expression.h"
#include "scenario/script_parser.h"
#include "scenario/script_scene.h"

namespace {

// The value of a decimal text as the C runtime reads it: blanks, an optional sign, digits up to the
// first other character (wrapping to 32 bits); no digits give 0.
int32_t DecimalValue(const char* p) {
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // The sum is unsigned because signed overflow would be undefined; a minus sign is applied at the
  // end as 0 - value, so "-12" collects 12 and returns -12.
  uint32_t value = 0;
  while (*p >= '0' && *p <= '9') value = value * 10u + (uint32_t)(*p++ - '0');
  return (int32_t)(negative ? 0u - value : value);
}

// The "]" that ends the text starting at p, or the NUL.
const char* FindBracketEnd(const char* p) {
  while (*p && *p != ']') p = ScriptNextChar(p);
  return p;
}

// A keyed argument "[K...]" at pos: the start of its text (behind the key) and its "]" (or the NUL).
bool FindKeyed(const char* pos, char key, const char** text, const char** close) {
  if (*pos != '[') return false;
  char c = pos[1];
  // A bracket followed by a line end or the NUL holds no key, and stopping here also keeps pos + 2
  // inside the text.
  if (c == '\r' || c == '\n' || c == 0) return false;
  char lower = (key >= 'A' && key <= 'Z') ? (char)(key + 32) : key;
  if (c != key && c != lower) return false;
  *text = pos + 2;
  *close = FindBracketEnd(pos + 2);
  return true;
}

// From a keyed argument's "]" to the next "[" or ";" (or the NUL).
const char* NextArgument(const char* close) {
  const char* p = close;
  while (*p && *p != '[' && *p != ';') p = ScriptNextChar(p);
  return p;
}

}  // namespace

int ReadBracketString(char* destination, const char*& pos, int capacity) {
  destination[0] = 0;
  if (*pos != '[') return 0;
  const char* p = pos + 1;
  if (p[0] == '\r' && p[1] == '\n') p += 2;
  const char* close = FindBracketEnd(p);
  // Without a "]" the position has not moved yet; from the next line on it is behind the "]", so a
  // text that is too long is still stepped over.
  if (!*close) return 0;
  pos = close + 1;
  size_t length = (size_t)(close - p);
  // One byte is kept for the NUL: a capacity of 16 takes at most 15 bytes. The test on capacity
  // comes first because 0 - 1 would wrap to a huge size.
  if (capacity <= 0 || length > (size_t)capacity - 1) return 0;
  std::memcpy(destination, p, length);
  destination[length] = 0;
  return 1;
}

int ReadBracketInt(int32_t* value, const char*& pos) {
  char text[16];
  if (!ReadBracketString(text, pos, sizeof text)) {
    *value = 0;
    return 0;
  }
  *value = DecimalValue(text);
  return 1;
}

const char* ReadKeyedText(const char*& pos, char key) {
  static char buffer[256];
  buffer[0] = 0;
  const char* text;
  const char* close;
  if (!FindKeyed(pos, key, &text, &close)) return buffer;
  // The buffer is bounded: a longer text is cut before a character that would not fit whole.
  size_t n = 0;
  for (const char* p = text; p < close;) {
    const char* next = ScriptNextChar(p);
    size_t length = (size_t)(next - p);
    if (n + length > sizeof buffer - 1) break;
    std::memcpy(buffer + n, p, length);
    n += length;
    p = next;
  }
  buffer[n] = 0;
  pos = NextArgument(close);
  return buffer;
}

int32_t ReadKeyedInt(const char*& pos, char key) {
  const char* text;
  const char* close;
  // A present argument without digits gives 0. A written "[K-1]" also gives -1, but only an absent
  // argument leaves the position where it was.
  if (!FindKeyed(pos, key, &text, &close)) return -1;
  int32_t value = DecimalValue(text);
  pos = NextArgument(close);
  return value;
}

int ReadFlag(const char*& pos, char key) {
  const char* text;
  const char* close;
  if (!FindKeyed(pos, key, &text, &close)) return 0;
  // Unlike the other keyed readers, this one stops right behind the "]" and does not search for
  // the next "[" or ";".
  pos = *close ? close + 1 : close;
  return 1;
}

int ReadQuoted(ScriptScene& scene, const char*& pos) {
  const char* p = pos;
  int i = 0;
  while (i < 6 && p[i] && p[i] != '"') ++i;
  if (i < 6 && p[i] == '"') {
    p += i + 1;
  } else {
    ScriptFault("%s\n%d　行 \"　が有りません。mes read", scene.scriptName, scene.currentLine);
    p += i;
  }
  char* out = scene.quotedText;
  const int capacity = (int)sizeof scene.quotedText - 1;
  int n = 0;
  auto put = [&](char c) {
    if (n < capacity) out[n++] = c;
  };
  for (;;) {
    char c = *p;
    if (!c) {
      pos = p;
      break;
    }
    if (c == '"') {
      ++p;
      // The character behind the closing quote, such as "," or ")", is stepped over too; CtlMsgBox
      // looks back at it to learn whether arguments follow.
      if (*p) ++p;
      pos = p;
      break;
    }
    if (c == ')') {
      pos = p + 1;
      break;
    }
    // A two-byte character is taken whole, since its second byte can have the value of a backslash
    // and would otherwise be read as an escape. Text beyond the capacity is dropped but still
    // read, so the position reaches the end of the string.
    if (SjisIsLeadByte((unsigned char)c) && p[1]) {
      if (n + 2 <= capacity) {
        out[n++] = p[0];
        out[n++] = p[1];
      }
      p += 2;
    } else if (c == '\t') {
      ++p;
    } else if (c == '\r' && p[1] == '\n') {
      put('\n');
      p += 2;
    } else if (c == '\\') {
      // Before any other character the backslash alone is dropped and the next turn reads that
      // character as usual, so a quote behind a backslash still ends the string.
      ++p;
      if (*p == '\\') {
        put('\\');
        ++p;
      } else if (*p == 'n') {
        put('\n');
        ++p;
      } else if (*p == 't') {
        put('\t');
        ++p;
      }
    } else {
      put(c);
      ++p;
    }
  }
  out[n] = 0;
  return 1;
}

int32_t ReadParam(ScriptScene& scene, const char*& pos, int n, char bracket, int* ok) {
  const char bracketText[2] = {bracket, 0};
  char close = CloseBracketOf(bracket);
  if (ok) *ok = 0;
  const char* p = pos;
  int i = 0;
  while (i < 3 && p[i] && p[i] != bracket) ++i;
  if (i == 3 || p[i] != bracket) {
    ScriptFault("%s\nReadParam \n%d　行\n %s　が有りません。", scene.scriptName, scene.currentLine, bracketText);
    return 0;
  }
  const char* item = p + i + 1;
  for (int k = 0, commas = 0; commas < n; ++k) {
    if (k >= 31 || !item[k]) {
      ScriptFault("%s\nReadParam \n%d　行 指定の引数が見つかりません", scene.scriptName, scene.currentLine);
      return 0;
    }
    if (item[k] == close) {
      ScriptFault("%s\nReadParam \n%d　行 引数リストに間違いがあります", scene.scriptName, scene.currentLine);
      return 0;
    }
    // For item 1 of "(12,7)" the comma is found at k = 2 and item moves on to "7)". Item 0 needs
    // no comma, so the loop does not run for it.
    if (item[k] == ',' && ++commas == n) item += k + 1;
  }
  int32_t value = ReadNumber(item);
  int k = 0;
  while (k < 30 && item[k] && item[k] != close) ++k;
  if (k == 30 || item[k] != close) {
    ScriptFault("%s\nReadParam \n%d　行 %s　が有りません。", scene.scriptName, scene.currentLine, bracketText);
    return 0;
  }
  pos = item + k + 1;
  if (ok) *ok = 1;
  return value;
}

int32_t ReadEntryParam(ScriptScene& scene, const char*& pos, int n, char bracket) {
  const char* p = pos;
  SkipBlanks(p);
  if (*p != bracket) {
    ErrorMessage(nullptr, "ReadEntryParam");
    char excerpt[21];
    CopyScriptExcerpt(excerpt, p > scene.textStart ? p - 1 : p, 20);
    ScriptWarning(scene, "%s", excerpt);
    return 0;
  }
  const char* close = FindCloseBracket(scene, p, bracket);
  const char* end = close ? close : p + std::strlen(p);
  // Item 0 is evaluated from the bracket itself (the evaluator steps over it); item n from behind
  // the n-th comma, commas counted at every depth.
  const char* item = p;
  for (int commas = 0; commas < n;) {
    item = ScriptNextChar(item);
    if (item >= end) {
      pos = close ? close + 1 : end;
      return 0;
    }
    if (*item == ',') ++commas;
  }
  if (*item == ',') ++item;
  int32_t value = calc(scene, item);
  // The position follows from the matching bracket and not from where the evaluator stopped, so
  // reading one item passes the entire list. To read several items, start each call from a fresh
  // copy of the position, as CtlRandom does.
  pos = close ? close + 1 : end;
  return value;
}
