// The gallery's registration commands: CGs grouped into thumbnails per page, scroll pictures found
// by CG name, scenes and music in order, and the faults that end the game after a box naming the
// command.
#include "scenario/gallery_commands.h"

#include <cstring>

#include "scenario/gallery_tables.h"
#include "scene_command_fixture.h"

namespace commandtest {
namespace {

// The registrations rejected below share this text, so only the box title tells which command
// failed.
constexpr char kOverflow[] = "指定個数がオーバーしました。\n定義を確認してください。";

class GalleryCommandTest : public SceneCommandTest {
 protected:
  void SetUp() override {
    SceneCommandTest::SetUp();
    GalleryTablesClear();
    // This state is global and outlives a test, so SetUp and TearDown both put it back along with
    // the tables.
    gGalleryRegistration = {-1, 0, 0, -1, 0, 0};
    // Page 1 is given no name here. With 81 entries per page, page 2 begins at entry 2 * 81 = 162
    // of the tables.
    std::strcpy(gGalleryPageNames[0], "ANNA");
    std::strcpy(gGalleryPageNames[2], "ＢＥＴＴＹ");
  }
  void TearDown() override {
    GalleryTablesClear();
    gGalleryRegistration = {-1, 0, 0, -1, 0, 0};
    SceneCommandTest::TearDown();
  }
  // The one box shown, which the fixture then forgets; "" when none.
  std::string TakeBoxTitle() {
    // The record is cleared only after exactly one box; "several" matches no command title, so the
    // comparison fails.
    if (MessageBoxRecorded().size() != 1) return MessageBoxRecorded().empty() ? "" : "several";
    EXPECT_EQ(MessageBoxRecorded()[0].text, kOverflow);
    std::string title = MessageBoxRecorded()[0].title;
    MessageBoxRecorderClear();
    return title;
  }
};

TEST_F(GalleryCommandTest, GraphsFillTheirPageAndStartThumbnails) {
  Run(SetGalleryGraphCommand, "[ＢＥＴＴＹ][cg_b1]");
  Run(SetGalleryGraphCommand, "[ＢＥＴＴＹ][cg_b1a][S]");
  Run(SetGalleryGraphCommand, "[ＢＥＴＴＹ][cg_b2]");
  Run(SetGalleryGraphCommand, "[ANNA][cg_a1]");
  EXPECT_STREQ(gCgNameTable[162], "cg_b1");
  EXPECT_STREQ(gCgNameTable[163], "cg_b1a");
  EXPECT_STREQ(gCgNameTable[164], "cg_b2");
  EXPECT_STREQ(gCgNameTable[0], "cg_a1");
  // The group table is indexed by thumbnail and holds the CG each one starts at. CG 163, given
  // with [S], joins the first thumbnail, so the second starts at 164; -1 marks a thumbnail without
  // a group.
  EXPECT_EQ(gGalleryGroupTable[162], 162) << "thumbnail 0 of page 2 starts at its first CG";
  EXPECT_EQ(gGalleryGroupTable[163], 164) << "the variation joined it";
  EXPECT_EQ(gGalleryGroupTable[164], -1);
  EXPECT_EQ(gGalleryGroupTable[0], 0);
  EXPECT_EQ(TakeBoxTitle(), "");
}

TEST_F(GalleryCommandTest, ScrollScenesAndMusicAreRecorded) {
  // Registered in capitals and looked up in small letters below: the search for the CG ignores
  // case.
  Run(SetGalleryGraphCommand, "[ANNA][CG_A1]");
  Run(SetGalleryScrollCommand, "[cg_a1][cg_a1_long][L]");
  EXPECT_STREQ(gCgScrollTable[0].name, "cg_a1_long");
  EXPECT_EQ(gCgScrollTable[0].direction, 2);

  Run(SetGallerySceneCommand, "[ＢＥＴＴＹ][S_B01][海辺にて]");
  Run(SetGallerySceneCommand, "[ＢＥＴＴＹ][S_B02][夜][H]");
  EXPECT_STREQ(gSceneNameTable[162], "S_B01");
  EXPECT_STREQ(gSceneTitleTable[162], "海辺にて");
  EXPECT_EQ(gSceneHFlags[162], 0u);
  EXPECT_STREQ(gSceneNameTable[163], "S_B02");
  EXPECT_EQ(gSceneHFlags[163], 1u);

  Run(SetGalleryMusicCommand, "[BGM01]");
  Run(SetGalleryMusicCommand, "[BGM02]");
  EXPECT_STREQ(gMusicNameTable[1], "BGM02");
  EXPECT_EQ(TakeBoxTitle(), "");
}

TEST_F(GalleryCommandTest, DataThatDoesNotFitEndsTheGameWithTheCommandsBox) {
  // 81 CGs just fill page 0 and 180 tracks just fill the music table, so neither shows a box. The
  // cases below need both to be full.
  for (int i = 0; i < 81; ++i) Run(SetGalleryGraphCommand, "[ANNA][cg]");
  EXPECT_EQ(TakeBoxTitle(), "");
  for (int i = 0; i < 180; ++i) Run(SetGalleryMusicCommand, "[m]");
  EXPECT_EQ(TakeBoxTitle(), "");

  struct Case {
    int (*handler)(ScriptScene&, const char*&);
    const char* args;
    const char* title;
  };
  // In order: a full page, an unknown page, a missing CG name, an unregistered CG, a bad direction
  // letter for a registered CG, an unknown page for a scene, a full music table.
  const Case cases[] = {
      {SetGalleryGraphCommand, "[ANNA][one_too_many]", "SET_GALLERY_GRAPH"},
      {SetGalleryGraphCommand, "[NOBODY][cg]", "SET_GALLERY_GRAPH"},
      {SetGalleryGraphCommand, "[ＢＥＴＴＹ]", "SET_GALLERY_GRAPH"},
      {SetGalleryScrollCommand, "[unknown][long][U]", "SET_GALLERY_SCROLL"},
      {SetGalleryScrollCommand, "[cg][long][X]", "SET_GALLERY_SCROLL"},
      {SetGallerySceneCommand, "[NOBODY][S01][t]", "SET_GALLERY_SCENE"},
      {SetGalleryMusicCommand, "[m181]", "SET_GALLERY_MUSIC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Run(c.handler, c.args), 1);
    EXPECT_EQ(TakeBoxTitle(), c.title);
  }
  // Entry 81 is the first of page 1, where an 82nd CG of page 0 would land without the limit.
  EXPECT_STREQ(gCgNameTable[81], "") << "nothing spilled into the next page";
}

}  // namespace
}  // namespace commandtest
