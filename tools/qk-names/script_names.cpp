/*
 * Scans a decoded script for "$" commands and turns the arguments of those that load something
 * into archive entries. ScriptNamedFiles does the scanning and collects one Command at a time;
 * CommandNames then decides by its name which argument counts, and which archive and extension go
 * with it. Commands it does not know add nothing.
 */
#include <cstring>

#include "named_file.h"
#include "scenario/script_args.h"
#include "sound/sound_read.h"

namespace {

// Size of the shared argument buffer, also passed to ReadBracketString as its limit.
constexpr int kArgSize = 1024;

// One "$" command's name and its bracketed arguments as written.
struct Command {
  std::string name;
  std::vector<std::string> args;
};

bool IsNameChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

// No sound: the players pass over an empty name or one starting with '-'.
bool NoSound(const std::string& name) { return name.empty() || name[0] == '-'; }

void Add(std::vector<NamedFile>& named, const std::string& where, const char* archive, const std::string& entry) {
  named.push_back({where, archive, entry});
}

void AddVoice(std::vector<NamedFile>& named, const std::string& where, const std::string& name) {
  // Voices lie in subfolders of their archive, so the folder worked out from the name goes in
  // front.
  if (!NoSound(name)) Add(named, where, "VOICE", SoundVoiceFolder(name.c_str()) + name + ".ogg");
}

void AddSound(std::vector<NamedFile>& named, const std::string& where, const std::string& name) {
  if (!NoSound(name)) Add(named, where, "SOUND", name + ".ogg");
}

// A missing argument reads as empty, so commands can be handled without counting first. BGLOAD
// with no argument thus names ".bmp".
std::string Arg(const Command& c, size_t i) { return i < c.args.size() ? c.args[i] : std::string(); }

void CommandNames(const std::string& where, const Command& c, std::vector<NamedFile>& named) {
  const std::string& n = c.name;
  if (n == "BGLOAD" || n == "SCROLL_BG") Add(named, where, "BG", Arg(c, 0) + ".bmp");
  if (n == "SCROLL_CG") Add(named, where, "CG", Arg(c, 0) + ".cps");
  if (n == "CGLOAD" || n == "SET_GALLERY_GRAPH") Add(named, where, "CG", Arg(c, 1) + ".cps");
  if (n == "SET_GALLERY_SCROLL") Add(named, where, "CG", Arg(c, 1) + ".cps");
  if (n == "BUSTUPLOAD") Add(named, where, "BUSTUP", Arg(c, 1) + ".cps");
  if (n == "PLAYBGM" || n == "PLAYSE" || n == "SET_GALLERY_MUSIC") AddSound(named, where, Arg(c, 0));
  if (n == "VOICE") AddVoice(named, where, Arg(c, 0));
  // The archive is left empty because a movie is a file of the game folder itself, not an entry in
  // an archive.
  if (n == "MOVIE" && !Arg(c, 0).empty()) Add(named, where, "", "Pack\\" + Arg(c, 0) + ".pak");
  if (n == "SET_GALLERY_SCENE") Add(named, where, "SCRIPT", Arg(c, 1) + ".cs");
  if (n == "SIMULATION" && Arg(c, 0) == "1") {
    char map[32];
    // The number is padded to two digits, so argument 7 names MAP_07.DAT.
    std::snprintf(map, sizeof map, "MAP_%02d.DAT", std::atoi(Arg(c, 1).c_str()));
    Add(named, where, "SIMULATION", map);
  }
  // A message's voice is its keyed argument [V name], between the speaker and the text.
  if (n == "MESSAGE")
    for (size_t i = 2; i + 1 < c.args.size(); ++i) {
      const char* p = c.args[i].c_str();
      if (*p != 'V' && *p != 'v') continue;
      ++p;
      while (*p == ' ') ++p;
      AddVoice(named, where, p);
    }
}

}  // namespace

void ScriptNamedFiles(const std::string& where, const std::string& text, std::vector<NamedFile>& named) {
  const char* p = text.c_str();
  static char arg[kArgSize];
  while (*p) {
    // Skipped to the end of the line so that commands in comments name nothing. Looking at single
    // bytes works for Shift-JIS here, as neither '/' nor '$' can be the second byte of a
    // character.
    if (p[0] == '/' && p[1] == '/') {
      while (*p && *p != '\n') ++p;
      continue;
    }
    if (*p++ != '$') continue;
    Command c;
    while (IsNameChar(*p)) c.name += *p++;
    while (*p == '[' && ReadBracketString(arg, p, kArgSize)) c.args.push_back(arg);
    CommandNames(where, c, named);
  }
}
