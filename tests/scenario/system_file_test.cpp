/*
 * Saves and loads System.dat through SystemFileAccess, then compares the raw bytes on disk with
 * the globals they stand for. Settings, script variables and seen flags travel from those globals
 * to fixed offsets in the file and back. As the globals outlive a test, the fixture resets them
 * before and after each one. The failure cases check the return value, the recorded message boxes,
 * and that neither memory nor the old file has changed.
 */
#include "scenario/system_file.h"

#include <cstring>

#include "base/byte_order.h"
#include "base/system_config.h"
#include "save_fixture.h"
#include "scenario/script_scene.h"

namespace {

// Takes 27 bytes in the file: 13 two-byte characters and the closing NUL, which is compared too.
// The settings therefore start at offset 27, so the literal must be compiled to a two-byte
// encoding.
constexpr char kSignature[] = "クォルテラアークノクターン";

class SystemFileTest : public savetest::SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    gSystemConfig = kSystemConfigDefaults;
    std::memset(gScriptScene.S, 0, sizeof gScriptScene.S);
    std::memset(gScriptScene.readFlags, 0, sizeof gScriptScene.readFlags);
    std::memset(gCgSeenFlags, 0, sizeof gCgSeenFlags);
    std::memset(gSceneSeenFlags, 0, sizeof gSceneSeenFlags);
    // A failed save reported by box switches this off, so it has to be on again before a test
    // expects the retry question.
    gSystemFileRetryPrompt = 1;
  }
  void TearDown() override {
    SetUp();  // the defaults again for the next test
    SaveFolderTest::TearDown();
  }
  std::string File() const { return qktest::ReadHostFile(save_.file("System.dat")); }
};

// Does no bounds check: offset + 4 must lie within bytes, hence the size assertions ahead of its
// use.
uint32_t U32At(const std::string& bytes, size_t offset) { return LoadU32LE((const uint8_t*)bytes.data() + offset); }

TEST_F(SystemFileTest, MissingFileIsCreatedWithTheDefaultsAndReadsBack) {
  ASSERT_EQ(SystemFileAccess(kSystemFileLoad, kSystemFileReportBox), 1);
  std::string bytes = File();
  ASSERT_EQ(bytes.size(), kSystemFileBytes);
  EXPECT_EQ(std::memcmp(bytes.data(), kSignature, sizeof kSignature), 0);
  // Ten 32-bit words, in file order, fill offsets 27 to 66; S follows at 67.
  const uint32_t defaults[10] = {1, 1, 1, 1, 108, 124, 93, 50, 124, 124};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(U32At(bytes, 27 + 4 * i), defaults[i]) << i;
  EXPECT_EQ(bytes.find_first_not_of('\0', 67), std::string::npos);  // S, read and seen flags all 0
  EXPECT_EQ(BoxCount(), 0u);

  // Every block lands at its place and comes back from the file.
  gSystemConfig.textSpeed = 77;
  gScriptScene.S[0] = 1;
  gScriptScene.S[15] = -2;
  gScriptScene.readFlags[49999] = 1;
  gCgSeenFlags[0] = 1;
  gSceneSeenFlags[809] = 1;
  ASSERT_EQ(SystemFileAccess(kSystemFileSave, kSystemFileRetryAsk), 1);
  bytes = File();
  ASSERT_EQ(bytes.size(), kSystemFileBytes);
  // textSpeed is the eighth word, index 7, so it lies 4 * 7 = 28 bytes into the settings.
  EXPECT_EQ(U32At(bytes, 27 + 28), 77u);
  EXPECT_EQ(U32At(bytes, 67), 1u);
  // S[15] lies at 67 + 4 * 15 = 127 and ends the block at 130; -2 is stored in two's complement.
  EXPECT_EQ(U32At(bytes, 67 + 60), 0xFFFFFFFEu);
  EXPECT_EQ(bytes[131 + 49999], 1);
  EXPECT_EQ(U32At(bytes, 50131), 1u);
  // The two seen-flag blocks hold 32-bit words, unlike the one-byte read flags: 50131 + 810 * 4 =
  // 53371.
  EXPECT_EQ(U32At(bytes, 53371 + 4 * 809), 1u);

  // Memory is wiped first, so the values checked below can only have come from the file.
  gSystemConfig = kSystemConfigDefaults;
  std::memset(gScriptScene.S, 0, sizeof gScriptScene.S);
  gScriptScene.readFlags[49999] = 0;
  gCgSeenFlags[0] = gSceneSeenFlags[809] = 0;
  ASSERT_EQ(SystemFileAccess(kSystemFileLoad, kSystemFileReportBox), 1);
  EXPECT_EQ(gSystemConfig.textSpeed, 77u);
  EXPECT_EQ(gScriptScene.S[15], -2);
  EXPECT_EQ(gScriptScene.readFlags[49999], 1);
  EXPECT_EQ(gCgSeenFlags[0], 1u);
  EXPECT_EQ(gSceneSeenFlags[809], 1u);
  EXPECT_EQ(File(), bytes);  // loading never rewrites an existing file
}

