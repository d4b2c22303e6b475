// Shift-JIS (code page 932) text: the one conversion road of the program.
#pragma once
#include <string>
#include <string_view>

// True for a byte that starts a two-byte Shift-JIS character.
bool SjisIsLeadByte(unsigned char c);

// Shift-JIS to UTF-8. A lead byte cut off at the end of the text, and any byte pair that has no
// Unicode form, come out as U+FFFD, so a damaged text still shows.
std::string SjisToUtf8(std::string_view sjis);

// UTF-8 to Shift-JIS. Characters without a Shift-JIS form become '?'. Returns false when the input
// had such characters or was not valid UTF-8 (the converted text is still filled).
bool Utf8ToSjis(std::string_view utf8, std::string& out);
std::string Utf8ToSjis(std::string_view utf8);

// Decodes one character at p (which must hold at least one byte before end): its code (a single byte,
// or lead << 8 | trail) and its length in bytes (1 or 2; a lead byte at the end counts as 1).
unsigned SjisNextChar(const char* p, const char* end, int* length);
