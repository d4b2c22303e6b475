#include "scenario/system_file.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/error_message.h"
#include "base/file_access.h"
#include "base/game_folders.h"
#include "base/system_config.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "scenario/script_scene.h"

uint32_t gCgSeenFlags[kSeenFlagCount] = {};
uint32_t gSceneSeenFlags[kSeenFlagCount] = {};
uint32_t gSystemFileRetryPrompt = 1;

namespace {

// The title, which every "System.dat" of this game starts with.
constexpr char kSystemSignature[] = "クォルテラアークノクターン";
static_assert(sizeof kSystemSignature == kSystemSignatureBytes, "the signature is 26 bytes and a NUL");
static_assert(sizeof(SystemConfig) == 40, "SystemConfig is stored as ten u32");
static_assert(sizeof(ScriptScene::S) == 64 && sizeof(ScriptScene::readFlags) == 50000, "S and read flags");

// The blocks as they lie in the file, in memory of the same shape. The host is little-endian like
// the stored form, and every block is an array of fixed-width words or bytes without padding.
struct SystemFileImage {
  char signature[kSystemSignatureBytes];
  SystemConfig config;
  int32_t S[kScriptSysFlagCount];
  uint8_t readFlags[kReadFlagCount];
  uint32_t cgSeen[kSeenFlagCount];
  uint32_t sceneSeen[kSeenFlagCount];
};

void BlockList(FileBlock* list, char* signature, SystemConfig* config, int32_t* s, uint8_t* readFlags,
               uint32_t* cgSeen, uint32_t* sceneSeen) {
  list[0] = {signature, kSystemSignatureBytes};
  list[1] = {config, sizeof(SystemConfig)};
  list[2] = {s, sizeof(int32_t) * kScriptSysFlagCount};
  list[3] = {readFlags, kReadFlagCount};
  list[4] = {cgSeen, sizeof(uint32_t) * kSeenFlagCount};
  list[5] = {sceneSeen, sizeof(uint32_t) * kSeenFlagCount};
  list[6] = {nullptr, 0};
}

// A save folder too long for a game path gives an empty path, which no file answers to.
void SystemFilePath(char* path) {
  if (std::snprintf(path, kGamePathSize, "%s\\System.dat", gSaveDir) >= kGamePathSize) path[0] = 0;
}

constexpr uint32_t kVolumeMax = 155, kTextSpeedMax = 100;

// A file may hold any word where a setting goes: a volume beyond the loudest setting would play
// louder than it, a text speed beyond the slowest would wait longer than it.
void ClampSettings(SystemConfig& c) {
  for (uint32_t* volume : {&c.bgmVolume, &c.voiceVolume, &c.seVolume, &c.battleVoiceVolume, &c.battleSeVolume})
    if (*volume > kVolumeMax) *volume = kVolumeMax;
  if (c.textSpeed > kTextSpeedMax) c.textSpeed = kTextSpeedMax;
}

// A damaged or foreign file changes nothing: the blocks go into a staging image first and are taken
// over only when all were read and the signature is the title's.
int LoadSystemFile(const char* path) {
  static SystemFileImage image;
  FileBlock list[7];
  BlockList(list, image.signature, &image.config, image.S, image.readFlags, image.cgSeen, image.sceneSeen);
  if (!FileReadBlocks(path, list) || std::memcmp(image.signature, kSystemSignature, kSystemSignatureBytes) != 0)
    return ErrorMessage("System File Load Error!",
                        "システムファイルが壊れています。\n「Save\\Sysem.dat」削除して下ださい。\n"
                        "※今までのシステム情報は、失われます。");
  gSystemConfig = image.config;
  ClampSettings(gSystemConfig);
  std::memcpy(gScriptScene.S, image.S, sizeof image.S);
  std::memcpy(gScriptScene.readFlags, image.readFlags, sizeof image.readFlags);
  std::memcpy(gCgSeenFlags, image.cgSeen, sizeof image.cgSeen);
  std::memcpy(gSceneSeenFlags, image.sceneSeen, sizeof image.sceneSeen);
  return 1;
}

int WriteSystemFile(const char* path) {
  char signature[kSystemSignatureBytes];
  std::memcpy(signature, kSystemSignature, kSystemSignatureBytes);
  FileBlock list[7];
  BlockList(list, signature, &gSystemConfig, gScriptScene.S, gScriptScene.readFlags, gCgSeenFlags,
            gSceneSeenFlags);
  return FileWriteBlocks(path, list);
}

int SaveSystemFile(const char* path, int how) {
  for (;;) {
    // The write goes through a temporary file, so a failure leaves the old file whole.
    if (WriteSystemFile(path)) return 1;
    if (how == kSystemFileReportBox) {
      ErrorMessage("ERROR", "システムファイルをセーブできませんでした。\n正しくインストールされているかご確認ください。");
      gSystemFileRetryPrompt = 0;
      return 0;
    }
    if (!gSystemFileRetryPrompt) return 0;
    int answer = ShowMessageBox(
        "システムファイルをセーブできませんでした。\nＨＤＤに容量不足などのに障害があります。\n"
        "ご確認のうえ障害を取り除いてからセーブを再開してください。\nセーブを再開しますか？",
        "ERROR", kMbOkCancel);
    if (answer != kIdOk) return 0;
  }
}

}  // namespace

int SystemFileAccess(int mode, int how) {
  if (mode != kSystemFileLoad && mode != kSystemFileSave) return 1;
  char path[kGamePathSize];
  SystemFilePath(path);
  if (mode == kSystemFileLoad && PathExists(path)) return LoadSystemFile(path);
  return SaveSystemFile(path, how);
}
