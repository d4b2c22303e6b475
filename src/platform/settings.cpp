/*
 * Reads the settings file into a map of sections on first use and answers registry-style lookups
 * from that map. A lookup takes gLock, and Find loads the file if needed before it compares
 * lower-cased UTF-8 names. SettingsQueryValue works out the type from the text's prefix at each
 * query, and the other getters build on it. Later edits to the file show only after
 * SettingsReload.
 */
#include "platform/settings.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/sjis.h"

namespace {

struct Value {
  std::string raw;  // UTF-8 as written
};

// Meant for UTF-8, where bytes of multi-byte characters are all 0x80 or above; in Shift-JIS a
// trail byte can look like 'A' to 'Z'.
std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
  return s;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// Guards the two variables below. It is not recursive, so LoadLocked and Find expect the caller to
// hold it already.
std::mutex gLock;
bool gLoaded = false;
std::map<std::string, std::map<std::string, Value>> gSections;  // lower-cased UTF-8 names

void LoadLocked() {
  gSections.clear();
  // Set before the file is opened, so a missing file counts as loaded and empty instead of being
  // tried at each lookup.
  gLoaded = true;
  std::ifstream in(SettingsFolder() + "/settings.ini");
  if (!in) return;
  std::string line, section;
  bool first = true;
  while (std::getline(in, line)) {
    // With a byte order mark left in place, a section header on the first line would not begin
    // with '['.
    if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    first = false;
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t.front() == '[' && t.back() == ']') {
      section = LowerAscii(Trim(t.substr(1, t.size() - 2)));
      gSections[section];
      continue;
    }
    size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    std::string name = Trim(t.substr(0, eq));
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    std::string value = Trim(t.substr(eq + 1));
    // Quotes go after trimming, so blanks inside them survive. As the split is at the first '=', a
    // value may hold more of them.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    gSections[section][LowerAscii(name)] = Value{value};
  }
}

// The result points into gSections: use it only while gLock is held, as a reload clears the map.
const Value* Find(const char* sjisSection, const char* sjisName) {
  if (!gLoaded) LoadLocked();
  auto s = gSections.find(LowerAscii(SjisToUtf8(sjisSection ? sjisSection : "")));
  if (s == gSections.end()) return nullptr;
  auto v = s->second.find(LowerAscii(SjisToUtf8(sjisName ? sjisName : "")));
  return v == s->second.end() ? nullptr : &v->second;
}

bool ParseHexBytes(const std::string& text, std::string& out) {
  out.clear();
  std::string cur;
  for (size_t i = 0; i <= text.size(); ++i) {
    // One step past the end acts as a comma, so the last byte of "01,02" is stored too.
    char c = i < text.size() ? text[i] : ',';
    if (c == ',' || c == ' ') {
      if (cur.empty()) continue;
      char* end = nullptr;
      long b = std::strtol(cur.c_str(), &end, 16);
      if (*end || b < 0 || b > 255) return false;
      out.push_back((char)b);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  return true;
}

}  // namespace

std::string SettingsFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/qk";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config/qk";
}

void SettingsReload() {
  std::lock_guard<std::mutex> g(gLock);
  LoadLocked();
}

bool SettingsQueryValue(const char* sjisSection, const char* sjisName, std::string& data, int& type) {
  std::lock_guard<std::mutex> g(gLock);
  const Value* v = Find(sjisSection, sjisName);
  type = kRegNone;
  data.clear();
  if (!v) return false;
  const std::string& raw = v->raw;
  if (raw.compare(0, 6, "dword:") == 0) {
    char* end = nullptr;
    unsigned long n = std::strtoul(raw.c_str() + 6, &end, 16);
    // A bare "dword:" must be caught by its size, since parsing no digits also leaves end at the
    // terminator.
    if (*end || raw.size() == 6) return false;
    for (int i = 0; i < 4; ++i) data.push_back((char)((n >> (8 * i)) & 0xFF));
    type = kRegDword;
    return true;
  }
  if (raw.compare(0, 4, "hex:") == 0) {
    if (!ParseHexBytes(raw.substr(4), data)) return false;
    type = kRegBinary;
    return true;
  }
  data = Utf8ToSjis(raw);
  type = kRegSz;
  return true;
}

bool SettingsQueryText(const char* sjisSection, const char* sjisName, std::string& utf8) {
  std::string data;
  int type;
  if (!SettingsQueryValue(sjisSection, sjisName, data, type) || type != kRegSz) return false;
  std::lock_guard<std::mutex> g(gLock);
  // Takes the raw text because the Shift-JIS form has '?' for characters it lacks.
  utf8 = Find(sjisSection, sjisName)->raw;
  return true;
}

std::string SettingsGetString(const char* sjisSection, const char* sjisName, const char* sjisDefault) {
  std::string data;
  int type;
  if (SettingsQueryValue(sjisSection, sjisName, data, type) && type == kRegSz) return data;
  return sjisDefault ? sjisDefault : "";
}

int64_t SettingsGetInt(const char* sjisSection, const char* sjisName, int64_t defaultValue) {
  std::string data;
  int type;
  if (!SettingsQueryValue(sjisSection, sjisName, data, type)) return defaultValue;
  if (type == kRegDword) {
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= (uint32_t)(unsigned char)data[i] << (8 * i);
    return n;
  }
  if (type != kRegSz || data.empty()) return defaultValue;
  char* end = nullptr;
  // Base 0 accepts "0x5A" as 90 and reads a leading zero as octal, so "010" gives 8.
  long long n = std::strtoll(data.c_str(), &end, 0);
  return *end ? defaultValue : n;
}
