/*
 * Turns text lines into fixed-size binary records, appended to one output string.
 * EncodeTableSource takes the source line by line: Tokenise cuts a line into tokens, then Run
 * carries them out against a zeroed Record, calling itself for groups in braces. Writes go through
 * Record::Put, which keeps them inside the record and moves the cursor. The first error ends the
 * whole encoding, and its message gets the line number in front on the way out.
 */
#include "table_source.h"

#include <cstdlib>
#include <vector>

#include "base/byte_order.h"
#include "platform/sjis.h"

namespace {

// One record being filled. bytes has its full size from the start and keeps it; error points to
// the caller's message and must outlive the record.
struct Record {
  std::string bytes;
  uint32_t cursor = 0;  // byte offset
  std::string* error;

  bool Put(const std::string& data) {
    if (cursor + data.size() > bytes.size()) {
      *error = "the record of " + std::to_string(bytes.size()) + " bytes overflows";
      return false;
    }
    // Replaces as many bytes as it inserts, so the record's length does not change.
    bytes.replace(cursor, data.size(), data);
    cursor += (uint32_t)data.size();
    return true;
  }
  bool Word(int64_t v) {
    // The range covers signed and unsigned words alike: -1 and 0xFFFFFFFF both pass and store the
    // same four bytes.
    if (v < INT32_MIN || v > UINT32_MAX) {
      *error = "value " + std::to_string(v) + " does not fit a word";
      return false;
    }
    uint8_t b[4];
    StoreU32LE(b, (uint32_t)v);
    return Put(std::string((char*)b, 4));
  }
};

// Splits a line into tokens: quoted texts (with their quotes), "{", "}", and words between spaces.
bool Tokenise(const std::string& line, std::vector<std::string>& tokens, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      // There is no escape for a quote inside a text; the next one ends it.
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) {
        error = "a text without its closing quote";
        return false;
      }
      tokens.push_back(line.substr(i, end - i + 1));
      i = end + 1;
    } else if (c == '{' || c == '}') {
      tokens.push_back(std::string(1, c));
      ++i;
    } else {
      // A brace ends a word, so "3*{" becomes "3*" and "{", the pair Run looks for.
      size_t end = line.find_first_of(" \t\r\"{}#", i);
      if (end == std::string::npos) end = line.size();
      // "N*{" keeps its brace as a token of its own.
      tokens.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return true;
}

// Base 0 accepts prefixes: "0x10" is 16 and "010" is 8. The whole string must be used up, so "12a"
// fails.
bool ParseNumber(const std::string& s, int64_t* v) {
  if (s.empty()) return false;
  char* end = nullptr;
  *v = strtoll(s.c_str(), &end, 0);
  return *end == 0;
}

bool Run(const std::vector<std::string>& t, size_t from, size_t to, Record& r, std::string& error);

// The end of the group that opens at tokens[open] ("{"): the index of its "}".
size_t GroupEnd(const std::vector<std::string>& t, size_t open, size_t to) {
  int depth = 0;
  for (size_t i = open; i < to; ++i) {
    if (t[i] == "{") ++depth;
    // Nested groups raise depth, so only the brace matching the one at open brings it back to 0.
    if (t[i] == "}" && --depth == 0) return i;
  }
  return std::string::npos;
}

bool Run(const std::vector<std::string>& t, size_t from, size_t to, Record& r, std::string& error) {
  for (size_t i = from; i < to; ++i) {
    const std::string& tok = t[i];
    int64_t v = 0;
    // Texts are tested first, so a '*' or '@' inside quotes has no special meaning. tok[0] exists
    // because Tokenise makes no empty tokens.
    if (tok[0] == '"') {
      std::string sjis;
      if (!Utf8ToSjis(tok.substr(1, tok.size() - 2), sjis)) {
        error = "a text with no Shift-JIS form: " + tok;
        return false;
      }
      // Pads to whole words with at least one NUL: 2 bytes become 4, and 4 bytes become 8.
      sjis.resize((sjis.size() / 4 + 1) * 4, '\0');
      if (!r.Put(sjis)) return false;
    } else if (tok[0] == '@') {
      // The position just past the last word is accepted; in a record of 40 bytes "@10" passes,
      // but a word written there overflows.
      if (!ParseNumber(tok.substr(1), &v) || v < 0 || (uint64_t)v * 4 > r.bytes.size()) {
        error = "a bad word position " + tok;
        return false;
      }
      r.cursor = (uint32_t)v * 4;
    } else if (size_t star = tok.find('*'); star != std::string::npos) {
      int64_t n = 0;
      if (!ParseNumber(tok.substr(0, star), &n) || n < 0 || n > 100000) {
        error = "a bad repeat count in " + tok;
        return false;
      }
      if (star + 1 == tok.size() && i + 1 < to && t[i + 1] == "{") {
        size_t close = GroupEnd(t, i + 1, to);
        if (close == std::string::npos) {
          error = "a group without its closing brace";
          return false;
        }
        // Each pass goes on from the cursor the last one left: "2*{1 5}" writes 1 5 1 5. With a
        // count of 0 the group's contents are not even checked.
        for (int64_t k = 0; k < n; ++k) {
          if (!Run(t, i + 2, close, r, error)) return false;
        }
        // Leaves i on the closing brace, which the loop's own step then passes.
        i = close;
      } else {
        if (!ParseNumber(tok.substr(star + 1), &v)) {
          error = "a bad value in " + tok;
          return false;
        }
        for (int64_t k = 0; k < n; ++k) {
          if (!r.Word(v)) return false;
        }
      }
    } else if (ParseNumber(tok, &v)) {
      if (!r.Word(v)) return false;
    } else {
      error = "an unknown token " + tok;
      return false;
    }
  }
  return true;
}

}  // namespace

bool EncodeTableSource(const std::string& source, uint32_t recordBytes, std::string& out, std::string& error) {
  out.clear();
  size_t start = 0;
  for (int lineNo = 1; start < source.size(); ++lineNo) {
    size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size();
    std::string line = source.substr(start, end - start);
    start = end + 1;
    std::vector<std::string> tokens;
    std::string why;
    if (!Tokenise(line, tokens, why)) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      return false;
    }
    // Blank and comment lines make no record but still count in lineNo, so messages match the
    // source.
    if (tokens.empty()) continue;
    int64_t copies = 1;
    size_t first = 0;
    if (tokens[0] == "x") {
      if (tokens.size() < 2 || !ParseNumber(tokens[1], &copies) || copies < 1 || copies > 100000) {
        error = "line " + std::to_string(lineNo) + ": a bad record count";
        return false;
      }
      first = 2;
    }
    // A fresh record for every line, so nothing carries over from the one before. "x 3" with no
    // further tokens gives three zero records.
    Record r{std::string(recordBytes, '\0'), 0, &why};
    if (!Run(tokens, first, tokens.size(), r, why)) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      return false;
    }
    for (int64_t k = 0; k < copies; ++k) out += r.bytes;
  }
  return true;
}
