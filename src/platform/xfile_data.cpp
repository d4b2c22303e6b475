// The X data reader: the header, the two token forms and the one builder of the object tree.
#include "platform/xfile_data.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Reads a buffer of X data into a tree of objects. ParseXData checks the header, inflates the body
// where the form calls for it and picks one of two tokenizers. Both give the same Token kinds, so
// the one Builder can descend recursively through either form, taking tokens in order and never
// handing one back. A refusal leaves its reason in the Builder and unwinds through false returns,
// after which the partial tree is dropped. XDataReader later walks one object's values with a
// cursor and a failure flag that stays set.
enum class Tok { End, Error, Open, Close, Name, String, Numbers, Template };

struct Token {
  Tok kind = Tok::End;
  std::string text;             // Name, String; for a text number its spelling
  std::vector<double> numbers;  // Numbers
  bool integer = false;         // Numbers written as whole numbers
};

// ---- text form ----
class TextTokens {
 public:
  // The range is borrowed, not copied, and needs no terminator: reads are checked against end_.
  TextTokens(const char* p, const char* end) : p_(p), end_(end) {}
  Token Next() {
    Token t;
    for (;;) {
      // Separators count as blanks, so "1;2;;3," gives just 1, 2 and 3, and misplaced or doubled
      // ones are not noticed.
      while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\r' || *p_ == '\n' || *p_ == ',' || *p_ == ';' ||
                           *p_ == '\0'))
        ++p_;
      // A fresh Token already has kind End, so running out between tokens is the normal finish,
      // not an error.
      if (p_ >= end_) return t;
      if (*p_ == '#' || (*p_ == '/' && p_ + 1 < end_ && p_[1] == '/')) {
        while (p_ < end_ && *p_ != '\n') ++p_;
        continue;
      }
      if (*p_ == '<') {  // a GUID
        while (p_ < end_ && *p_ != '>') ++p_;
        if (p_ >= end_) return Fail(&t);
        ++p_;
        continue;
      }
      break;
    }
    if (*p_ == '{' || *p_ == '}') {
      t.kind = *p_++ == '{' ? Tok::Open : Tok::Close;
      return t;
    }
    if (*p_ == '"') {
      const char* start = ++p_;
      while (p_ < end_ && *p_ != '"') ++p_;
      if (p_ >= end_) return Fail(&t);
      t.kind = Tok::String;
      // There are no escapes: the next quote ends the string. p_++ passes the closing quote as the
      // exclusive end, then steps over it.
      t.text.assign(start, p_++);
      return t;
    }
    // The branches above have dealt with every character that stops this scan, so a word has at
    // least one character and Next always moves forward. A new stop character needs its own branch
    // above.
    const char* start = p_;
    while (p_ < end_ && !std::strchr(" \t\r\n,;{}\"<#", *p_) && *p_ != '\0') ++p_;
    t.text.assign(start, p_);
    char* stop = nullptr;
    const double v = std::strtod(t.text.c_str(), &stop);
    // The whole word must convert: "12" is a number, while "3box" stops at 'b' and becomes a name.
    // Spellings such as "inf" or "1e999" are not finite and become names too.
    if (stop && *stop == '\0' && std::isfinite(v)) {
      t.kind = Tok::Numbers;
      t.numbers.push_back(v);
      // "3" counts as whole, "3.0" and "3e2" do not, whatever their value.
      t.integer = t.text.find_first_of(".eE") == std::string::npos;
    } else {
      t.kind = t.text == "template" ? Tok::Template : Tok::Name;
    }
    return t;
  }

 private:
  static Token Fail(Token* t) {
    t->kind = Tok::Error;
    return *t;
  }
  const char* p_;
  const char* end_;
};

