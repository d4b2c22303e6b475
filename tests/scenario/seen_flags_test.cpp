// Seen flags: a scene counts as seen once the next script is loaded over it, a CG once a script
// loads it, and both survive in "System.dat".
#include <cstring>

#include "scene_command_fixture.h"
#include "scenario/layer_commands.h"
#include "scenario/seen_flags.h"
#include "scenario/system_file.h"
#include "script_fixture.h"

namespace commandtest {
namespace {

// Keeps the gallery name tables, both flag arrays and the save folder, all of them globals, empty
// on either side of each test.
class SeenFlagsTest : public SceneCommandTest {
 protected:
  void SetUp() override {
    SceneCommandTest::SetUp();
    GalleryTablesClear();
    std::memset(gCgSeenFlags, 0, sizeof gCgSeenFlags);
    std::memset(gSceneSeenFlags, 0, sizeof gSceneSeenFlags);
    // "System.dat" goes into a temporary folder of its own, so a test loads only what it saved
    // itself.
    std::snprintf(gSaveDir, sizeof gSaveDir, "%s", HostToGamePath(save_.path()).c_str());
  }
  void TearDown() override {
    GalleryTablesClear();
    std::memset(gCgSeenFlags, 0, sizeof gCgSeenFlags);
    std::memset(gSceneSeenFlags, 0, sizeof gSceneSeenFlags);
    gSaveDir[0] = 0;
    SceneCommandTest::TearDown();
  }
  void WriteScript(const std::string& name) {
    ASSERT_TRUE(qktest::WriteHostFile(game_.file("Data/Script/" + name + ".cs"), scripttest::Encode("#(0){ }")));
  }
  qktest::TempDir save_;
};

TEST_F(SeenFlagsTest, LoadingTheNextScriptMarksTheSceneThatEnds) {
  std::strcpy(gSceneNameTable[5], "SC_A");
  std::strcpy(gSceneNameTable[9], "sc_a");  // a later entry of the same label stays unmarked
  WriteScript("sc_a");
  WriteScript("SC_B");
  // No earlier test script is replaced by this load, so no listed scene ends and the flag stays 0.
  ASSERT_EQ(ScriptLoad(*scene_, "sc_a"), 1);
  EXPECT_EQ(gSceneSeenFlags[5], 0u) << "a scene is seen when it ends, not when it starts";
  // This load replaces sc_a, whose name is looked up without regard to case: it meets "SC_A" at 5
  // first, so the exact spelling at 9 is not reached.
  ASSERT_EQ(ScriptLoad(*scene_, "SC_B"), 1);
  EXPECT_EQ(gSceneSeenFlags[5], 1u);
  EXPECT_EQ(gSceneSeenFlags[9], 0u);
  EXPECT_EQ(gSceneSeenFlags[0], 0u) << "SC_B has no gallery entry";
}

TEST_F(SeenFlagsTest, CgLoadMarksTheFirstNamedEntryInAnyCase) {
  std::strcpy(gCgNameTable[3], "EV01");
  std::strcpy(gCgNameTable[7], "ev01");
  WriteGraphic("CG", "ev01.bmp", Picture(8, 8, 0x00FF00, 0));
  // The first match from the front wins, so "EV01" at 3 is marked even though the entry at 7 has
  // the exact spelling.
  EXPECT_EQ(Run(CgLoadCommand, "[3][ev01]"), 1);
  EXPECT_EQ(gCgSeenFlags[3], 1u);
  EXPECT_EQ(gCgSeenFlags[7], 0u);
}

TEST_F(SeenFlagsTest, EmptyNamesMarkNothing) {
  // Empty table entries never match, not even an empty name.
  CgSeenMark("");
  // GalleryTablesClear has left unused entries empty, so a plain comparison would match an empty
  // name at entry 0. A null name has to be ignored as well.
  SceneSeenMark("");
  SceneSeenMark(nullptr);
  CgSeenMark("NOT_LISTED");
  for (int i = 0; i < kGalleryEntryCount; ++i) ASSERT_EQ(gCgSeenFlags[i] | gSceneSeenFlags[i], 0u) << i;
}

TEST_F(SeenFlagsTest, FlagsAreKeptInSystemDat) {
  std::strcpy(gCgNameTable[809], "LAST");
  std::strcpy(gSceneNameTable[0], "FIRST");
  CgSeenMark("last");
  SceneSeenMark("first");
  ASSERT_EQ(SystemFileAccess(kSystemFileSave, kSystemFileReportBox), 1);
  // The flags in memory are wiped between saving and loading, so the ones found afterwards can
  // only come from the file.
  std::memset(gCgSeenFlags, 0, sizeof gCgSeenFlags);
  std::memset(gSceneSeenFlags, 0, sizeof gSceneSeenFlags);
  ASSERT_EQ(SystemFileAccess(kSystemFileLoad, kSystemFileReportBox), 1);
  EXPECT_EQ(gCgSeenFlags[809], 1u);
  EXPECT_EQ(gSceneSeenFlags[0], 1u);
}

}  // namespace
}  // namespace commandtest
