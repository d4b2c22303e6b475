/*
 * Carries out the control statements of a script by changing the caller's read position and the
 * stacks kept in the scene. FindControlWord gives an index, and RunControlWord calls that word's
 * handler, which typically evaluates an argument and then skips a block or jumps. A gosub saves
 * its way back as a text offset and a brace depth; a while saves its start and end in a pair of
 * slots. LeaveLoop, PopLoop and GosubReturn undo these entries. Loops also record the number of
 * pending gosubs, which ties the two stacks together.
 */
#include "scenario/script_control.h"

#include <cstdio>
#include <cstring>

#include "base/error_message.h"
#include "base/game_rand.h"
#include "scenario/game_mode.h"
#include "scenario/save_snapshot.h"
#include "scenario/script_args.h"
#include "scenario/script_expression.h"
#include "scenario/script_parser.h"
#include "scenario/script_scene.h"

namespace {

bool IsWordChar(char c) { return (c >= 'a' && c <= 'z') || c == '_'; }

// True when the word at p is exactly `word`.
bool WordIs(const char* p, const char* word) {
  size_t n = std::strlen(word);
  // The character behind the word must not continue it: "else{" and "else if" match "else", while
  // "elsewhere" does not.
  return std::strncmp(p, word, n) == 0 && !IsWordChar(p[n]);
}

// Behind the block whose "{" stands at brace, and the blanks after it (the text end when it never
// closes).
const char* SkipBlock(const ScriptScene& scene, const char* brace) {
  const char* close = FindCloseBracket(scene, brace, '{');
  if (!close) return brace + std::strlen(brace);
  const char* p = close + 1;
  SkipBlanks(p);
  return p;
}

// Behind the next ";" (the text end when there is none).
const char* BehindSemicolon(const char* p) {
  while (*p && *p != ';') p = ScriptNextChar(p);
  return *p ? p + 1 : p;
}

// The target of "gosub" or "goto": its block's "{", or null after the box (statement named by word).
const char* JumpTarget(ScriptScene& scene, int32_t target, const char* word) {
  // The range is tested before the table is read, because the target is the result of a script
  // expression and can be any number.
  if (target < 0 || target >= kScriptLineCount || !scene.lineTable[target]) {
    ErrorMessage("ERROR", "%s\n%d 行 %d 行は存在しません", word, (int)scene.currentLine, target);
    return nullptr;
  }
  if (!ChkLine(scene, scene.lineTable[target])) return nullptr;
  const char* brace = LineEntryBrace(scene.lineTable[target]);
  if (!brace) ErrorMessage("ERROR", "%s\n%d　行　{ がみつかりません", word, target);
  return brace;
}

// The position is put on the "{" itself and not behind it, which is why the brace depth starts
// again from 0.
void JumpTo(ScriptScene& scene, int32_t target, const char* brace, const char*& pos) {
  scene.currentLine = (uint32_t)target;
  scene.braceDepth = 0;
  pos = brace;
}

void ClearStacks(ScriptScene& scene) {
  for (int i = 0; i < kScriptStackSize; ++i) {
    scene.gosubReturn[i] = 0;
    scene.gosubDepths[i] = 0;
    scene.whileSlots[i] = 0;
    scene.whileDepths[i] = 0;
  }
  scene.caseCount = 0;
  scene.whileDepth = 0;
  scene.gosubDepth = 0;
}

int CtlIf(ScriptScene& scene, const char*& pos, const char*) {
  int32_t condition = calc(scene, pos);
  SkipBlanks(pos);
  if (condition) return 0;
  if (*pos == '{') {
    pos = SkipBlock(scene, pos);
    // Stepping over "else" here lets its branch run as ordinary statements. An "else" that is met
    // as a control word therefore follows a branch that was taken, and CtlElse skips its block.
    if (WordIs(pos, "else")) pos += 4;
  } else {
    pos = BehindSemicolon(pos);
  }
  return 0;
}

// Reached only after a taken branch.
int CtlElse(ScriptScene& scene, const char*& pos, const char*) {
  SkipBlanks(pos);
  if (*pos == '{') {
    pos = SkipBlock(scene, pos);
  } else if (!WordIs(pos, "if")) {
    pos = BehindSemicolon(pos);
  }
  return 0;
}

int CtlGosub(ScriptScene& scene, const char*& pos, const char*) {
  int32_t target = calc(scene, pos);
  const char* brace = JumpTarget(scene, target, "gosub");
  if (!brace) return 0;
  if (scene.gosubDepth >= (uint32_t)kScriptStackSize) {
    // Full: the jump is refused rather than made without a way back.
    ErrorMessage("ERROR", "簡易言語スタックオーバーフロー");
    return 0;
  }
  // The target and the room on the stack have been checked by now, so a refused gosub leaves the
  // stack as it was. The offset is taken before JumpTo changes the position, which now stands
  // behind the evaluated target; the brace depth is saved because JumpTo clears it.
  uint32_t top = scene.gosubDepth++;
  scene.gosubReturn[top] = ScriptOffset(scene, pos);
  scene.gosubDepths[top] = scene.braceDepth;
  // This box is an early notice when the stack is nearly full; the jump is still made.
  if (scene.gosubDepth >= (uint32_t)kScriptStackSize - 2) ErrorMessage("ERROR", "簡易言語スタックオーバーフロー");
  JumpTo(scene, target, brace, pos);
  return 0;
}

int CtlGoto(ScriptScene& scene, const char*& pos, const char*) {
  int32_t target = calc(scene, pos);
  // A goto leaves nothing to come back to: pending gosubs and open loops are dropped before the
  // target is looked up, so they are gone even when the jump is refused.
  ClearStacks(scene);
  const char* brace = JumpTarget(scene, target, "goto");
  if (brace) JumpTo(scene, target, brace, pos);
  return 0;
}

int CtlSwitch(ScriptScene&, const char*&, const char*) {
  ErrorMessage(nullptr, "switch 使用禁止");
  return 0;
}

// Nothing pushes case values, so every "case" compares with 0 and reports itself.
int CtlCase(ScriptScene& scene, const char*& pos, const char*) {
  const char* behindWord = pos;
  int32_t value = calc(scene, pos);
  bool open = scene.caseCount > 0 && scene.caseCount <= (uint32_t)kScriptStackSize;
  int32_t top = open ? (int32_t)scene.caseValues[scene.caseCount - 1] : 0;
  ErrorMessage(nullptr, "CASE %d 行　RESULT = %dです", top, value);
  if (!open) ErrorMessage(nullptr, "不正なcaseです");
  SkipBlanks(pos);
  if (*pos != '{') {
    ErrorMessage(nullptr, "%d 行　case には｛　が必要です。設計仕様", (int)scene.currentLine);
    pos = behindWord;
    return 0;
  }
  if (value != top) pos = SkipBlock(scene, pos);
  return 0;
}

int CtlWhile(ScriptScene& scene, const char*& pos, const char* wordStart) {
  const char* behindWord = pos;
  int32_t condition = calc(scene, pos);
  SkipBlanks(pos);
  if (*pos != '{') {
    ErrorMessage("ERROR", "%d 行　while には｛　が必要です。設計仕様", (int)scene.currentLine);
    pos = behindWord;
    return 0;
  }
  if (!condition) {
    pos = SkipBlock(scene, pos);
    return 0;
  }
  // A loop takes two entries, so the last depth that still has room is kScriptStackSize - 2, which
  // fills the final pair.
  if (scene.whileDepth > (uint32_t)kScriptStackSize - 2) {
    // Full: the loop is not entered rather than entered without its slots.
    ErrorMessage("ERROR", "簡易言語ネストスタックオーバーフロー");
    pos = SkipBlock(scene, pos);
    return 0;
  }
  const char* close = FindCloseBracket(scene, pos, '{');
  uint32_t k = scene.whileDepth;
  // The first slot points at the word "while" itself, so that running from there evaluates the
  // condition again; the second points behind the closing bracket, where LeaveLoop continues. The
  // outermost loop uses slots 0 and 1 and leaves whileDepth at 2.
  scene.whileSlots[k] = ScriptOffset(scene, wordStart);
  scene.whileSlots[k + 1] = ScriptOffset(scene, close ? close + 1 : scene.textEnd);
  // The loop's first depth word holds the gosubs pending when it opened, so that a gosub's
  // return closes the loops opened inside it (saved with the rest; older saves hold 0 there).
  scene.whileDepths[k] = scene.gosubDepth;
  scene.whileDepths[k + 1] = scene.braceDepth;
  scene.whileDepth += 2;
  if (scene.whileDepth >= (uint32_t)kScriptStackSize - 2) ErrorMessage("ERROR", "簡易言語ネストスタックオーバーフロー");
  return 0;
}

int CtlBreak(ScriptScene& scene, const char*& pos, const char*) {
  LeaveLoop(scene, pos);
  return 0;
}

int CtlCalc(ScriptScene& scene, const char*& pos, const char*) {
  calc(scene, pos);
  return 0;
}

int CtlReturn(ScriptScene& scene, const char*&, const char*) {
  scene.returnFlag = 1;
  return 0;
}

int CtlLoadTxt(ScriptScene& scene, const char*& pos, const char*) {
  if (gGameMode == kModeSceneReplay) {
    // The scene replay plays one scene only: the next script is not loaded.
    while (*pos && *pos != ')') pos = ScriptNextChar(pos);
    if (*pos) ++pos;
    return 1;
  }
  ReadQuoted(scene, pos);
  // The name was just read into the scene's quoted text. A failed load stops the script with -1
  // before the reset and the save snapshot, which are done only for a script that was loaded.
  if (!ScriptLoad(scene, scene.quotedText)) return -1;
  ScriptReset(scene);
  TakeSaveSnapshot();
  return 0;
}

int CtlExit(ScriptScene& scene, const char*&, const char*) {
  ClearStacks(scene);
  scene.braceDepth = 0;
  // This is the flag that "return" sets, but with the stacks cleared there is no gosub left to go
  // back to.
  scene.returnFlag = 1;
  return 0;
}

int CtlRandom(ScriptScene& scene, const char*& pos, const char*) {
  // Each read moves its position behind the whole list, so all three start from a copy of pos.
  // With "(5, 1, 6)" the variable index is 5 and the range is given by 1 and 6; an index out of
  // range drops the drawn value.
  const char* p = pos;
  int32_t variable = ReadEntryParam(scene, p, 0, '(');
  p = pos;
  int32_t low = ReadEntryParam(scene, p, 1, '(');
  p = pos;
  int32_t high = ReadEntryParam(scene, p, 2, '(');
  int32_t value = RandomRange(low, high);
  if (variable >= 0 && variable < kScriptVarCount) scene.W[variable] = value;
  pos = p;
  return 0;
}

// Fills a script's format with integers. Only integer conversions (%d %u %x %X %c, with flags and a
// width) take arguments; anything else, %s and %n among them, is shown as written, so a script's
// text can never make the formatter read or write memory.
void FormatIntegers(char* out, size_t size, const char* format, const int32_t* args, int argCount) {
  size_t n = 0;
  int next = 0;
  const char* p = format;
  // One byte stays free for the closing NUL, so size must be at least 1. Text that does not fit is
  // cut.
  while (*p && n + 1 < size) {
    if (*p != '%') {
      out[n++] = *p++;
      continue;
    }
    if (p[1] == '%') {
      out[n++] = '%';
      p += 2;
      continue;
    }
    const char* q = p + 1;
    while (*q && std::strchr("-+ 0#", *q)) ++q;
    int widthDigits = 0;
    while (*q >= '0' && *q <= '9') ++q, ++widthDigits;
    // The end of the text is tested first because strchr also finds the NUL. At most 12 characters
    // before the letter fit conversion with its NUL, and a width of up to 999 fits piece. "%05d"
    // passes with one width digit and shows 42 as 00042; a refused "%" is copied alone and the
    // rest follows as plain text.
    if (!*q || !std::strchr("duxXc", *q) || widthDigits > 3 || q - p > 12) {
      out[n++] = *p++;
      continue;
    }
    char conversion[16];
    std::memcpy(conversion, p, (size_t)(q - p + 1));
    conversion[q - p + 1] = 0;
    // A conversion without an argument left shows 0 instead of reading past the array.
    int32_t value = next < argCount ? args[next] : 0;
    ++next;
    char piece[1024];
    int length = *q == 'd' ? std::snprintf(piece, sizeof piece, conversion, value)
                 : *q == 'c' ? std::snprintf(piece, sizeof piece, conversion, value & 0xFF)
                             : std::snprintf(piece, sizeof piece, conversion, (uint32_t)value);
    for (int i = 0; i < length && i < (int)sizeof piece - 1 && n + 1 < size; ++i) out[n++] = piece[i];
    p = q + 1;
  }
  out[n] = 0;
}

int CtlMsgBox(ScriptScene& scene, const char*& pos, const char*) {
  ReadQuoted(scene, pos);
  int32_t args[8] = {};
  int count = 0;
  // ReadQuoted has stepped over the character behind the closing quote. If that was ")" the
  // statement is finished; after a "," the position stands on the first argument.
  if (*pos && pos[-1] != ')') {
    while (count < 8) {
      args[count++] = calc(scene, pos);
      // The character just passed tells whether the list goes on: only a "," leads to another
      // value, up to eight.
      if (pos[-1] != ',' || !*pos) break;
    }
    // When the list did not end at its ")", for example because it has more than eight values, the
    // rest is skipped up to and including the ")".
    if (pos[-1] != ')') {
      while (*pos && *pos != ')') pos = ScriptNextChar(pos);
      if (*pos) ++pos;
    }
  }
  char text[1024];
  FormatIntegers(text, sizeof text, scene.quotedText, args, count);
  // The finished text is passed as an argument and not as the format, so a "%" left in it is not
  // interpreted a second time.
  ErrorMessage(nullptr, "%s", text);
  return 0;
}

typedef int (*ControlHandler)(ScriptScene&, const char*&, const char*);

struct ControlWord {
  const char* word;
  ControlHandler handler;
};

// The row number is the index that FindControlWord returns and RunControlWord uses. The size 14 is
// repeated in the search loop, so a new word changes both.
const ControlWord kControlWords[14] = {
    {"if", CtlIf},         {"else", CtlElse},     {"gosub", CtlGosub},      {"goto", CtlGoto},
    {"switch", CtlSwitch}, {"case", CtlCase},     {"while", CtlWhile},      {"break", CtlBreak},
    {"calc", CtlCalc},     {"return", CtlReturn}, {"load_txt", CtlLoadTxt}, {"exit", CtlExit},
    {"random", CtlRandom}, {"msg_box", CtlMsgBox},
};

}  // namespace

