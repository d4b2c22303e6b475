// Reading a script and indexing its numbered lines "#(n)".
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/error_message.h"
#include "base/file_access.h"
#include "base/game_folders.h"
#include "base/heap_block.h"
#include "base/pak_archive.h"
#include "platform/paths.h"
#include "scenario/script_args.h"
#include "scenario/script_file.h"
#include "scenario/script_parser.h"
#include "scenario/seen_flags.h"
#include "scenario/script_scene.h"

namespace {

// The loose file "<game>\Data\Script\<name>.cs", else the archive entry "<name>.cs". The block ends
// in two zero bytes either way.
bool ReadScriptFile(const char* name, uint8_t** data, uint32_t* size) {
  char path[260];
  int n = std::snprintf(path, sizeof path, "%s\\Data\\Script\\%s.cs", gGameDir, name);
  if (n > 0 && n < (int)sizeof path) {
    if (FileReadAll(path, data, size)) return true;
    if (PathIsFile(path) && PathFileSize(path) == 0) {
      // An empty loose file is an empty script, not a missing one.
      *data = (uint8_t*)std::calloc(2, 1);
      *size = 0;
      return *data != nullptr;
    }
  }
  if (!gScriptArchive.directory) return false;
  char entry[260];
  n = std::snprintf(entry, sizeof entry, "%s.cs", name);
  if (n <= 0 || n >= (int)sizeof entry) return false;
  return ReadArchiveEntry(&gScriptArchive, entry, data, size) == 1;
}

// Fills the line table; 0 after a line number past the table.
int IndexLines(ScriptScene& scene) {
  for (const char*& entry : scene.lineTable) entry = nullptr;
  int result = 1;
  for (const char* p = scene.textStart; *p;) {
    if (*p != '#') {
      ++p;
      continue;
    }
    const char* q = p + 1;
    int ok = 0;
    int32_t line = ReadParam(scene, q, 0, '(', &ok);
    if (!ok) {
      // A "#" without a readable number re-points line 0, as the scripts have always had it.
      scene.lineTable[0] = q;
      p = q;
      continue;
    }
    if ((uint32_t)line >= (uint32_t)kScriptLineCount) {
      ScriptFault("%s\n%d　行 行番号がマックス値をこえています。", scene.scriptName, line);
      result = 0;
      break;
    }
    scene.currentLine = (uint32_t)line;
    scene.lineTable[line] = q;
    p = q;
  }
  scene.currentLine = 0;
  return result;
}

}  // namespace

int ScriptLoad(ScriptScene& scene, const char* name) {
  SceneSeenMark(scene.scriptName);  // the script that ends now counts as seen in the gallery
  // Copied first: the name may be the scene's own (a restore reloads the script it names).
  std::string fullName = name ? name : "";
  uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!ReadScriptFile(fullName.c_str(), &data, &size)) {
    FreeBuffer(data);
    ErrorMessage("ERROR", "スクリプトの読み込みに失敗しました。");
    return 0;
  }
  ScriptDecodeBytes(data, size);
  data[size] = 0;
  std::free(scene.textBlock);
  scene.textBlock = (char*)data;
  scene.textStart = scene.textBlock;
  scene.textEnd = scene.textBlock + size;
  scene.textSize = size;
  scene.textPos = scene.textStart;
  std::snprintf(scene.scriptName, sizeof scene.scriptName, "%s", fullName.c_str());
  ScriptReset(scene);
  return IndexLines(scene);
}
