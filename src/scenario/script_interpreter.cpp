// The run loop: enters a line, walks its braces, runs statements until one stops the frame, and
// dispatches the "$" commands through the command table.
#include <cstring>

#include "base/error_message.h"
#include "base/main_window.h"
#include "platform/sjis.h"
#include "scenario/game_mode.h"
#include "scenario/script_commands.h"
#include "scenario/script_control.h"
#include "scenario/script_parser.h"
#include "scenario/script_scene.h"

namespace {

uint32_t gStatementLimit = 0;

// The position of the next ";" (or the text end), double-byte characters stepped over whole.
const char* NextSemicolon(const char* p) {
  while (*p && *p != ';') p = ScriptNextChar(p);
  return p;
}

bool IsCommandChar(char c) { return (c >= 'A' && c <= 'Z') || c == '_'; }

// Enters the line: its "{" becomes the position. 0 after a box.
int EnterLine(ScriptScene& scene, int line) {
  if (line < 0 || line >= kScriptLineCount || !scene.lineTable[line]) {
    ScriptFault("%s\n%d　行 は存在しません", scene.scriptName, line);
    return 0;
  }
  const char* entry = scene.lineTable[line];
  if (!ChkLine(scene, entry)) return 0;
  const char* brace = LineEntryBrace(entry);
  if (!brace) {
    ScriptFault("%s\n%d　行　{ がみつかりません", scene.scriptName, line);
    return 0;
  }
  scene.textPos = brace;
  scene.needsEntry = 0;
  scene.currentLine = (uint32_t)line;
  return 1;
}

}  // namespace

void ScriptSetStatementLimitForTest(uint32_t limit) { gStatementLimit = limit; }

int ScriptRun(ScriptScene& scene, int line) {
  uint32_t statements = 0;
  for (;;) {
    if (scene.needsEntry && !EnterLine(scene, line)) return 1;
    if (gStatementLimit && ++statements > gStatementLimit) return 0;

    const char* p = scene.textPos;
    SkipBlanks(p);
    if (*p == ';') {
      ++p;
      SkipBlanks(p);
    }
    if (*p == '{') {
      ++scene.braceDepth;
      ++p;
      SkipBlanks(p);
    }
    if (*p == '}') {
      if (scene.braceDepth == 0) {
        ScriptFault("%s\n%d　行 括弧の数があっていません。%d ", scene.scriptName, (int)scene.currentLine, 0);
        scene.textPos = p;
        scene.needsEntry = 1;
        return 1;
      }
      --scene.braceDepth;
      ++p;
      uint32_t loops = scene.whileDepth;
      if (loops >= 2 && loops <= (uint32_t)kScriptStackSize &&
          ScriptOffset(scene, p) == scene.whileSlots[loops - 1]) {
        uint32_t start = scene.whileSlots[loops - 2];
        if (start != 0) {
          // Back to the "while" word, which tests its condition again.
          PopLoop(scene);
          p = ScriptAt(scene, start);
        } else {
          LeaveLoop(scene, p);
        }
      }
      if (scene.braceDepth == 0) {
        scene.textPos = p;
        if (scene.gosubDepth == 0) {
          scene.needsEntry = 1;
          return 1;
        }
        if (!GosubReturn(scene, p)) return 1;
        // A "return" right before this brace has now been done; it must not return a second time.
        scene.returnFlag = 0;
        scene.textPos = p;
        continue;
      }
      SkipBlanks(p);
    }

    if (!scene.returnFlag) {
      if (*p == '#') {
        ScriptFault("%s\n%d　行 括弧の数があっていません。%d 次の行に行き着きました", scene.scriptName,
                    (int)scene.currentLine, (int)scene.braceDepth);
        scene.textPos = p;
        scene.needsEntry = 1;
        return 1;
      }
      if (SjisIsLeadByte((unsigned char)*p)) {
        ScriptFault("コントロールで全角文字が使用されています\nfile = %s\n%s", scene.scriptName, p);
        scene.textPos = p;
        scene.needsEntry = 1;
        return 1;
      }
      // While it runs, the statement is the scene's position: a snapshot or a save taken by it
      // must resume at this statement, not before the braces and blanks already counted.
      scene.textPos = p;
      const char* text = scene.textStart;
      int result = ExecStatement(scene, p);
      // A "load_txt" may have replaced the text: the position then belongs to the old one and the
      // next pass enters the new script. A battle brought back from its snapshot has reloaded the
      // script and set the position itself.
      if (!scene.needsEntry && scene.textStart == text) scene.textPos = p;
      if (result < 0) return 1;
      if (result > 0) return 0;
    } else {
      scene.returnFlag = 0;
      scene.textPos = p;
      if (scene.gosubDepth == 0) {
        scene.braceDepth = 0;
        scene.needsEntry = 1;
        return 1;
      }
      if (!GosubReturn(scene, p)) return 1;
      scene.textPos = p;
    }
  }
}