int FindControlWord(const char* word) {
  for (int i = 0; i < 14; ++i) {
    if (std::strcmp(kControlWords[i].word, word) == 0) return i;
  }
  return -1;
}

int RunControlWord(int index, ScriptScene& scene, const char*& pos, const char* wordStart) {
  // The index is not checked here; the caller has to sort out the -1 of an unknown word first.
  return kControlWords[index].handler(scene, pos, wordStart);
}

const char* LineEntryBrace(const char* entry) {
  for (int i = 0; i < 16 && entry[i]; ++i) {
    if (entry[i] == '{') return entry + i;
  }
  return nullptr;
}

void LeaveLoop(ScriptScene& scene, const char*& pos) {
  uint32_t depth = scene.whileDepth;
  // Open loops take entries in pairs, so a depth below 2 means that none is open. The upper bound
  // keeps the slot reads inside the arrays.
  if (depth < 2 || depth > (uint32_t)kScriptStackSize) {
    ErrorMessage("ERROR", "%d 行　不正なbreakです.counter < 0", (int)scene.currentLine);
    return;
  }
  uint32_t end = scene.whileSlots[depth - 1];
  if (end == 0) {
    ErrorMessage("ERROR", "%d 行　不正なbreakです", (int)scene.currentLine);
    return;
  }
  pos = ScriptAt(scene, end);
  SkipBlanks(pos);
  // The brace depth has to be read before PopLoop, which clears the entry that holds it.
  scene.braceDepth = scene.whileDepths[depth - 1];
  PopLoop(scene);
}

