// The control words of the script language (if, else, gosub, goto, switch, case, while, break,
// calc, return, load_txt, exit, random, msg_box) and the stack moves the run loop shares with them.
#pragma once
#include <cstdint>

struct ScriptScene;

// Index of a control word, or -1.
int FindControlWord(const char* word);
// Runs control word index with the position behind the word (wordStart: where the word began).
// 0 go on in this frame, 1 stop for this frame, -1 stop the script.
int RunControlWord(int index, ScriptScene& scene, const char*& pos, const char* wordStart);

// The "{" that opens a line's block, within the first 16 bytes of its entry; null when missing.
const char* LineEntryBrace(const char* entry);

// Leaves the innermost loop: the position behind its block, the brace depth of its "while".
// Shows a box and stays when no loop is open or its end is unknown.
void LeaveLoop(ScriptScene& scene, const char*& pos);

// Closes the innermost loop: its slots and depth words cleared.
void PopLoop(ScriptScene& scene);

// Returns from the innermost gosub to behind its statement, closing the loops opened inside it; 0
// after a box when its offset is 0.
int GosubReturn(ScriptScene& scene, const char*& pos);
