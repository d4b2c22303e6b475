// The integer expressions of the scripts: conditions, line numbers, arguments and the assignments of
// "calc". Signed 32-bit arithmetic that wraps; operands are decimal literals, the variables
// F[i], W[i], V[i], C[i] (0..255) and S[i] (0..15), parenthesised sub-expressions and "~" before
// F, W, V or C.
#pragma once
#include <cstdint>

struct ScriptScene;

// Operator codes.
enum CalcOperator : int {
  kCalcAssign = 0,  // =
  kCalcMul,         // *
  kCalcDiv,         // /
  kCalcAdd,         // +
  kCalcSub,         // -
  kCalcLess,        // <
  kCalcLessEqual,   // <=
  kCalcGreater,     // >
  kCalcGreaterEqual,// >=
  kCalcEqual,       // ==
  kCalcNotEqual,    // !=
  kCalcAnd,         // &&
  kCalcOr,          // ||
  kCalcShiftLeft,   // <<
  kCalcShiftRight,  // >>
  kCalcBitAnd,      // &
  kCalcBitXor,      // ^
  kCalcBitOr,       // |
  kCalcEnd = 18,    // no operator: the expression ends
  kCalcInvalid = 255,
};

constexpr int kCalcMaxTerms = 63;  // per bracket level

struct CalcTerm {
  int32_t value;
  int code;  // the operator that follows the value; kCalcInvalid once consumed
};

// Evaluates one expression at pos, assigning where it says "=", and moves the position behind the
// character that ended it (")", "]" or ","). A failing expression shows its box and gives 0.
int32_t calc(ScriptScene& scene, const char*& pos);

// The precedence passes over count terms: * / before + - before the comparisons before all of
// && || << >> & ^ |, each level left to right. Boxes go through the scene's message buffer.
int32_t EvaluateTerms(ScriptScene& scene, CalcTerm* terms, int count);

// One operation. Division by zero and the one overflowing division give 0; shifts use the low five
// bits of b; code 0 gives b and codes above 17 give 0.
int32_t ApplyOperator(int32_t a, int32_t b, int code);

// Skips blanks and reads the run of operator characters: its code, kCalcEnd when there is none,
// kCalcInvalid when the run is no operator.
int ReadOperator(const char*& pos);
