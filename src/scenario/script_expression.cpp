/*
 * Turns one bracketed expression into a number in two stages. CalcLevel reads a bracket level from
 * left to right into a flat list of values, each paired with the operator behind it, and calls
 * itself for inner brackets and variable indexes; EvaluateTerms then folds that list by precedence
 * through ApplyOperator. The text position is passed by reference, so an outer level resumes where
 * the inner one stopped. A "~" waits in scene.pendingInvert until a variable has been read.
 */
#include "scenario/script_expression.h"

#include <climits>
#include <cstring>

#include "scenario/script_parser.h"
#include "scenario/script_scene.h"

namespace {

// Bracket levels below the outermost expression. Deeper nesting is refused as unexecutable code so
// that a hostile script cannot exhaust the stack.
constexpr int kCalcMaxDepth = 64;

const char kOperatorChars[] = "=<>!&|+-*/^";
// ReadOperator returns the index of the matching text as the code, so the order must stay that of
// CalcOperator, 0 to 17.
const char* const kOperatorTexts[18] = {"=",  "*",  "/",  "+",  "-",  "<",  "<=", ">",  ">=",
                                        "==", "!=", "&&", "||", "<<", ">>", "&",  "^",  "|"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The variable slot, or null after the index warning.
int32_t* VariableSlot(ScriptScene& scene, char letter, int32_t index) {
  int32_t* base;
  int count = kScriptVarCount;
  const char* what;
  switch (letter) {
    case 'F': base = scene.F, what = "フラグ番号"; break;
    case 'W': base = scene.W, what = "work番号"; break;
    case 'C': base = scene.C, what = "work番号"; break;
    case 'V': base = scene.V, what = "配列番号"; break;
    default: base = scene.S, what = "システムフラグ番号", count = kScriptSysFlagCount; break;
  }
  if (index >= 0 && index < count) return base + index;
  ScriptWarning(scene, "calc : %d　行 %sが大きすぎる", (int)scene.currentLine, what);
  return nullptr;
}

int32_t UnexpectedCode(ScriptScene& scene, const char* pos) {
  ScriptWarning(scene, "%d　行 計算書式に実行不能なコードがあります。-%c-", (int)scene.currentLine, *pos);
  char excerpt[29];
  CopyScriptExcerpt(excerpt, pos, 28);
  ScriptWarning(scene, "%s", excerpt);
  return 0;
}

int32_t CalcLevel(ScriptScene& scene, const char*& pos, int depth) {
  const int line = (int)scene.currentLine;
  SkipBlanks(pos);
  if (*pos == '(') ++pos;
  if (*pos == '[') ++pos;
  SkipBlanks(pos);

  // Each nested level holds its own array: 64 terms of 8 bytes over at most 65 levels is about 33
  // KB of stack.
  CalcTerm terms[kCalcMaxTerms + 1];
  int count = 0;
  int32_t* target = nullptr;
  if (*pos == ')') {
    ++pos;
  } else {
    for (;;) {
      SkipBlanks(pos);
      char c = *pos;
      if (c == ')' || c == ']' || c == ',') {
        ++pos;
        break;
      }
      int32_t value;
      int code;
      if (c == '(') {
        if (depth >= kCalcMaxDepth) return UnexpectedCode(scene, pos);
        value = CalcLevel(scene, pos, depth + 1);
        code = ReadOperator(pos);
      } else if (c == 'F' || c == 'W' || c == 'V' || c == 'C' || c == 'S') {
        if (depth >= kCalcMaxDepth) return UnexpectedCode(scene, pos);
        ++pos;
        int32_t index = CalcLevel(scene, pos, depth + 1);
        int32_t* slot = VariableSlot(scene, c, index);
        // A bad V index abandons the level, while the other letters read as 0 and go on: F[300]+1
        // shows the box and gives 1.
        if (!slot && c == 'V') return 0;
        value = slot ? *slot : 0;
        if (scene.pendingInvert) {
          value = ~value;
          scene.pendingInvert = 0;
        }
        code = ReadOperator(pos);
        // The left side of "=" becomes the target and not a term, so F[1]=3+4 evaluates just 3+4.
        if (code == kCalcAssign) {
          target = slot;  // an index out of range receives nothing
          continue;
        }
      } else if (c == '~') {
        char next = pos[1];
        if (next != 'F' && next != 'W' && next != 'V' && next != 'C') {
          ScriptWarning(scene, "%d　行 演算子が連続して存在しています。", line);
          return 0;
        }
        scene.pendingInvert = 1;
        ++pos;
        continue;
      } else if (IsDigit(c)) {
        value = ReadNumber(pos);
        code = ReadOperator(pos);
      } else if (c == '-' && IsDigit(pos[1])) {
        // A sign gets here at the start of a level or after a blank, as in 3 * -5, because
        // ReadOperator takes adjoining operator characters as one run.
        ++pos;
        value = (int32_t)(0u - (uint32_t)ReadNumber(pos));
        code = ReadOperator(pos);
      } else if (c == '-') {
        ScriptWarning(scene, "%d　行 演算子が連続して存在しています。", line);
        return 0;
      } else {
        // The NUL lands here too, so an expression without a close stops at the text end.
        return UnexpectedCode(scene, pos);
      }
      terms[count++] = {value, code};
      if (count > kCalcMaxTerms) {
        ScriptWarning(scene, "%d　行 計算書式が %d をこえています。", line, kCalcMaxTerms + 1);
        return 0;
      }
    }
  }
  if (count == 0) {
    ScriptWarning(scene, "%d　行 括弧内に計算式が存在しない。", line);
    return 0;
  }
  int32_t value = EvaluateTerms(scene, terms, count);
  // Stored last, so F[0]=F[0]+1 reads the old value, and the early returns above leave the
  // variable untouched.
  if (target) *target = value;
  return value;
}

}  // namespace

int32_t calc(ScriptScene& scene, const char*& pos) { return CalcLevel(scene, pos, 0); }

// Each operation writes its result into the right-hand term, which already carries the next
// operator, and retires the left one. For 2+3*4 the first pass makes the last term 12 and the
// second makes it 14; 10-3-2 goes to 7, then 5.
int32_t EvaluateTerms(ScriptScene& scene, CalcTerm* terms, int count) {
  if (count == 1) return terms[0].value;
  // Passes pick operators by code range, so the enum must keep each level contiguous. "=" lies in
  // no range: 5=3 stays unfolded and ends in the warning below.
  static const int kPassFirst[4] = {kCalcMul, kCalcAdd, kCalcLess, kCalcAnd};
  static const int kPassLast[4] = {kCalcDiv, kCalcSub, kCalcNotEqual, kCalcBitOr};
  static const char* const kPassNames[4] = {"mul", "add", "cmp", "logic"};
  for (int pass = 0; pass < 4; ++pass) {
    int pending = -1;
    for (int i = 0; i < count; ++i) {
      if (terms[i].code == kCalcInvalid) continue;
      if (pending >= 0) {
        terms[i].value = ApplyOperator(terms[pending].value, terms[i].value, terms[pending].code);
        terms[pending] = {0, kCalcInvalid};
        pending = -1;
      }
      if (terms[i].code >= kPassFirst[pass] && terms[i].code <= kPassLast[pass]) pending = i;
    }
    if (pending >= 0) ScriptWarning(scene, "Calc Stack Not NULL : %s", kPassNames[pass]);
  }
  for (int i = 0; i < count; ++i) {
    if (terms[i].code == kCalcInvalid) continue;
    if (terms[i].code == kCalcEnd) return terms[i].value;
    break;
  }
  ScriptWarning(scene, "%d　行 計算書式処理でエラーが発生しました。", (int)scene.currentLine);
  return 0;
}

int32_t ApplyOperator(int32_t a, int32_t b, int code) {
  uint32_t ua = (uint32_t)a, ub = (uint32_t)b;
  switch (code) {
    case kCalcAssign: return b;
    case kCalcMul: return (int32_t)(ua * ub);
    case kCalcDiv:
      // The program must go on whatever the script divides by.
      if (b == 0 || (a == INT32_MIN && b == -1)) return 0;
      return a / b;
    case kCalcAdd: return (int32_t)(ua + ub);
    case kCalcSub: return (int32_t)(ua - ub);
    case kCalcLess: return a < b;
    case kCalcLessEqual: return a <= b;
    case kCalcGreater: return a > b;
    case kCalcGreaterEqual: return a >= b;
    case kCalcEqual: return a == b;
    case kCalcNotEqual: return a != b;
    // Both operands are already evaluated, so nothing short-circuits: a bracketed assignment to
    // the right of a false && still happens.
    case kCalcAnd: return a != 0 && b != 0;
    case kCalcOr: return a != 0 || b != 0;
    case kCalcShiftLeft: return (int32_t)(ua << (ub & 31));
    case kCalcShiftRight: return a >> (ub & 31);
    case kCalcBitAnd: return a & b;
    case kCalcBitXor: return a ^ b;
    case kCalcBitOr: return a | b;
  }
  return 0;
}

int ReadOperator(const char*& pos) {
  SkipBlanks(pos);
  char run[3];
  int n = 0;
  // strchr also finds the NUL that ends its list, so the text end is tested first.
  while (*pos && std::strchr(kOperatorChars, *pos)) {
    if (n < 3) run[n] = *pos;
    ++n;
    ++pos;
  }
  if (n == 0) return kCalcEnd;
  if (n > 2) return kCalcInvalid;
  run[n] = 0;
  for (int code = 0; code < 18; ++code) {
    if (std::strcmp(run, kOperatorTexts[code]) == 0) return code;
  }
  return kCalcInvalid;
}