int ExecStatement(ScriptScene& scene, const char*& pos) {
  char c = *pos;
  if (c == '$') return ExecCommand(scene, pos);
  if (c == '}') return 0;
  if (c == 0) {
    ScriptFault("制御命令でありません\nfile = %s\n%s", scene.scriptName, "");
    return -1;
  }
  if (!((c >= 'a' && c <= 'z') || c == '_')) {
    char rest[200];
    int n = 0;
    while (n < 199 && pos[n] && pos[n] != '\r' && pos[n] != '\n') {
      rest[n] = pos[n];
      ++n;
    }
    rest[n] = 0;
    ScriptFault("制御命令でありません\nfile = %s\n%s", scene.scriptName, rest);
    while (*pos && *pos != '\r' && *pos != '\n') ++pos;
    return 0;
  }
  const char* wordStart = pos;
  char word[kScriptWordMax + 1];
  ReadWord(scene, pos, word);
  int index = FindControlWord(word);
  if (index < 0) {
    ScriptFault("%s\n%d　行 [%s] 制御命令ではありません", scene.scriptName, (int)scene.currentLine, word);
    return -1;
  }
  return RunControlWord(index, scene, pos, wordStart);
}

int ExecCommand(ScriptScene& scene, const char*& pos) {
  const char* p = pos + 1;
  char name[kScriptWordMax + 1];
  int n = 0;
  while (IsCommandChar(*p)) {
    if (n == kScriptWordMax) {
      ScriptFault("%s\n%d　行 制御コードが認識できなかった", scene.scriptName, (int)scene.currentLine);
      break;
    }
    name[n++] = *p++;
  }
  name[n] = 0;

  int index = FindScriptCommand(name);
  if (index != scene.commandIndex) {
    const ScriptCommand* previous = ScriptCommandAt(scene.commandIndex);
    scene.commandIndex = index;
    scene.firstCall = 1;
    if (previous && std::strcmp(previous->name, "SELECTWORD") == 0) RefreshMenuItems();
  }
  scene.lastCommandIndex = index;
  if (std::strcmp(name, "SIMULATION") != 0 && gScriptCommandHooks.simSnapshotDirty) {
    gScriptCommandHooks.simSnapshotDirty();
  }

  const ScriptCommand* command = ScriptCommandAt(index);
  // A name with no handler behind it is no command the script can run, and says so.
  if (!command || !command->handler) {
    ErrorMessage("スクリプトエラー", "%s\n制御コードではありません\n$%s", scene.scriptName, name);
    pos = NextSemicolon(p);
    return 1;
  }
  const char* args = p;
  const int done = command->handler(scene, args);
  switch (command->way) {
    case kCommandBlocking:
      if (done) pos = args;
      return 1;
    case kCommandImmediate:
      pos = args;
      return gMainWindow ? 0 : -1;
    case kCommandOnce:
      pos = args;
      return 1;
    case kCommandContinuing:
      if (!done) return 1;
      pos = args;
      return gMainWindow ? 0 : -1;
  }
  return 1;
}
