// Writing X data trees in the text, binary and compressed forms.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/xfile_data.h"

namespace {

// Output goes to a vector the caller owns. When Object returns false the vector may already hold
// part of the tree, and WriteXData then drops the whole of it.
class TextWriter {
 public:
  explicit TextWriter(std::vector<uint8_t>* out) : out_(out) {}
  bool Object(const XDataObject& o, int depth) {
    if (o.IsReference()) return Line(depth, "{ " + o.name + " }");
    // A delimiter inside a type or name would split it into several tokens on reading, so the
    // write fails instead. An empty string passes this test, and an empty name is simply left out
    // of the opening line.
    if (!Plain(o.type) || !Plain(o.name)) return false;
    if (!Line(depth, o.type + (o.name.empty() ? "" : " " + o.name) + " {")) return false;
    std::string row;
    for (const XDataValue& v : o.values) {
      if (v.string >= 0) {
        const std::string& s = o.strings[(size_t)v.string];
        // Strings are written without any escape, so one holding a quote or a NUL is refused. The
        // explicit length 2 keeps the NUL in the search set.
        if (s.find_first_of(std::string("\"\0", 2)) != std::string::npos) return false;
        row += "\"" + s + "\";";
      } else {
        char n[40];
        // Nine significant digits are enough to bring any 32-bit float back exactly.
        std::snprintf(n, sizeof n, v.integer ? "%.0f" : "%.9g", v.number);
        row += n;
        // The value 3 prints as "3" and becomes "3.0", while "0.5" and "1e+10" already show that
        // they are floats.
        if (!v.integer && !std::strpbrk(n, ".e")) row += ".0";  // a float stays a float when read again
        row += ";";
      }
      // The length is tested after a whole value is added, so a value is never split, but a line
      // can run past 100 characters.
      if (row.size() > 100) {
        Line(depth + 1, row);
        row.clear();
      }
    }
    if (!row.empty()) Line(depth + 1, row);
    for (const XDataObject& c : o.children)
      if (!Object(c, depth + 1)) return false;
    return Line(depth, "}");
  }

 private:
  // The count 11 takes in the closing NUL, which a plain C string conversion would drop from the
  // set.
  static bool Plain(const std::string& s) { return s.find_first_of(std::string(" \t\r\n{};,\"<\0", 11)) == std::string::npos; }
  bool Line(int depth, const std::string& s) {
    out_->insert(out_->end(), (size_t)depth, '\t');
    out_->insert(out_->end(), s.begin(), s.end());
    out_->push_back('\n');
    return true;
  }
  std::vector<uint8_t>* out_;
};

// Writes 16-bit token words, each followed by its counts and data where it has any, low byte
// first. The words 10 and 11 bracket an object or a reference, as the braces do in the text form.
class BinaryWriter {
 public:
  BinaryWriter(std::vector<uint8_t>* out, bool doubles) : out_(out), doubles_(doubles) {}
  bool Object(const XDataObject& o) {
    if (o.IsReference()) {
      Word(10);
      if (!Name(o.name)) return false;
      Word(11);
      return true;
    }
    if (!Name(o.type) || (!o.name.empty() && !Name(o.name))) return false;
    Word(10);
    for (size_t i = 0; i < o.values.size();) {
      const XDataValue& v = o.values[i];
      if (v.string >= 0) {
        const std::string& s = o.strings[(size_t)v.string];
        if (s.find('\0') != std::string::npos) return false;
        Word(2);
        DWord((uint32_t)s.size());
        out_->insert(out_->end(), s.begin(), s.end());
        Word(20);
        ++i;
        continue;
      }
      // Neighbouring numbers of one kind share a list: the integers 1, 2 and the float 0.5 give a
      // list of two under word 6, then a list of one under word 7. Value i itself always matches,
      // so a list is never empty and the outer loop moves on.
      size_t end = i;
      while (end < o.values.size() && o.values[end].string < 0 && o.values[end].integer == v.integer) ++end;
      Word(v.integer ? 6 : 7);
      DWord((uint32_t)(end - i));
      for (; i < end; ++i) Number(o.values[i]);
    }
    for (const XDataObject& c : o.children)
      if (!Object(c)) return false;
    Word(11);
    return true;
  }

 private:
  bool Name(const std::string& s) {
    if (s.empty() || s.find('\0') != std::string::npos) return false;
    Word(1);
    DWord((uint32_t)s.size());
    out_->insert(out_->end(), s.begin(), s.end());
    return true;
  }
  void Number(const XDataValue& v) {
    if (v.integer) {
      // Going through int64_t keeps negative values defined: -1 becomes 0xFFFFFFFF, where a direct
      // cast from double to uint32_t would be undefined.
      DWord((uint32_t)(int64_t)v.number);
    } else if (doubles_) {
      uint64_t bits;
      std::memcpy(&bits, &v.number, 8);
      for (int b = 0; b < 8; ++b) out_->push_back((uint8_t)(bits >> (8 * b)));
    } else {
      const float f = (float)v.number;
      uint32_t bits;
      std::memcpy(&bits, &f, 4);
      DWord(bits);
    }
  }
  void Word(uint32_t v) {
    out_->push_back((uint8_t)v);
    out_->push_back((uint8_t)(v >> 8));
  }
  void DWord(uint32_t v) {
    for (int b = 0; b < 4; ++b) out_->push_back((uint8_t)(v >> (8 * b)));
  }
  std::vector<uint8_t>* out_;
  // Must agree with the "0064" or "0032" of the header; WriteXData derives both from the same
  // argument. Integers take four bytes either way.
  bool doubles_;
};

}  // namespace

int WriteXData(const XDataFile* file, XDataForm form, int doubles, std::vector<uint8_t>* out) {
  // Indexed by the form, so the order must match XDataForm.
  static const char* kForms[4] = {"txt ", "bin ", "tzip", "bzip"};
  out->clear();
  const std::string header = std::string("xof 0303") + kForms[form] + (doubles ? "0064" : "0032");
  out->assign(header.begin(), header.end());
  // The body is built apart from the header because the header stays uncompressed in all forms,
  // and DeflateXData needs the full body size before it writes its first byte.
  std::vector<uint8_t> body;
  bool ok = true;
  if (form == kXDataText || form == kXDataTextZip) {
    body.push_back('\n');
    TextWriter w(&body);
    for (size_t i = 0; ok && i < file->objects.size(); ++i) ok = w.Object(file->objects[i], 0);
  } else {
    BinaryWriter w(&body, doubles != 0);
    for (size_t i = 0; ok && i < file->objects.size(); ++i) ok = w.Object(file->objects[i]);
  }
  if (ok && (form == kXDataText || form == kXDataBinary)) out->insert(out->end(), body.begin(), body.end());
  else if (ok) ok = DeflateXData(body.data(), body.size(), out);
  if (!ok) out->clear();
  return ok;
}
