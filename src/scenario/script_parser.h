// The scanning helpers of the script text: blanks and comments, words, numbers, bracket matching and
// the line check, plus the two ways the interpreter reports a fault.
//
// The text always ends in a NUL; no helper steps past it. Double-byte Shift-JIS characters are
// stepped over whole, so their trail bytes never count as brackets or separators.
#pragma once
#include <cstdint>

struct ScriptScene;

constexpr int kScriptWordMax = 32;  // longest control word or command name read

// The position of the character after the one at p (p must not stand on the NUL). A lead byte whose
// trail is the NUL counts as one byte.
const char* ScriptNextChar(const char* p);

// Skips bytes 1..32 and "//" comments to the end of their line; stops at the NUL.
void SkipBlanks(const char*& pos);

// Lower-case letters and "_" into destination (kScriptWordMax + 1 bytes). A longer word shows a box,
// is cut at kScriptWordMax and gives 0; the position then stands behind the cut.
int ReadWord(ScriptScene& scene, const char*& pos, char* destination);

// Skips blanks, then converts up to 15 decimal digits (wrapping to 32 bits); no digit gives 0.
int32_t ReadNumber(const char*& pos);

// The matching close of the bracket ("(", "[" or "{") that stands at pos, counting nested brackets
// of the same kind; null when the text ends first.
const char* FindCloseBracket(const ScriptScene& scene, const char* pos, char bracket);

// Checks that the bracket at pos closes before the next "#" or the text end; on success the position
// moves behind the close. 0 after a box.
int ChkParenthesis(ScriptScene& scene, const char*& pos, char bracket);

// Checks "[]", "()" and "{}" from a line's text to the next "#" or the text end. 0 after a box.
int ChkLine(ScriptScene& scene, const char* lineText);

// The closing partner of "(", "[" or "{".
char CloseBracketOf(char bracket);

// The interpreter's fault box: ErrorMessage with the title "np err".
void ScriptFault(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The argument and evaluator warning: the text is formatted into the scene's 256-byte message buffer
// and shown in a plain exclamation box titled "Error !!" (no debugger output).
void ScriptWarning(ScriptScene& scene, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Up to count bytes of the text at p (stopping at the NUL) into out (count + 1 bytes).
void CopyScriptExcerpt(char* out, const char* p, int count);
