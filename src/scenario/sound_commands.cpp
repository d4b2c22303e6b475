#include "scenario/sound_commands.h"

#include <strings.h>

#include "base/system_config.h"
#include "scenario/scene_command_args.h"
#include "scenario/script_args.h"
#include "scenario/script_scene.h"
#include "sound/sound_channel.h"
#include "sound/sound_play.h"
#include "sound/sound_volume.h"

namespace {
// An effect or voice name; the sound player looks it up as it stands.
constexpr int kSoundNameSize = 256;
}  // namespace

int PlayBgmCommand(ScriptScene&, const char*& args) {
  // Read whole: the music player refuses a name longer than it keeps, where a cut one would never
  // be the music already playing.
  char name[kSoundNameSize];
  ReadBracketString(name, args, kSoundNameSize);
  const int32_t percent = ReadKeyedInt(args, 'V');
  if (percent >= 0) {
    gBgmVolumePercent = (uint32_t)percent;
    if (strcasecmp(name, gBgmName) == 0)
      SoundChannelSetVolume(gBgmChannel, SoundBgmSettingVolume(gSystemConfig.bgmVolume, gBgmVolumePercent));
  }
  SoundBgmPlay(name, 1, 0);
  return 1;
}

int StopBgmCommand(ScriptScene&, const char*& args) {
  SoundBgmStop(ReadFlag(args, 'S'));
  return 1;
}

int PlaySeCommand(ScriptScene&, const char*& args) {
  char name[kSoundNameSize];
  ReadBracketString(name, args, kSoundNameSize);
  SoundScriptSePlay(name);
  return 1;
}

int StopSeCommand(ScriptScene&, const char*&) {
  SoundScriptSeStop();
  return 1;
}

int VoiceCommand(ScriptScene& scene, const char*& args) {
  char name[kSoundNameSize];
  ReadBracketString(name, args, kSoundNameSize);
  if (!SceneSkipping(scene)) SoundVoicePlay(name, 0);
  return 1;
}
