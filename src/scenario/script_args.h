// The argument readers of the script statements and "$" commands. Each takes the position by
// reference and moves it as it reads.
#pragma once
#include <cstdint>

struct ScriptScene;

// "[text]" at pos into destination when the text has at most capacity - 1 bytes (a CR LF right
// behind "[" is skipped); the position moves behind "]" either way. 0 (destination emptied) when
// "[" is not at pos, no "]" follows, or the text is too long.
int ReadBracketString(char* destination, const char*& pos, int capacity);

// ReadBracketString of at most 15 bytes, then its decimal value (blanks, a sign, digits).
// On failure the value is 0 and the result 0.
int ReadBracketInt(int32_t* value, const char*& pos);

// A keyed argument "[Ktext]": when the character behind the "[" at pos is the key letter (or its
// lower-case form), the text behind the key up to "]" (at most 255 bytes, in a static buffer) and
// the position moves from the "]" to the next "[" or ";". Otherwise an empty text and the position
// stays.
const char* ReadKeyedText(const char*& pos, char key);

// The same test; the decimal value behind the key, or -1 when the argument is absent.
int32_t ReadKeyedInt(const char*& pos, char key);

// The same test; 1 and the position behind "]" when present, else 0.
int ReadFlag(const char*& pos, char key);

// A quoted string (its quote within the next six characters) into the scene's quoted text, with the
// escapes \\ \n \t, CR LF as LF and TABs dropped. Ends at the quote (position two characters past
// it) or at ")" (position behind it). Returns 1.
int ReadQuoted(ScriptScene& scene, const char*& pos);

// Item n of a bracketed list of plain numbers, as "#(12)" of a line label: the bracket within the
// first three characters, the item within 31 characters and the close within 30 after it. The
// position moves behind the close. 0 after a box (and *ok = 0 when given).
int32_t ReadParam(ScriptScene& scene, const char*& pos, int n, char bracket, int* ok = nullptr);

// Item n of a bracketed list of expressions ("(a, b, c)"), evaluated; 0 when absent. The bracket
// must stand at pos after blanks (else two boxes and 0); the position moves behind the matching
// close.
int32_t ReadEntryParam(ScriptScene& scene, const char*& pos, int n, char bracket);
