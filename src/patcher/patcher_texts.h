// The patcher's message texts (Shift-JIS) and the names it looks for.
#pragma once

extern const char kPatcherTitle[];
extern const char kConfirmText[];
extern const char kConfirmUpdatedText[];  // %s: the installed version
extern const char kDoneText[];
extern const char kNotInstalledText[];
extern const char kRunningText[];
extern const char kCopyFailedText[];      // %s: the file's relative path
extern const char kFileMissingText[];     // %s: the relative path of the carried file that is empty

extern const char kGameLockName[];
extern const char kGameSettingsKey[];
extern const char kGameDataDirValue[];
extern const char kGameProgramName[];
