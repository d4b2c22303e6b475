#include "base/csv_reader.h"

#include <cctype>
#include <cstdint>
#include <cstring>

namespace {

// The decimal value of a text as the tables write it: white space, an optional sign, digits up to
// the first other character; no digits give 0. Values past the int range are clamped.
int FieldValue(const char* p) {
  while (std::isspace((unsigned char)*p)) ++p;
  bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  int64_t v = 0;
  for (; *p >= '0' && *p <= '9'; ++p)
    if (v <= INT32_MAX) v = v * 10 + (*p - '0');
  if (negative) v = -v;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return (int)v;
}

}  // namespace

char* CsvNextLine(char** cursor) {
  if (!*cursor) return nullptr;
  char* lf = std::strchr(*cursor, '\n');
  *cursor = lf ? lf + 1 : nullptr;
  return *cursor;
}

char* CsvNextField(char** cursor) {
  if (!*cursor) return nullptr;
  char* end = std::strpbrk(*cursor, ",\r");
  if (!end) return nullptr;
  *end = 0;
  char* field = *cursor;
  *cursor = end + 1;
  return field;
}

const char* CsvGetString(char** cursor, const char* def) {
  const char* field = CsvNextField(cursor);
  return field && *field ? field : def;
}

int CsvGetInt(char** cursor, int* value, int def) {
  const char* field = CsvNextField(cursor);
  if (!field) return 0;
  *value = *field ? FieldValue(field) : def;
  return 1;
}

int CsvGetKeyword(char** cursor, int* value, const char* table, int width, int def) {
  const char* field = CsvNextField(cursor);
  if (!field) return 0;
  if (!*field) {
    *value = def;
    return 1;
  }
  if (width < 1) return 0;
  for (const char* p = table; (p = std::strstr(p, field)) != nullptr;) {
    if ((p - table) % width == 0) {
      *value = (int)((p - table) / width);
      return 1;
    }
    // Resume two bytes on, but never past the table's end.
    p += p[1] ? 2 : 1;
  }
  return 0;
}

int CsvGetSeries(char** cursor, int* value, int index, int* base, int* step, int def) {
  const char* field = CsvNextField(cursor);
  if (!field) return 0;
  if (index == 0) {
    if (!*field) {
      *base = def;
      *step = 0;
    } else {
      const char* sign = std::strpbrk(field, "+-");
      *base = FieldValue(field);
      *step = sign ? FieldValue(sign) : 0;
    }
    *value = *base;
  } else {
    // Wrapping 32-bit arithmetic, as the tables were computed.
    *value = *field ? FieldValue(field) : (int)((uint32_t)*base + (uint32_t)*step * (uint32_t)index);
  }
  return 1;
}

void CsvUnquote(char** field) {
  if (!field || !*field || **field != '"') return;
  ++*field;
  size_t length = std::strlen(*field);
  if (length) (*field)[length - 1] = 0;
}
