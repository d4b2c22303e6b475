// Comma-separated tables read in place: a cursor walks a writable, NUL-terminated text and each field
// is cut out by overwriting its delimiter ("," or CR) with NUL. Lines end in CR LF.
#pragma once

// Moves the cursor behind the next LF and returns it; with no LF left the cursor becomes null.
char* CsvNextLine(char** cursor);

// Cuts the next field and moves the cursor behind its delimiter; null (cursor unchanged) when no ","
// or CR follows in the rest of the text.
char* CsvNextField(char** cursor);

// The next field, or def when it is empty or missing.
const char* CsvGetString(char** cursor, const char* def);

// 0 when there is no field; else *value = the field's decimal value (def when empty) and 1.
int CsvGetInt(char** cursor, int* value, int def);

// 0 without a field; an empty field gives def and 1. Else the field is searched in table, a text of
// names padded to width laid end to end: *value = offset / width of the first occurrence at an
// entry boundary and 1, or 0 when there is none.
int CsvGetKeyword(char** cursor, int* value, const char* table, int width, int def);

// One value per level: with index 0 the field defines *base and *step ("10+5", "8-2", "-5", "7", or
// empty for def and step 0) and *value = *base; with index above 0 a non-empty field gives its own
// value, an empty one *base + *step x index. 0 when there is no field.
int CsvGetSeries(char** cursor, int* value, int index, int* base, int* step, int def);

// A field that begins with a double quote loses that quote and its last character.
void CsvUnquote(char** field);
