// The gallery driven frame by frame: which thumbnails it offers, the picture viewer's variations,
// a scene replayed and returning, and the music room's wrapping, playing all and reopening.
#include <cstring>
#include <string>

#include "mode_screen_fixture.h"
#include "scenario/gallery_mode.h"
#include "scenario/gallery_state.h"
#include "scenario/scene_replay_mode.h"
#include "scenario/script_scene.h"
#include "scenario/seen_flags.h"
#include "scene_command_fixture.h"
#include "script_fixture.h"
#include "system_menu_fixture.h"

namespace screentest {
namespace {

constexpr uint32_t kGraphBackColour = 0x203040, kCgColour = 0x00C000, kMusicAllColour = 0x808000;

// Centre of thumbnail k (0..8) and of the fixed buttons.
int32_t ThumbX(int k) { return (k % 3 == 0 ? 344 : k % 3 == 1 ? 472 : 600) + 56; }
// Thumbnails are counted row by row in three columns: k = 4 is column 1, row 1, so its centre is x
// = 472 + 56 = 528, y = 240 + 42 = 282.
int32_t ThumbY(int k) { return (k / 3 == 0 ? 128 : k / 3 == 1 ? 240 : 352) + 42; }

class GalleryTest : public ModeScreenTest {
 protected:
  void SetUp() override {
    ModeScreenTest::SetUp();
    Loose("GraphBack", Tga(800, 600, kGraphBackColour));
    Loose("SceneBack", Tga(800, 600, 0x402030));
    Loose("GalleryPart", Tga(1224, 800, 0x606060));
    Loose("GraphThumbnail00", Tga(1008, 756, 0x102010));
    Loose("SceneThumbnail00", Tga(1008, 756, 0x101020));
    Loose("MusicBack", Tga(800, 600, 0x300030));
    Loose("MusicPart", Tga(336, 336, 0x505050));
    Loose("MusicItem", Tga(1216, 640, 0x707070));
    Loose("MusicAll", Tga(800, 600, kMusicAllColour));
    Loose("SystemMenuBack", Tga(800, 600, 0xE0E0E0));
    Loose("SystemMenuPart", Tga(480, 80, 0x405080));
    // Tables, seen flags and gallery state are globals: entries registered or unlocked by an
    // earlier test would otherwise show up as thumbnails here.
    GalleryTablesClear();
    std::memset(gCgSeenFlags, 0, sizeof gCgSeenFlags);
    std::memset(gSceneSeenFlags, 0, sizeof gSceneSeenFlags);
    gGallery = GalleryState{};
    gBackScreen = nullptr;
    // The menu items are not refreshed while the menu is off, and the replay test reads them.
    gSystemMenuEnabled = 1;
  }
  void TearDown() override {
    GalleryTablesClear();
    std::memset(gCgSeenFlags, 0, sizeof gCgSeenFlags);
    std::memset(gSceneSeenFlags, 0, sizeof gSceneSeenFlags);
    for (DibSurface* s : {&gGraphBack, &gSceneBack, &gGalleryPart, &gGalleryThumbs, &gGalleryViewer, &gMusicBack,
                          &gMusicPart, &gMusicItem, &gMusicAll})
      s->ReleaseDibSurface();
    gGallery = GalleryState{};
    ModeScreenTest::TearDown();
  }
  // The main loop's dispatch for the two modes under test.
  static int Frame(int) {
    // The mode is read once per call, so a mode change made in one frame reaches the other handler
    // in the next. Modes not handled here return 1, the value the tests expect of a running frame.
    if (gGameMode == kModeSceneReplay) return SceneReplayMode(0, nullptr);
    if (gGameMode == kModeGallery) return GalleryMode(0);
    return 1;
  }
  // Enters the gallery on view `reopen` and runs its opening frame.
  void Open(int32_t reopen) {
    // Entering with GalleryMode(1) only selects the opening state named by reopen; the step after
    // it runs that state, so callers find the view ready for clicks.
    gGallery.reopen = reopen;
    ASSERT_EQ(GalleryMode(1), 1);
    ASSERT_EQ(gGameMode, kModeGallery);
    ASSERT_EQ(Step(Frame), 1);
  }
  const ButtonRecord& Thumb(int k) { return gGalleryButtons[kGalleryThumbFirst + k]; }
};

TEST_F(GalleryTest, CgViewOffersOnlyWhatWasSeenAndOpensOnTheSeenVariation) {
  // Page 0: thumbnail 0 groups CG 0..2, thumbnail 1 is CG 3, thumbnail 2 is CG 4; no more groups.
  const char* names[5] = {"ev_a", "ev_b", "ev_c", "ev_d", "ev_e"};
  for (int c = 0; c < 5; ++c) std::strcpy(gCgNameTable[c], names[c]);
  // Each entry is the first CG of a thumbnail, and its group runs up to the next entry: 0 followed
  // by 3 gives CGs 0 to 2.
  gGalleryGroupTable[0] = 0, gGalleryGroupTable[1] = 3, gGalleryGroupTable[2] = 4;
  gCgSeenFlags[2] = 1;  // only the third variation of thumbnail 0
  // Only ev_c gets a picture file: the viewer must open directly on CG 2, the one seen variation,
  // and has no use for ev_a or ev_b.
  ASSERT_TRUE(qktest::WriteHostFile(game_.file("Data/Graphic/CG/ev_c.bmp"),
                                    commandtest::Picture(800, 600, kCgColour, 0)));
  Open(kGalleryCgOpen);
  ASSERT_EQ(gGallery.state, kGalleryCgPick);
  EXPECT_EQ(gGalleryUnlocked[0], 1u);
  EXPECT_EQ(gGalleryUnlocked[1], 0u);
  enum Look { kOpen, kLocked, kHidden };
  // Hidden means no group at all, locked means a group with nothing seen. Thumbnails 1 and 2 hold
  // CGs 3 and 4, both unseen; thumbnails 3 to 8 have no group.
  const Look expected[9] = {kOpen, kLocked, kLocked, kHidden, kHidden, kHidden, kHidden, kHidden, kHidden};
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(Thumb(k).hidden, expected[k] == kHidden) << "thumbnail " << k;
    if (expected[k] != kHidden) {
      EXPECT_EQ(Thumb(k).disabled, expected[k] == kLocked) << "thumbnail " << k;
    }
  }
  EXPECT_EQ(gGalleryButtons[kGallerySubPrev].disabled, 1) << "a page of one sub-page";
  EXPECT_EQ(gGalleryButtons[kGalleryPageFirst].disabled, 1) << "the current page's name is shown selected";
  EXPECT_EQ(gGalleryButtons[kGalleryPageFirst + 1].disabled, 0);

