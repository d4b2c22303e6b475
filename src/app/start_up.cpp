/*
 * Brings the program from nothing to the logo screen. RunStartUpChain performs the steps in a
 * fixed order and gives up at the first required one that fails. OpenAllArchives walks
 * kArchiveOrder, resolving each name against the game folder or the second data folder, and
 * gathers the failures for one message.
 */
#include "app/start_up.h"

#include <cstdio>
#include <string>

#include "base/error_message.h"
#include "base/game_folders.h"
#include "base/main_window.h"
#include "app/simulation_link.h"
#include "app/test_hooks.h"
#include "app/window_proc.h"
#include "battle/sim_camera.h"
#include "graphics/d3d/dx_device.h"
#include "graphics/gdi/button_group.h"
#include "sound/dx_sound.h"
#include "sound/movie_player.h"
#include "sound/sound_volume.h"
#include "sound/system_sound.h"
#include "platform/clock.h"
#include "platform/crt_rand.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "scenario/game_mode.h"
#include "scenario/init_scene.h"
#include "scenario/logo_mode.h"
#include "scenario/save_file.h"
#include "scenario/system_file.h"
#include "scenario/system_screens.h"

namespace {

// pack is the index into both kPackNames and gPackInGameDir, so those two arrays and the kPack
// constants must keep the same order.
struct ArchiveSlot {
  int pack;
  PakArchive* archive;
};
// The order in which the archives are opened.
const ArchiveSlot kArchiveOrder[] = {
    {kPackScript, &gScriptArchive}, {kPackBg, &gBgArchive},
    {kPackCg, &gCgArchive},         {kPackBustup, &gBustupArchive},
    {kPackSystem, &gSystemArchive}, {kPackVoice, &gVoiceArchive},
    {kPackSound, &gSoundArchive},   {kPackThumbnail, &gThumbnailArchive},
    {kPackSimulation, &gSimulationArchive},
};

// The name may also be "*", which gives the search pattern shown in the error box of
// OpenAllArchives.
std::string ArchivePath(const char* root, const char* name) {
  char path[kGamePathSize * 2];
  std::snprintf(path, sizeof path, "%s\\Pack\\%s.pak", root, name);
  return path;
}

}  // namespace

int CheckColorDepth() {
  int depth = DesktopDepth();
  if (depth == 0) return ErrorMessage("CheckColorDepth", "画面の色数を取得できません。");
  // Too few colours only warn: a depth of 8 shows the warning and still returns 1.
  if (depth < 16) ColorDepthWarning();
  return 1;
}

int OpenGameArchive(const char* name, uint32_t inGameDir, PakArchive* archive) {
  std::string path = ArchivePath(inGameDir ? gGameDir : gPackAltRoot, name);
  // An absent file is answered here with 0, before OpenArchive is tried.
  if (!PathExists(path.c_str())) return 0;
  return OpenArchive(archive, path.c_str());
}

int OpenAllArchives() {
  std::string failed;
  bool usedAltRoot = false;
  for (const ArchiveSlot& slot : kArchiveOrder) {
    if (OpenGameArchive(kPackNames[slot.pack], gPackInGameDir[slot.pack], slot.archive)) continue;
    if (!failed.empty()) failed += ", ";
    failed += kPackNames[slot.pack];
    // Set only by archives that failed, so the second folder is listed only when one of them was
    // looked for there.
    usedAltRoot |= !gPackInGameDir[slot.pack];
  }
  if (failed.empty()) return 1;
  // Without this box a player would see the game end without a word.
  std::string folders = ArchivePath(gGameDir, "*");
  if (usedAltRoot) folders += "\n" + ArchivePath(gPackAltRoot, "*");
  return ErrorMessage("OpenAllArchives", "アーカイブを開けません：%s\n\n探した場所：\n%s", failed.c_str(),
                      folders.c_str());
}

// The order matters: the window must exist before DxSoundInit receives it, and the archives are
// open before the system screens and the opening scene are made.
int RunStartUpChain() {
  RegisterSimulationEntries();
  if (!InitGameDir()) return 0;
  GetSaveDir();
  CheckPackPresence();
  if (!CheckColorDepth()) return 0;
  CrtSrand(TickCount());
  // Comes after the clock's seed so that a fixed test seed replaces it.
  TestHookSeed();
  if (!SystemFileAccess(kSystemFileLoad, kSystemFileReportBox)) return 0;
  if (!WindowInitial(kGameClassName, kGameWindowTitle, 800, 600, MainWindowProc, 1)) return 0;
  DxSoundInit(gMainWindow);  // without it the game runs silent
  ButtonGroupSetSounds(SoundDecisionPlay, SoundCancelPlay, SoundFocusPlay, SoundChangePlay);
  if (!DxCreate((int)gFullScreen) || !Sim3DStateSet(1)) return 0;
  ReadSlotHeaders();
  SoundVolumeApply();
  if (!OpenAllArchives()) return 0;
  if (!CreateSystemScreens()) return 0;
  if (!RunInitScene()) return 0;
  if (!MovieInitial()) return 0;
  // Selects the logo; its own frame loop, which loads the rest, runs as the main loop's first mode.
  return LogoMode(1);
}
