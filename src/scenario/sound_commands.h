// The script's music, sound effects and voices, played by name.
#pragma once

struct ScriptScene;

// "PLAYBGM" [name][[V percent]]: the music, looping; the percentage sets the script's share of the
// music volume, at once for the music already playing.
int PlayBgmCommand(ScriptScene& scene, const char*& args);
// "STOPBGM" [[S]]: the music stops at once with S, else fades out.
int StopBgmCommand(ScriptScene& scene, const char*& args);
// "PLAYSE" [name] and "STOPSE": the script's sound effects.
int PlaySeCommand(ScriptScene& scene, const char*& args);
int StopSeCommand(ScriptScene& scene, const char*& args);
// "VOICE" [name]: a voice, unless the player skips.
int VoiceCommand(ScriptScene& scene, const char*& args);
