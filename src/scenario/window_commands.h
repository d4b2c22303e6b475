// The message window's commands: fading it in and out, and the window, clear and place commands
// that run at once.
#pragma once

struct ScriptScene;

// "MESSAGEWINDOWDRAW" [speed]: fades the window in; 1 at once when it is already on.
int MessageWindowDrawCommand(ScriptScene& scene, const char*& args);
// "MESSAGEWINDOWERASE" [speed]: fades the window out; 1 at once when it is already off.
int MessageWindowEraseCommand(ScriptScene& scene, const char*& args);
// "MESSAGECLEAR", "MESSAGEWINON", "MESSAGEWINOFF": no arguments.
int MessageClearCommand(ScriptScene& scene, const char*& args);
int MessageWinOnCommand(ScriptScene& scene, const char*& args);
int MessageWinOffCommand(ScriptScene& scene, const char*& args);
