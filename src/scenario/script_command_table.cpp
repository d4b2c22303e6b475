/*
 * Binds each "$" command name to its handler and to the way the interpreter treats the result.
 * InstallScriptCommandTable passes the array on by pointer, which stays valid because the array
 * has static storage; from then on FindScriptCommand turns a name into an index and
 * ScriptCommandAt turns the index back into an entry.
 */
#include "scenario/script_command_table.h"

#include "scenario/bridge_commands.h"
#include "scenario/bustup_commands.h"
#include "scenario/choice_command.h"
#include "scenario/effect_commands.h"
#include "scenario/gallery_commands.h"
#include "scenario/layer_commands.h"
#include "scenario/message_window.h"
#include "scenario/movie_command.h"
#include "scenario/script_commands.h"
#include "scenario/scroll_commands.h"
#include "scenario/snow_command.h"
#include "scenario/sound_commands.h"
#include "scenario/system_menu_command.h"
#include "scenario/wait_commands.h"
#include "scenario/window_commands.h"

namespace {
// One-letter forms of the four ways keep the rows below short. The way has to suit the handler:
// the immediate and once ways run it a single time, so a handler that returns 0 to be called again
// needs blocking or continuing.
constexpr ScriptCommandWay B = kCommandBlocking, I = kCommandImmediate, O = kCommandOnce, C = kCommandContinuing;
}

// Saves record the index, so a row keeps its place: MESSAGE is 0 and WAIT is 27, and a row put in
// between would shift those behind it. The count must match the rows as well, since a missing row
// would leave a zeroed entry whose null name reaches strcmp.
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
    {"EFFECTDRAW", EffectDrawCommand, B},
    {"EFFECTSHAKE", EffectShakeCommand, B},
    {"EFFECTFLASH", EffectFlashCommand, B},
    {"EFFECTFLASHOUT", EffectFlashOutCommand, B},
    {"EFFECTFADEOUT", EffectFadeOutCommand, B},
    {"SCREENCLEAR", ScreenClearCommand, I},
    {"DRAW", DrawCommand, I},
    {"WAIT", WaitCommand, B},
    {"LCLICKWAIT", LClickWaitCommand, B},
    {"SELECTWORD", SelectWordCommand, B},
    {"PLAYBGM", PlayBgmCommand, I},
    {"STOPBGM", StopBgmCommand, I},
    {"PLAYSE", PlaySeCommand, I},
    {"STOPSE", StopSeCommand, I},
    {"VOICE", VoiceCommand, I},
    {"MOVIE", MovieCommand, O},
    {"COMMAND", SystemMenuCommand, I},
    {"SNOW", SnowCommand, I},
    {"KEYWAIT", KeyWaitCommand, C},
    {"SCROLL_BG", ScrollBgCommand, C},
    {"SCROLL_CG", ScrollCgCommand, C},
    {"SET_GALLERY_GRAPH", SetGalleryGraphCommand, I},
    {"SET_GALLERY_SCROLL", SetGalleryScrollCommand, I},
    {"SET_GALLERY_SCENE", SetGallerySceneCommand, I},
    {"SET_GALLERY_MUSIC", SetGalleryMusicCommand, I},
    {"FUNCTION", FunctionScriptCommand, C},
    {"SIMULATION", SimulationScriptCommand, C},
};

void InstallScriptCommandTable() { SetScriptCommandTable(kScriptCommandTable, kScriptCommandCount); }