// ---- binary form ----
class BinaryTokens {
 public:
  BinaryTokens(const uint8_t* p, const uint8_t* end, int doubles) : p_(p), end_(end), doubles_(doubles) {}
  Token Next() {
    Token t;
    for (;;) {
      // Only an end exactly between tokens is a clean finish; a single leftover byte makes Word
      // fail and gives an error.
      if (p_ == end_) return t;
      uint16_t code;
      if (!Word(&code)) return Fail(&t);
      uint32_t n = 0;
      switch (code) {
        case 1:  // name
        case 2:  // string, then its terminator
          // Comparing n with the bytes left, before p_ moves, keeps a huge length from forming a
          // pointer beyond the buffer.
          if (!DWord(&n) || (size_t)(end_ - p_) < n) return Fail(&t);
          t.text.assign(reinterpret_cast<const char*>(p_), n);
          p_ += n;
          if (code == 2) {
            uint16_t terminator;
            if (!Word(&terminator) || (terminator != 19 && terminator != 20)) return Fail(&t);
          }
          t.kind = code == 1 ? Tok::Name : Tok::String;
          return t;
        case 3:  // one integer
          if (!DWord(&n)) return Fail(&t);
          t.kind = Tok::Numbers;
          t.integer = true;
          // The value is unsigned: four bytes of FF give 4294967295, not -1.
          t.numbers.push_back(n);
          return t;
        case 5:  // GUID
          if ((size_t)(end_ - p_) < 16) return Fail(&t);
          p_ += 16;
          continue;
        case 6:  // integer list
        case 7: {  // float list
          const size_t each = code == 6 ? 4 : doubles_ ? 8 : 4;
          // Dividing the bytes left avoids an overflow in n * each, and bounds the resize below by
          // the real data. With 10 bytes left and 4 per item, n may be 2 but not 3.
          if (!DWord(&n) || (size_t)(end_ - p_) / each < n) return Fail(&t);
          t.kind = Tok::Numbers;
          t.integer = code == 6;
          t.numbers.resize(n);
          for (uint32_t i = 0; i < n; ++i, p_ += each) {
            if (code == 6) {
              // Low byte first: 01 02 00 00 gives 1 + 2 * 256 = 513. The cast on the top byte
              // keeps its shift out of the sign bit of an int.
              t.numbers[i] = (uint32_t)(p_[0] | p_[1] << 8 | p_[2] << 16 | (uint32_t)p_[3] << 24);
            } else if (each == 8) {
              uint64_t bits = 0;
              // Starting at the highest byte builds the bits in the same order on any host; memcpy
              // then reads them as a double without an aliasing problem.
              for (int b = 7; b >= 0; --b) bits = bits << 8 | p_[b];
              double d;
              std::memcpy(&d, &bits, 8);
              t.numbers[i] = d;
            } else {
              const uint32_t bits = p_[0] | p_[1] << 8 | p_[2] << 16 | (uint32_t)p_[3] << 24;
              float f;
              std::memcpy(&f, &bits, 4);
              t.numbers[i] = f;
            }
            // Infinities and NaNs stop here and the text form turns them into names, so numbers in
            // the tree are finite.
            if (!std::isfinite(t.numbers[i])) return Fail(&t);
          }
          return t;
        }
        case 10: t.kind = Tok::Open; return t;
        case 11: t.kind = Tok::Close; return t;
        case 31: t.kind = Tok::Template; return t;
        default:
          // Punctuation and type words belong to template declarations; in data they carry nothing.
          if ((code >= 12 && code <= 20) || (code >= 40 && code <= 53)) continue;
          return Fail(&t);
      }
    }
  }

 private:
  static Token Fail(Token* t) {
    t->kind = Tok::Error;
    return *t;
  }
  bool Word(uint16_t* out) {
    if (end_ - p_ < 2) return false;
    *out = (uint16_t)(p_[0] | p_[1] << 8);
    p_ += 2;
    return true;
  }
  bool DWord(uint32_t* out) {
    if (end_ - p_ < 4) return false;
    *out = p_[0] | p_[1] << 8 | p_[2] << 16 | (uint32_t)p_[3] << 24;
    p_ += 4;
    return true;
  }
  const uint8_t* p_;
  const uint8_t* end_;
  int doubles_;
};

// ---- the object tree, the same for both forms ----
template <class Tokens>
class Builder {
 public:
  explicit Builder(Tokens* tokens) : tokens_(tokens) {}
  const char* reason = nullptr;

