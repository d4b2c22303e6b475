/*
 * Converts text between Shift-JIS and UTF-8 one character at a time through iconv. ASCII bytes are
 * copied directly; other characters are measured first and then passed to ConvertUnit, so one that
 * fails costs a replacement mark and not the rest of the text. Each direction shares one
 * converter, locked for the whole text.
 */
#include "platform/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace {

// An iconv descriptor carries conversion state, so two threads must not use it at once. If opening
// failed, cd is -1 and non-ASCII characters become replacement marks.
struct Converter {
  iconv_t cd;
  std::mutex lock;
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Converter() {
    if (cd != (iconv_t)-1) iconv_close(cd);
  }
};

Converter& ToUtf8() {
  static Converter c("UTF-8", "CP932");
  return c;
}

Converter& ToSjis() {
  static Converter c("CP932", "UTF-8");
  return c;
}

// Converts one unit (a character of 1..4 bytes); false when iconv refuses it.
bool ConvertUnit(Converter& c, const char* in, size_t inLen, std::string& out) {
  char buf[16];
  char* src = const_cast<char*>(in);
  char* dst = buf;
  size_t left = inLen, room = sizeof buf;
  // Returns the descriptor to its initial state, so a refused character cannot affect the next
  // one.
  iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(c.cd, &src, &left, &dst, &room) == (size_t)-1 || left != 0) return false;
  out.append(buf, dst - buf);
  return true;
}

int Utf8Length(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 0;
}

}  // namespace

bool SjisIsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

unsigned SjisNextChar(const char* p, const char* end, int* length) {
  unsigned char c = (unsigned char)p[0];
  // A zero byte is not taken as a trail, so a terminator is never swallowed. The bytes 0x83 0x5C
  // give 0x835C with length 2.
  if (SjisIsLeadByte(c) && p + 1 < end && p[1] != 0) {
    *length = 2;
    return (unsigned)c << 8 | (unsigned char)p[1];
  }
  *length = 1;
  return c;
}

std::string SjisToUtf8(std::string_view sjis) {
  static const char kReplacement[] = "\xEF\xBF\xBD";
  Converter& c = ToUtf8();
  std::lock_guard<std::mutex> guard(c.lock);
  std::string out;
  out.reserve(sjis.size() * 3 / 2);
  const char* p = sjis.data();
  const char* end = p + sjis.size();
  while (p < end) {
    unsigned char b = (unsigned char)*p;
    if (b < 0x80) {
      out.push_back((char)b);
      ++p;
      continue;
    }
    int len = 1;
    SjisNextChar(p, end, &len);
    if (SjisIsLeadByte(b) && len == 1) {  // cut lead byte
      out += kReplacement;
      ++p;
      continue;
    }
    if (c.cd == (iconv_t)-1 || !ConvertUnit(c, p, len, out)) out += kReplacement;
    p += len;
  }
  return out;
}

bool Utf8ToSjis(std::string_view utf8, std::string& out) {
  Converter& c = ToSjis();
  std::lock_guard<std::mutex> guard(c.lock);
  out.clear();
  bool clean = true;
  const char* p = utf8.data();
  const char* end = p + utf8.size();
  while (p < end) {
    unsigned char b = (unsigned char)*p;
    if (b < 0x80) {
      out.push_back((char)b);
      ++p;
      continue;
    }
    int len = Utf8Length(b);
    // Skips a single byte to find the next character start: a text ending in 0xE3 0x81 yields two
    // '?'.
    if (len == 0 || p + len > end) {
      out.push_back('?');
      clean = false;
      ++p;
      continue;
    }
    if (c.cd == (iconv_t)-1 || !ConvertUnit(c, p, len, out)) {
      out.push_back('?');
      clean = false;
    }
    p += len;
  }
  return clean;
}

std::string Utf8ToSjis(std::string_view utf8) {
  std::string out;
  Utf8ToSjis(utf8, out);
  return out;
}
