#include "scenario/script_command_table.h"

#include "scenario/bustup_commands.h"
#include "scenario/layer_commands.h"
#include "scenario/message_window.h"
#include "scenario/script_commands.h"
#include "scenario/window_commands.h"

namespace {
constexpr ScriptCommandWay B = kCommandBlocking, I = kCommandImmediate, O = kCommandOnce, C = kCommandContinuing;
}

// Entries without a handler yet (the effect, wait, choice, sound, movie, gallery, strategy and
// battle commands) step over their arguments and are done.
const ScriptCommand kScriptCommandTable[kScriptCommandCount] = {
    {"MESSAGE", MessageCommand, B},
    {"MESSAGECLEAR", MessageClearCommand, I},
    {"MESSAGEWINDOWDRAW", MessageWindowDrawCommand, B},
    {"MESSAGEWINDOWERASE", MessageWindowEraseCommand, B},
    {"MESSAGEWINON", MessageWinOnCommand, I},
    {"MESSAGEWINOFF", MessageWinOffCommand, I},
    {"PLACESET", PlaceSetCommand, I},
    {"CGLOAD", CgLoadCommand, O},
    {"BGLOAD", BgLoadCommand, O},
    {"BGDRAW", BgDrawCommand, B},
    {"BGERASE", BgEraseCommand, B},
    {"BGCHANGE", BgChangeCommand, B},
    {"BUSTUPLOAD", BustupLoadCommand, O},
    {"BUSTUPINIT", BustupInitCommand, I},
    {"BUSTUPDISPFLAG", BustupDispFlagCommand, I},
    {"BUSTUPDRAW", BustupDrawCommand, B},
    {"BUSTUPERASE", BustupEraseCommand, B},
    {"BUSTUPMOVEX", BustupMoveXCommand, B},
    {"BUSTUPMOVEY", BustupMoveYCommand, B},
    {"BUSTUPCLEAR", BustupClearCommand, I},
    {"EFFECTDRAW", nullptr, B},
    {"EFFECTSHAKE", nullptr, B},
    {"EFFECTFLASH", nullptr, B},
    {"EFFECTFLASHOUT", nullptr, B},
    {"EFFECTFADEOUT", nullptr, B},
    {"SCREENCLEAR", ScreenClearCommand, I},
    {"DRAW", DrawCommand, I},
    {"WAIT", nullptr, B},
    {"LCLICKWAIT", nullptr, B},
    {"SELECTWORD", nullptr, B},
    {"PLAYBGM", nullptr, I},
    {"STOPBGM", nullptr, I},
    {"PLAYSE", nullptr, I},
    {"STOPSE", nullptr, I},
    {"VOICE", nullptr, I},
    {"MOVIE", nullptr, O},
    {"COMMAND", nullptr, I},
    {"SNOW", nullptr, I},
    {"KEYWAIT", nullptr, C},
    {"SCROLL_BG", nullptr, C},
    {"SCROLL_CG", nullptr, C},
    {"SET_GALLERY_GRAPH", nullptr, I},
    {"SET_GALLERY_SCROLL", nullptr, I},
    {"SET_GALLERY_SCENE", nullptr, I},
    {"SET_GALLERY_MUSIC", nullptr, I},
    {"FUNCTION", nullptr, C},
    {"SIMULATION", nullptr, C},
};

void InstallScriptCommandTable() { SetScriptCommandTable(kScriptCommandTable, kScriptCommandCount); }