  bool ReadFile(XDataFile* out) {
    for (;;) {
      Token t = tokens_->Next();
      switch (t.kind) {
        case Tok::End: return true;
        case Tok::Template:
          if (!SkipTemplate()) return false;
          break;
        case Tok::Name:
          // The object joins the tree before it is read, so a failure leaves it half filled until
          // Build clears the list.
          out->objects.emplace_back();
          if (!ReadObject(&out->objects.back(), std::move(t.text), 1)) return false;
          break;
        // A closing brace here closes nothing: the nesting of the file is lost (some object ended
        // early and the rest went to the wrong parent), so the file is refused rather than guessed.
        default: return Refuse(t.kind == Tok::Error ? "broken token" : "data outside an object");
      }
    }
  }

 private:
  bool Refuse(const char* why) {
    if (!reason) reason = why;
    return false;
  }
  bool SkipTemplate() {
    Token t = tokens_->Next();
    if (t.kind != Tok::Name) return Refuse("template without a name");
    if (tokens_->Next().kind != Tok::Open) return Refuse("template without a body");
    // The body's opening brace is already read, hence the start at 1. Only braces are counted;
    // other tokens pass unread until the matching close.
    for (int depth = 1; depth > 0;) {
      t = tokens_->Next();
      if (t.kind == Tok::End || t.kind == Tok::Error) return Refuse("template cut short");
      if (t.kind == Tok::Open) ++depth;
      if (t.kind == Tok::Close) --depth;
    }
    return true;
  }
  bool ReadObject(XDataObject* o, std::string type, int depth) {
    // Top-level objects have depth 1, so level 64 is accepted and level 65 refused. This bounds
    // the recursion and with it the stack.
    if (depth > kXDataMaxDepth) return Refuse("objects nested too deep");
    o->type = std::move(type);
    Token t = tokens_->Next();
    if (t.kind == Tok::Name || t.kind == Tok::Numbers) {  // its own name (a text name may look like a number)
      // Only text numbers carry a spelling. In "Mesh 12 {" the name is "12", whereas a binary
      // number has empty text and cannot serve as a name.
      if (t.kind == Tok::Numbers && t.text.empty()) return Refuse("object without a body");
      o->name = std::move(t.text);
      t = tokens_->Next();
    }
    if (t.kind != Tok::Open) return Refuse("object without a body");
    for (;;) {
      t = tokens_->Next();
      switch (t.kind) {
        case Tok::Close: return true;
        case Tok::Numbers:
          for (double v : t.numbers) o->values.push_back({v, -1, (uint8_t)t.integer});
          break;
        case Tok::String:
          // The index is taken before the push, so the first string gets 0. The entry in values
          // keeps the string's place among the numbers.
          o->values.push_back({0.0, (int32_t)o->strings.size(), 0});
          o->strings.push_back(std::move(t.text));
          break;
        case Tok::Name:
          // The recursive call adds only to the new child's own lists, so the reference to back()
          // stays valid until it returns.
          o->children.emplace_back();
          if (!ReadObject(&o->children.back(), std::move(t.text), depth + 1)) return false;
          break;
        case Tok::Open: {  // a reference: "{ name }"
          Token name = tokens_->Next();
          if (name.kind != Tok::Name || tokens_->Next().kind != Tok::Close) return Refuse("broken reference");
          o->children.emplace_back();
          // The type stays empty, which is what IsReference tests. The name is not looked up here,
          // so the caller has to resolve it.
          o->children.back().name = std::move(name.text);
          break;
        }
        case Tok::Template: return Refuse("template inside an object");
        case Tok::Error: return Refuse("broken token");
        case Tok::End: return Refuse("object cut short");
      }
    }
  }
  Tokens* tokens_;
};

// The tree holds copies of the text and numbers, so the tokenizer and its buffer need to live only
// until this returns.
template <class Tokens>
int Build(Tokens* tokens, XDataFile* out, const char** reason) {
  Builder<Tokens> b(tokens);
  if (b.ReadFile(out)) return 1;
  if (reason) *reason = b.reason;
  out->objects.clear();
  return 0;
}

}  // namespace

