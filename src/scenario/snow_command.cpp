/*
 * Passes the bracketed amount to SnowSet without forcing a reset, so flakes already moving carry
 * on.
 */
#include "scenario/snow_command.h"

#include "scenario/script_args.h"
#include "scenario/snow.h"

int SnowCommand(ScriptScene&, const char*& args) {
  int32_t amount = 0;
  ReadBracketInt(&amount, args);
  SnowSet(amount, 0);
  return 1;
}