void PopLoop(ScriptScene& scene) {
  uint32_t depth = scene.whileDepth;
  if (depth < 2 || depth > (uint32_t)kScriptStackSize) return;
  for (uint32_t i = depth - 2; i < depth; ++i) {
    scene.whileSlots[i] = 0;
    scene.whileDepths[i] = 0;
  }
  scene.whileDepth -= 2;
}

int GosubReturn(ScriptScene& scene, const char*& pos) {
  // With no gosub pending, 0 - 1 wraps to the largest unsigned value. The range test then fails,
  // the offset becomes 0 and the call ends in the fault below.
  uint32_t top = scene.gosubDepth - 1;
  uint32_t offset = top < (uint32_t)kScriptStackSize ? scene.gosubReturn[top] : 0;
  if (offset == 0) {
    ScriptFault("スタックポインタ がＮＵＬＬです");
    return 0;
  }
  pos = ScriptAt(scene, offset);
  scene.gosubReturn[top] = 0;
  scene.braceDepth = scene.gosubDepths[top];
  // From here on top is the number of gosubs still pending. Returning from the second gosub gives
  // top = 1: a loop opened inside it recorded 2 and is closed, while one opened before it recorded
  // 1 and stays.
  scene.gosubDepth = top;
  // A "return" from inside a loop leaves it open; the caller's loops lie below it.
  while (scene.whileDepth >= 2 && scene.whileDepth <= (uint32_t)kScriptStackSize &&
         scene.whileDepths[scene.whileDepth - 2] > top)
    PopLoop(scene);
  return 1;
}