int ParseXData(const void* data, size_t size, XDataFile* out, const char** reason) {
  const char* ignored;
  // Pointing at a local lets the later steps write *reason without a null test. The reasons are
  // string literals, so the caller frees nothing.
  if (!reason) reason = &ignored;
  *reason = nullptr;
  if (!out) return 0;
  out->objects.clear();
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  // The size test comes first because the comparisons here and below read all 16 header bytes.
  // Bytes 4 to 7 are not examined in this function.
  if (!bytes || size < kXDataHeaderSize || std::memcmp(bytes, "xof ", 4) != 0) {
    *reason = "not X data";
    return 0;
  }
  const bool text = std::memcmp(bytes + 8, "txt ", 4) == 0, binary = std::memcmp(bytes + 8, "bin ", 4) == 0;
  const bool tzip = std::memcmp(bytes + 8, "tzip", 4) == 0, bzip = std::memcmp(bytes + 8, "bzip", 4) == 0;
  // The width matters only to binary float lists, yet a text header must also carry one of the two
  // marks.
  const bool doubles = std::memcmp(bytes + 12, "0064", 4) == 0;
  if (!(text || binary || tzip || bzip) || (!doubles && std::memcmp(bytes + 12, "0032", 4) != 0)) {
    *reason = "unknown X format";
    return 0;
  }
  // Declared outside the branch because body points into it until Build has finished.
  std::vector<uint8_t> inflated;
  const uint8_t* body = bytes + kXDataHeaderSize;
  size_t bodySize = size - kXDataHeaderSize;
  if (tzip || bzip) {
    if (!InflateXData(bytes, size, &inflated)) {
      *reason = "bad compressed block";
      return 0;
    }
    body = inflated.data();
    bodySize = inflated.size();
  }
  if (text || tzip) {
    TextTokens tokens(reinterpret_cast<const char*>(body), reinterpret_cast<const char*>(body) + bodySize);
    return Build(&tokens, out, reason);
  }
  BinaryTokens tokens(body, body + bodySize, doubles);
  return Build(&tokens, out, reason);
}

// ---- the value reader ----
bool XDataReader::Float(float* out) {
  // The assignment inside the negation sets the flag and returns false in one step; next and *out
  // stay as they were.
  if (failed || next >= object->values.size() || object->values[next].string >= 0) return !(failed = true);
  const double v = object->values[next++].number;
  // The limit lies just below the largest float, so the narrowing cannot go out of range: 1e39
  // fails here.
  if (std::fabs(v) > 3.4e38) return !(failed = true);
  *out = (float)v;
  return true;
}

// On failure the elements before the bad one have already been written.
bool XDataReader::Floats(float* out, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (!Float(&out[i])) return false;
  return true;
}

bool XDataReader::UInt(uint32_t* out) {
  if (failed || next >= object->values.size() || object->values[next].string >= 0) return !(failed = true);
  const double v = object->values[next].number;
  // The range is tested before the cast, since converting a double that does not fit is undefined.
  // The value decides, not how it was written: 2.0 passes, 2.5 and -1 fail.
  if (v < 0 || v > 4294967295.0 || v != std::floor(v)) return !(failed = true);
  ++next;
  *out = (uint32_t)v;
  return true;
}

bool XDataReader::Count(uint32_t* out, size_t each) {
  if (!UInt(out)) return false;
  // Left() no longer includes the count itself. With 10 values left and 3 per item, a count of 3
  // passes and 4 fails; dividing avoids overflow, and an each of 0 turns the check off.
  if (each && Left() / each < *out) return !(failed = true);
  return true;
}

// Copies the string, leaving the tree intact for another reader; a number at this position fails
// the reader.
bool XDataReader::String(std::string* out) {
  if (failed || next >= object->values.size() || object->values[next].string < 0) return !(failed = true);
  *out = object->strings[(size_t)object->values[next++].string];
  return true;
}