// Settings beyond their ranges (a file written by other means) are held to the loudest volume and
// the slowest text; the rest of the file is taken as it stands.
TEST_F(SystemFileTest, SettingsOutOfRangeAreHeldToTheirRanges) {
  ASSERT_EQ(SystemFileAccess(kSystemFileSave, kSystemFileReportBox), 1);
  std::string bytes = File();
  // The values straddle the limits: 154 and 155 stay, 156 and 200 become 155, and text speed 101
  // becomes 100. 0xFFFFFFFF must count as huge, not as -1.
  const uint32_t stored[10] = {1, 0, 1, 0, 200, 155, 0xFFFFFFFF, 101, 154, 156};
  for (int i = 0; i < 10; ++i) StoreU32LE((uint8_t*)bytes.data() + 27 + 4 * i, stored[i]);
  ASSERT_TRUE(qktest::WriteHostFile(save_.file("System.dat"), bytes));
  ASSERT_EQ(SystemFileAccess(kSystemFileLoad, kSystemFileReportBox), 1);
  const SystemConfig& c = gSystemConfig;
  const uint32_t read[10] = {c.effects, c.optionB, c.optionC, c.optionD, c.bgmVolume, c.voiceVolume,
                             c.seVolume, c.textSpeed, c.battleVoiceVolume, c.battleSeVolume};
  const uint32_t expected[10] = {1, 0, 1, 0, 155, 155, 155, 100, 154, 155};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(read[i], expected[i]) << i;
  EXPECT_EQ(BoxCount(), 0u);
}

TEST_F(SystemFileTest, DamagedOrForeignFileIsRefusedAndChangesNothing) {
  ASSERT_EQ(SystemFileAccess(kSystemFileSave, kSystemFileReportBox), 1);
  // Behind the signature, values that a load must not take over.
  std::string poisoned = File();
  // Any block taken over by mistake would show: S[0] would read 0x11111111 instead of 0.
  for (size_t i = 27; i < poisoned.size(); ++i) poisoned[i] = 0x11;
  std::string foreign = poisoned;
  foreign[25] ^= 1;  // the title's last byte
  std::string noNul = poisoned;
  noNul[26] = 'x';
  // The first case has an intact signature and is one byte short, so only its length can give it
  // away.
  const std::string cases[] = {poisoned.substr(0, kSystemFileBytes - 1), foreign, noNul, ""};
  for (const std::string& bytes : cases) {
    ASSERT_TRUE(qktest::WriteHostFile(save_.file("System.dat"), bytes));
    MessageBoxRecorderClear();
    EXPECT_EQ(SystemFileAccess(kSystemFileLoad, kSystemFileReportBox), 0) << bytes.size();
    ASSERT_EQ(BoxCount(), 1u);
    EXPECT_EQ(MessageBoxRecorded()[0].title, "System File Load Error!");
    EXPECT_EQ(gSystemConfig.bgmVolume, 108u);
    EXPECT_EQ(gScriptScene.S[0], 0);
    EXPECT_EQ(gScriptScene.readFlags[0], 0);
    EXPECT_EQ(gCgSeenFlags[0], 0u);
  }
}

TEST_F(SystemFileTest, FailedSaveReportsOrOffersRetryAndKeepsTheOldFile) {
  ASSERT_EQ(SystemFileAccess(kSystemFileSave, kSystemFileReportBox), 1);
  std::string old = File();
  savetest::BlockReplacingWrite(save_.file("System.dat"));
  // Differs from the saved setting, so a write that got through would make the file differ from
  // old.
  gSystemConfig.textSpeed = 1;

  // Asked while the retry prompt is on; Cancel gives up.
  EXPECT_EQ(SystemFileAccess(kSystemFileSave, kSystemFileRetryAsk), 0);
  ASSERT_EQ(BoxCount(), 1u);
  // The low four bits of a message box style select its buttons; the mask drops icon and other
  // flags.
  EXPECT_EQ(MessageBoxRecorded()[0].style & 0xF, (unsigned)kMbOkCancel);
  EXPECT_EQ(File(), old);

  // Reported by box: the retry prompt goes off, and a later failure gives up without asking.
  EXPECT_EQ(SystemFileAccess(kSystemFileSave, kSystemFileReportBox), 0);
  // The count runs on from the question above, so 2 means one new box. The asking save has to come
  // first, because this one turns the prompt off.
  EXPECT_EQ(BoxCount(), 2u);
  EXPECT_EQ(gSystemFileRetryPrompt, 0u);
  EXPECT_EQ(SystemFileAccess(kSystemFileSave, kSystemFileRetryAsk), 0);
  EXPECT_EQ(BoxCount(), 2u);
  EXPECT_EQ(File(), old);

  EXPECT_EQ(SystemFileAccess(7, kSystemFileReportBox), 1);  // no such mode: nothing to do
  EXPECT_EQ(BoxCount(), 2u);
}

TEST_F(SystemFileTest, StartUpEndsWhenTheFileCannotBeCreated) {
  // The parent folder does not exist either, so the load finds no file and cannot create one with
  // the defaults.
  std::snprintf(gSaveDir, sizeof gSaveDir, "%s", HostToGamePath(save_.file("missing/deeper")).c_str());
  EXPECT_EQ(SystemFileAccess(kSystemFileLoad, kSystemFileReportBox), 0);
  ASSERT_EQ(BoxCount(), 1u);
  EXPECT_EQ(MessageBoxRecorded()[0].title, "ERROR");
}

}  // namespace
