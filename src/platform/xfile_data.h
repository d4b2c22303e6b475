// DirectX X data: the one reader of ".x" files and X data in memory, in every form they come in:
// text ("txt ") and binary ("bin ") with 32- or 64-bit floats ("0032"/"0064"), and the compressed
// forms of both ("tzip", "bzip": MSZIP blocks). The data objects are read into a tree without
// knowing their templates: each object keeps its template name, its own name, the values of its
// members in file order (numbers and strings) and its children in file order (nested objects and
// references "{ name }"). Template declarations are skipped; what a template means is up to the
// caller (the mesh reader in d3dx_mesh.h, the model loader of the game).
//
// Every size and count is checked against the data; nesting is bounded by kXDataMaxDepth; inflated
// data are bounded by kXDataMaxInflated. Bad data are refused with a short reason, never misread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kXDataMaxDepth = 64;                   // objects within objects
constexpr size_t kXDataMaxInflated = 64u << 20;      // bytes of compressed X data once inflated
constexpr size_t kXDataHeaderSize = 16;              // "xof 0302txt 0032"

struct XDataValue {
  double number;
  int32_t string;   // index into the object's strings; -1 for a number
  uint8_t integer;  // a whole number as written (binary integer lists; text without '.' or exponent)
};

struct XDataObject {
  std::string type;  // template name; empty for a reference
  std::string name;  // object name (for a reference: the name referred to); may be empty
  std::vector<XDataValue> values;
  std::vector<std::string> strings;
  std::vector<XDataObject> children;
  bool IsReference() const { return type.empty(); }
};

struct XDataFile {
  std::vector<XDataObject> objects;  // the top-level data objects in file order
};

// Reads X data in any form. 1 on success; 0 with *reason set (when given) for data it refuses.
int ParseXData(const void* data, size_t size, XDataFile* out, const char** reason = nullptr);

// Reads an object's values in order, each read checked: a number where a string stands (or the end
// of the values) makes the reader fail, and so does every later read.
struct XDataReader {
  const XDataObject* object;
  size_t next = 0;
  bool failed = false;

  explicit XDataReader(const XDataObject* o) : object(o) {}
  size_t Left() const { return failed ? 0 : object->values.size() - next; }
  bool Float(float* out);
  bool Floats(float* out, size_t count);
  bool UInt(uint32_t* out);              // a whole number 0..0xFFFFFFFF
  bool Count(uint32_t* out, size_t each);  // a count whose `each` values per item must still be there
  bool String(std::string* out);
};

// ---- writing ----
enum XDataForm { kXDataText, kXDataBinary, kXDataTextZip, kXDataBinaryZip };
// The objects in one form, with 64-bit floats in the binary forms when `doubles` is set. Whole
// numbers that were written as such go to integer lists, the others to float lists. 0 when the
// tree holds what the form cannot carry (a name or string with a NUL or, in text, a quote).
int WriteXData(const XDataFile* file, XDataForm form, int doubles, std::vector<uint8_t>* out);

// ---- MSZIP blocks of the compressed forms ----
// Inflates the blocks behind the 16-byte header (a u32 total size, then per block u16 inflated
// size, u16 stored size and "CK" with raw deflate data, each block's history carried to the next)
// into `out`, which then holds the data behind the header. 0 for a bad block or size.
int InflateXData(const uint8_t* data, size_t size, std::vector<uint8_t>* out);
// Deflates `body` (the data behind the header) into that block layout, appended to `out`.
int DeflateXData(const uint8_t* body, size_t size, std::vector<uint8_t>* out);
