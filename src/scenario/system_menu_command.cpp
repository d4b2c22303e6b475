/*
 * Reduces the bracketed number to the switch EnableSystemMenuKeepSkip takes; -1 counts as on.
 */
#include "scenario/system_menu_command.h"

#include "scenario/game_mode.h"
#include "scenario/script_args.h"

int SystemMenuCommand(ScriptScene&, const char*& args) {
  int32_t flag = 0;
  ReadBracketInt(&flag, args);
  EnableSystemMenuKeepSkip(flag != 0);
  return 1;
}