  Click(Frame, ThumbX(1), ThumbY(1));
  EXPECT_EQ(gGallery.state, kGalleryCgPick) << "a locked thumbnail cannot be opened";
  Click(Frame, ThumbX(0), ThumbY(0));
  // The click only moves to the show state; the frame after it puts the picture up and moves on to
  // the view state.
  ASSERT_EQ(gGallery.state, kGalleryCgShow);
  ASSERT_EQ(Step(Frame), 1);
  EXPECT_EQ(gGallery.state, kGalleryCgView);
  EXPECT_EQ(gGallery.cgView.cg, 2);
  EXPECT_EQ(Pixel(gWorkScreen, 400, 300), kCgColour);
  // No later variation was seen: the next click goes back to the thumbnails.
  Click(Frame, 400, 300);
  EXPECT_EQ(gGallery.state, kGalleryCgPick);
}

// A scroll picture takes its own size in the viewer: one smaller or larger than the screen still
// pushes the CG out, its top left part shown over black at the end.
TEST_F(GalleryTest, ScrollPicturesOfAnotherSizeScrollIn) {
  constexpr uint32_t kScrollColour = 0xC00060;
  std::strcpy(gCgNameTable[0], "ev_a");
  gGalleryGroupTable[0] = 0;
  gCgSeenFlags[0] = 1;
  ASSERT_TRUE(qktest::WriteHostFile(game_.file("Data/Graphic/CG/ev_a.bmp"),
                                    commandtest::Picture(800, 600, kCgColour, 0)));
  struct Case {
    int32_t w, h, direction;
  } cases[] = {{400, 300, 0}, {640, 480, 2}, {800, 1200, 1}, {1600, 600, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // The name comes from the width alone, so each case needs a width of its own to get its own
    // file.
    const std::string name = "scroll" + std::to_string(c.w);
    ASSERT_TRUE(qktest::WriteHostFile(game_.file("Data/Graphic/CG/" + name + ".bmp"),
                                      commandtest::Picture(c.w, c.h, kScrollColour, 0)));
    std::snprintf(gCgScrollTable[0].name, kGalleryNameSize, "%s", name.c_str());
    gCgScrollTable[0].direction = c.direction;
    gGallery = GalleryState{};
    Open(kGalleryCgOpen);
    Click(Frame, ThumbX(0), ThumbY(0));
    ASSERT_EQ(Step(Frame), 1);
    ASSERT_EQ(gGallery.state, kGalleryCgView);
    Click(Frame, 400, 300);
    // CG 0 has a scroll picture registered, so the click after its last variation starts the
    // scroll instead of going back to the thumbnails.
    ASSERT_EQ(gGallery.state, kGalleryCgScroll) << "the scroll picture was taken";
    // The limit of 100 frames turns a scroll that does not finish into a failed assertion below
    // instead of a hang.
    for (int frame = 0; frame < 100 && gGallery.state == kGalleryCgScroll; ++frame) ASSERT_EQ(Step(Frame), 1);
    ASSERT_EQ(gGallery.state, kGalleryCgScrolled);
    int wrong = 0;
    // Every fourth pixel each way gives 200 * 150 = 30000 samples. For the 400x300 picture, 100 *
    // 75 = 7500 of them must show it and the rest must be black. Mismatches are counted so that a
    // wrong screen gives one message, not thousands.
    for (int32_t y = 0; y < 600; y += 4)
      for (int32_t x = 0; x < 800; x += 4) wrong += Pixel(gWorkScreen, x, y) != (x < c.w && y < c.h ? kScrollColour : 0u);
    EXPECT_EQ(wrong, 0);
    Click(Frame, 400, 300);
    EXPECT_EQ(gGallery.state, kGalleryCgPick);
  }
}

TEST_F(GalleryTest, SubPageStepsSkipEmptySubPages) {
  // Sub-pages 0, 1 and 3 of page 0 begin with a group; sub-page 2 does not.
  for (int32_t t : {0, 9, 27}) {
    // A sub-page holds nine thumbnails, so 0, 9 and 27 are the first ones of sub-pages 0, 1 and 3,
    // while 18, the first of sub-page 2, stays empty. The CGs are left unseen: stepping goes by
    // groups, not by what is unlocked.
    std::snprintf(gCgNameTable[t], kGalleryNameSize, "ev_%02d", (int)t);
    gGalleryGroupTable[t] = t;
  }
  Open(kGalleryCgOpen);
  EXPECT_EQ(gGalleryButtons[kGallerySubNext].disabled, 0);
  Click(Frame, 580, 476);  // next sub-page
  EXPECT_EQ(gGallery.cgView.subPage[0], 1);
  Click(Frame, 580, 476);
  EXPECT_EQ(gGallery.cgView.subPage[0], 3) << "sub-page 2 has no first thumbnail";
  Click(Frame, 476, 476);  // previous
  EXPECT_EQ(gGallery.cgView.subPage[0], 1);
  Click(Frame, 476, 476);
  EXPECT_EQ(gGallery.cgView.subPage[0], 0);
  Click(Frame, 476, 476);
  EXPECT_EQ(gGallery.cgView.subPage[0], 3) << "from the first sub-page back round to the last one in use";
}

TEST_F(GalleryTest, ReplayedSceneRunsInModeFourAndReturnsToTheSceneView) {
  std::strcpy(gSceneNameTable[0], "REPLAY1");
  std::strcpy(gSceneNameTable[1], "REPLAY2");
  // Scenes need no group entries: thumbnail k stands for scene entry k. The second scene is
  // registered but left unseen to give the locked look.
  gSceneSeenFlags[0] = 1;
  ASSERT_TRUE(qktest::WriteHostFile(game_.file("Data/Script/REPLAY1.cs"), scripttest::Encode("#(0){ }")));
  Open(kGallerySceneOpen);
  ASSERT_EQ(gGallery.state, kGalleryScenePick);
  EXPECT_EQ(Thumb(0).disabled, 0);
  EXPECT_EQ(Thumb(1).disabled, 1) << "an unseen scene";
  EXPECT_EQ(Thumb(2).hidden, 1) << "no scene";

  Click(Frame, ThumbX(0), ThumbY(0));
  ASSERT_EQ(gGameMode, kModeSceneReplay);
  EXPECT_STREQ(gScriptScene.scriptName, "REPLAY1");
  // The menu items already follow the replay mode: the backlog can be opened, but saving is not
  // offered.
  EXPECT_EQ(gMenuItemState[kItemBacklog], kMenuItemEnabled);
  EXPECT_EQ(gMenuItemState[kItemSave], kMenuItemDisabled);
  // The script body is empty, so four frames are enough for the opening and the script's end; the
  // loop stops as soon as the mode changes.
  for (int i = 0; i < 4 && gGameMode == kModeSceneReplay; ++i) ASSERT_EQ(Step(Frame), 1);
  ASSERT_EQ(gGameMode, kModeGallery) << "the script's end leads back";
  // The gallery comes back in its scene opening state, so one more frame is needed before
  // thumbnails can be picked.
  EXPECT_EQ(gGallery.state, kGallerySceneOpen);
  ASSERT_EQ(Step(Frame), 1);
  EXPECT_EQ(gGallery.state, kGalleryScenePick);
}

TEST_F(GalleryTest, ReplayOfAMissingScriptStaysInTheGallery) {
  // The scene counts as seen but has no script file, so the click gets past the lock and it is the
  // loading that fails.
  std::strcpy(gSceneNameTable[0], "NO_SUCH");
  gSceneSeenFlags[0] = 1;
  Open(kGallerySceneOpen);
  Click(Frame, ThumbX(0), ThumbY(0));
  EXPECT_EQ(gGameMode, kModeGallery) << "the script's box was shown; nothing else is replayed";
  EXPECT_EQ(gGallery.state, kGallerySceneOpen);
  EXPECT_FALSE(MessageBoxRecorded().empty());
}

TEST_F(GalleryTest, CancelledReplayAsksFirst) {
  std::strcpy(gSceneNameTable[0], "REPLAY1");
  gSceneSeenFlags[0] = 1;
  // An endless loop, cut into frames by the statement limit, keeps the scene running.
  ASSERT_TRUE(qktest::WriteHostFile(game_.file("Data/Script/REPLAY1.cs"), scripttest::Encode("#(0){ while (1) { } }")));
  // A run gives control back after 50 statements, so the endless loop is spread over frames. The
  // setting is global and is put back to 0 at the end.
  ScriptSetStatementLimitForTest(50);
  Open(kGallerySceneOpen);
  Click(Frame, ThumbX(0), ThumbY(0));
  ASSERT_EQ(gGameMode, kModeSceneReplay);
  ASSERT_EQ(Step(Frame), 1);  // the opening fade
  ASSERT_EQ(Step(Frame), 1);
  ASSERT_EQ(gGameMode, kModeSceneReplay) << "the script is still running";
  // Releasing the right button raises the question, and the answer is clicked in a later frame. It
  // is asked twice, as "no" must leave the replay able to ask again.
  gMouse.rightReleased = 1;
  ASSERT_EQ(Step(Frame), 1);
  Mouse(0, 0);
  Click(Frame, menutest::kNoX, menutest::kDialogY);
  EXPECT_EQ(gGameMode, kModeSceneReplay) << "no: the replay goes on";
  gMouse.rightReleased = 1;
  ASSERT_EQ(Step(Frame), 1);
  Mouse(0, 0);
  Click(Frame, menutest::kYesX, menutest::kDialogY);
  EXPECT_EQ(gGameMode, kModeGallery);
  EXPECT_EQ(gGallery.state, kGallerySceneOpen);
  ScriptSetStatementLimitForTest(0);
}

TEST_F(GalleryTest, MusicRoomWrapsPlaysAllAndReopens) {
  for (int t = 0; t < 3; ++t) std::snprintf(gMusicNameTable[t], kGalleryNameSize, "BGM%02d", t);
  Open(kGalleryMusicOpen);
  ASSERT_EQ(gGallery.state, kGalleryMusicRun);
  EXPECT_EQ(gGallery.trackCount, 3);
  EXPECT_EQ(gMusicButtons[3].hidden, 1) << "an empty name";
  EXPECT_EQ(gMusicButtons[0].disabled, 1) << "the current track is shown selected";
  Click(Frame, 242 + 24, 460);  // previous
  EXPECT_EQ(gGallery.track, 2) << "track 0 wraps through 179 to the last named track";
  EXPECT_EQ(gGallery.musicPage, 0);

  Click(Frame, 409 + 24, 460);  // all
  EXPECT_EQ(gGallery.playMode, kMusicPlayAll);
  EXPECT_EQ(Pixel(gWorkScreen, 400, 300), kMusicAllColour);
  Click(Frame, 10, 10);
  EXPECT_EQ(gGallery.playMode, kMusicStopped) << "a click anywhere stops";
  EXPECT_EQ(Pixel(gWorkScreen, 10, 10), 0x300030u) << "the music room is back";

  Click(Frame, 650 + 56, 567 + 16);  // back
  EXPECT_EQ(gGallery.state, kGalleryLeave);
  ASSERT_EQ(Step(Frame), 1);
  EXPECT_EQ(gGameMode, kModeTitle);
  // Unlike Open, nothing sets reopen here: the view the gallery itself remembers decides where it
  // comes back.
  ASSERT_EQ(GalleryMode(1), 1);
  EXPECT_EQ(gGallery.state, kGalleryMusicOpen) << "the gallery reopens on the music room";
}

}  // namespace
}  // namespace screentest
