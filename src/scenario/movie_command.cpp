/*
 * Runs a whole movie inside one command step, with the system menu disabled meanwhile and then put
 * back to the state it had before, so a menu that was already off stays off.
 */
#include "scenario/movie_command.h"

#include <cstdlib>

#include "base/main_window.h"
#include "scenario/game_mode.h"
#include "scenario/script_args.h"
#include "sound/movie_player.h"
#include "sound/system_sound.h"

namespace {
constexpr int kMovieNameSize = 260;
constexpr int kExitWindowGone = -5;
}  // namespace

int MovieCommand(ScriptScene&, const char*& args) {
  char name[kMovieNameSize];
  ReadBracketString(name, args, kMovieNameSize);
  uint32_t flag = ReadFlag(args, 'C') ? 0 : 1;
  const uint32_t menuWasEnabled = gSystemMenuEnabled;
  EnableSystemMenu(0);
  if (name[0]) {
    MoviePlay(name, &flag);
    if (!gMainWindow) std::exit(kExitWindowGone);
    if (flag == 1) SoundDecisionPlay();
  }
  EnableSystemMenu(menuWasEnabled);
  return 1;
}
