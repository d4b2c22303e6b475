/*
 * Checks that a script scene, written into a flat byte block and read back into a fresh scene,
 * returns with its position, variables, messages and pictures, and that a block which does not fit
 * its script is refused whole. The state tests fill a scene, turn it into bytes and restore from
 * them, sometimes after altering the bytes or the script on disk. Part of the state lives in
 * globals (snow amount, music volume, strategy data), which the fixture resets after each test.
 * The last test goes from the global scene through the snapshot to the slot header and its
 * thumbnail.
 */
#include "scenario/script_state_save.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/byte_order.h"
#include "save_fixture.h"
#include "scene_fixture.h"
#include "scenario/game_mode.h"
#include "scenario/save_snapshot.h"
#include "scenario/script_file.h"
#include "scenario/script_scene.h"
#include "scenario/snow.h"
#include "scenario/strategy_entries.h"
#include "scenario/system_screens.h"
#include "sound/sound_play.h"
#include "sound/sound_volume.h"

namespace {

// The strategy part as a block of recognisable bytes.
uint8_t gStrategyByte = 0;
// Fills the full block with one byte, so a test can check both ends of the strategy area in the
// saved bytes.
void FakeWriteBlock(uint8_t* out) { std::memset(out, gStrategyByte, kStrategyStateBytes); }
// Reads the last byte, not the first, so the value depends on the far end of the block having been
// saved and passed on.
void FakeReadBlock(const uint8_t* in) { gStrategyByte = in[kStrategyStateBytes - 1]; }

// Gives each test a loaded script and a strategy part reduced to one byte. The entry table is
// global, so the original is kept in savedEntries_ and put back afterwards.
class ScriptStateTest : public savetest::SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    savedEntries_ = gStrategyDataEntries;
    gStrategyDataEntries.writeSaveBlock = FakeWriteBlock;
    gStrategyDataEntries.readSaveBlock = FakeReadBlock;
    // The length matters: FillScene puts the text position at 150, and a restore is refused when
    // the reloaded text is shorter than that.
    WriteScript("SAVED", std::string(200, ' '));
    saved_ = std::make_unique<ScriptScene>();
    ASSERT_EQ(ScriptLoad(*saved_, "SAVED"), 1);
  }
  void TearDown() override {
    gStrategyDataEntries = savedEntries_;
    // A restore writes these two globals; left alone, they would give the next test snow and a
    // lowered volume.
    gSnowAmount = 0;
    gBgmVolumePercent = 100;
    SaveFolderTest::TearDown();
  }
  void WriteScript(const std::string& name, std::string text) {
    // The string is a by-value copy, so encoding in place leaves the caller's text alone. The
    // loader decodes what it reads, so the file must hold the stored form.
    ScriptEncodeBytes((uint8_t*)text.data(), text.size());
    ASSERT_TRUE(qktest::WriteHostFile(game_.file("Data/Script/" + name + ".cs"), text));
  }
  // A scene in the middle of things: a loop inside a gosub, a message on screen, a tinted bust-up.
  void FillScene(ScriptScene& s) {
    // Each array gets its own pattern, so one saved in another's place shows up: at index 2 they
    // hold 3, -2, 6 and 1002.
    for (int i = 0; i < kScriptVarCount; ++i) {
      s.F[i] = i + 1;
      s.W[i] = -i;
      s.V[i] = i * 3;
      s.C[i] = 1000 + i;
    }
    s.needsEntry = 0;
    s.gosubDepth = 2;
    s.gosubReturn[0] = 10;
    s.gosubReturn[1] = 200;
    s.gosubDepths[1] = 3;
    s.whileDepth = 2;
    s.whileSlots[0] = 40;
    s.whileSlots[1] = 90;
    s.whileDepths[1] = 4;
    s.caseCount = 1;
    s.caseValues[0] = 9;
    s.braceDepth = 5;
    // textPos is a pointer into the loaded text, so a script must be loaded before this runs; the
    // save stores it as the offset 150.
    s.textPos = s.textStart + 150;
    std::strcpy(s.quotedText, "NEXT");
    s.windowOn = s.messageActive = s.messageShown = s.textDone = 1;
    s.messageFontW = 16;
    s.messageFontH = 32;
    s.placeWords[0] = 2;
    s.placeWords[2] = 7;
    s.bustupShown[1] = 1;
    s.bustupX[1] = 400;
    s.bustupY[1] = -20;
    s.bustupRed[1] = 50;
    std::strcpy(s.bustupNames[1], "BU_TINT");
    s.backgroundLayer = 2;
    std::strcpy(s.backlogText[99], "last words");
    std::strcpy(s.backlogName[99], "speaker");
    std::strcpy(s.backlogVoice[99], "V0001");
    s.backlogFade[99] = 1;
    s.backlogLine[99] = -1;
    s.backlogFontW[99] = 14;
    s.backlogFontH[99] = 28;
    // The backlog is a ring of 100: with the next write at 0, the newest entry is the one at 99
    // filled above.
    s.backlogWriteIndex = 0;
    s.backlogCount = 99;
    s.lastCommandIndex = 12;
    std::strcpy(s.layerNames[3], "NO_SUCH_CG");
    s.layerKinds[3] = 0;
    s.layerReserved[3] = 6;
    s.reservedWords[0] = 0x01020304;
    s.reservedWords[31] = 0xFFFFFFFF;
    // Not saved: whatever the restored scene held before stays or is reset.
    s.stepCounter = 3;
    s.hidden = 1;
  }
  std::vector<uint8_t> Save(const ScriptScene& s) {
    std::vector<uint8_t> state(kSaveStateBytes);
    ScriptSaveState(s, state.data());
    return state;
  }

  std::unique_ptr<ScriptScene> saved_;
  StrategyDataEntries savedEntries_{};
};

TEST_F(ScriptStateTest, StateRoundTripsThroughItsStoredForm) {
  // A bust-up picture, so that the reload shows the tint came back.
  DibSurface bustup;
  // A flat grey of 200 makes the tint easy to foresee: a red share of 50 gives 200 * 50 / 100 =
  // 100, while green and blue stay at 200.
  scenetest::Solid(&bustup, 4, 4, 32, scenetest::Grey(200));
  qktest::WriteHostFile(game_.file("Data/Graphic/Bu/BU_TINT.tga"), scenetest::FileImage(bustup, 1));
  FillScene(*saved_);
  gSnowAmount = -30;
  gBgmVolumePercent = 60;
  gBgmName[0] = 0;
  gStrategyByte = 0x5C;
  std::vector<uint8_t> state = Save(*saved_);

  // Each pair is a byte offset and the word expected there, which pins the stored layout: moving a
  // field would make existing saves read wrongly. The 32 name bytes come first, then F, so F[255]
  // sits at 32 + 4 * 255 = 1052 and holds 256; W starts right behind at 1056, where W[1] is -1.
  // Backlog font sizes are stored as 8-byte pairs of width and height, hence the + 4 for the
  // height of entry 99.
  const struct { uint32_t offset, value; } words[] = {
      {32, 1},           {32 + 4 * 255, 256}, {1056 + 4, 0xFFFFFFFF}, {4128, 0},   {4136 + 4, 200},
      {6184 + 4, 90},    {8232 + 4, 3},       {14376, 1},             {14380, 2},  {14388, 5},
      {14392, 150},      {15428, 0},          {15440, 16},            {15484, 400}, {15508, 50},
      {15612, 2},        {54172 + 4 * 99, 1}, {54972 + 8 * 99 + 4, 28}, {55776, 99}, {55780, 12},
      {56024 + 12, 0},   {56064 + 12, 6},     {56104, (uint32_t)-30}, {56108, 60}};
  for (const auto& w : words) EXPECT_EQ(LoadU32LE(&state[w.offset]), w.value) << w.offset;
  EXPECT_STREQ((const char*)&state[0], "SAVED");
  EXPECT_STREQ((const char*)&state[14400], "NEXT");
  EXPECT_STREQ((const char*)&state[15540 + 24], "BU_TINT");
  EXPECT_STREQ((const char*)&state[15772 + 320 * 99], "last words");
  EXPECT_STREQ((const char*)&state[55784 + 24 * 3], "NO_SUCH_CG");
  // The strategy block starts right behind the script state and runs to the end of the buffer.
  EXPECT_EQ(state[kScriptStateBytes], 0x5C);
  EXPECT_EQ(state[kSaveStateBytes - 1], 0x5C);

  auto restored = std::make_unique<ScriptScene>();
  ScriptScene& r = *restored;
  // These start with values the restore has to overwrite, so the checks below cannot pass on the
  // defaults of a new scene.
  r.stepCounter = 8;
  r.hidden = r.fast = 1;
  r.firstCall = 0;
  r.dimmed = 1;
  gSnowAmount = 0;
  gBgmVolumePercent = 100;
  gStrategyByte = 0;
  EXPECT_EQ(ScriptRestoreState(r, state.data()), 1);
  EXPECT_STREQ(r.scriptName, "SAVED");
  EXPECT_EQ(std::memcmp(r.F, saved_->F, sizeof r.F), 0);
  EXPECT_EQ(std::memcmp(r.W, saved_->W, sizeof r.W), 0);
  EXPECT_EQ(std::memcmp(r.V, saved_->V, sizeof r.V), 0);
  EXPECT_EQ(std::memcmp(r.C, saved_->C, sizeof r.C), 0);
  EXPECT_EQ(std::memcmp(r.gosubReturn, saved_->gosubReturn, sizeof r.gosubReturn), 0);
  EXPECT_EQ(std::memcmp(r.whileSlots, saved_->whileSlots, sizeof r.whileSlots), 0);
  EXPECT_EQ(std::memcmp(r.whileDepths, saved_->whileDepths, sizeof r.whileDepths), 0);
  EXPECT_EQ(r.gosubDepth, 2u);
  EXPECT_EQ(r.whileDepth, 2u);
  EXPECT_EQ(r.caseCount, 1u);
  EXPECT_EQ(r.braceDepth, 5u);
  EXPECT_EQ(r.needsEntry, 0u);
  EXPECT_EQ(r.textPos, r.textStart + 150);  // into the reloaded text
  EXPECT_STREQ(r.quotedText, "NEXT");
  // messageActive was 1 when saved but comes back as 0, while messageShown is taken over.
  EXPECT_EQ(r.messageActive, 0u);
  EXPECT_EQ(r.messageShown, 1u);
  EXPECT_EQ(r.messageFontH, 32);
  EXPECT_EQ(r.placeWords[2], 7u);
  EXPECT_EQ(r.bustupShown[1], 1u);
  EXPECT_EQ(r.bustupY[1], -20);
  EXPECT_EQ(r.bustupRed[1], 50);
  // FillScene leaves green alone, so this is the scene's default share carried through the save.
  EXPECT_EQ(r.bustupGreen[1], 100);
  EXPECT_EQ(scenetest::Pixel(r.bustupSurfaces[1], 0, 0), 100u << 16 | 200u << 8 | 200u);
  EXPECT_EQ(r.backgroundLayer, 2u);
  EXPECT_STREQ(r.backlogVoice[99], "V0001");
  EXPECT_EQ(r.backlogFontW[99], 14);
  EXPECT_EQ(r.backlogLine[99], -1);
  EXPECT_EQ(r.backlogWriteIndex, 0u);
  EXPECT_EQ(r.backlogCount, 99u);
  EXPECT_STREQ(r.layerNames[3], "NO_SUCH_CG");  // its picture is missing: the restore goes on
  EXPECT_EQ(r.layerReserved[3], 6u);
  EXPECT_EQ(r.reservedWords[0], 0x01020304u);
  EXPECT_EQ(r.reservedWords[31], 0xFFFFFFFFu);
  EXPECT_EQ(r.stepCounter, 0);
  EXPECT_EQ(r.hidden, 0u);
  EXPECT_EQ(r.fast, 0u);
  EXPECT_EQ(r.firstCall, 1u);
  EXPECT_EQ(r.dimmed, 0u);
  EXPECT_EQ(gSnowAmount, -30);
  EXPECT_EQ(gBgmVolumePercent, 60u);
  EXPECT_EQ(gStrategyByte, 0x5C);
}

TEST_F(ScriptStateTest, SaveDuringAMessageStepsTheBacklogBack) {
  // Only a last command of 0 steps back. The index then drops by one around the ring (5 to 4, 0 to
  // 99), and the count drops by one but stops at 0, which keeps the unsigned value from wrapping.
  // Without the step, the repeated "MESSAGE" would leave its entry in the backlog twice.
  const struct {
    int32_t lastCommand;
    uint32_t writeIndex, count;
    uint32_t wantIndex, wantCount, wantShown;
  } cases[] = {
      {12, 0, 99, 0, 99, 1},  // saved between commands: taken over
      {0, 5, 5, 4, 4, 0},     // saved during "MESSAGE", which writes its entry again
      {0, 0, 99, 99, 98, 0},  // from 0 the entry at 99 is the one replaced
      {0, 0, 0, 99, 0, 0},    // the count does not go below 0
  };
  FillScene(*saved_);
  for (const auto& c : cases) {
    saved_->lastCommandIndex = c.lastCommand;
    saved_->backlogWriteIndex = c.writeIndex;
    saved_->backlogCount = c.count;
    std::vector<uint8_t> state = Save(*saved_);
    auto r = std::make_unique<ScriptScene>();
    ScriptRestoreState(*r, state.data());
    EXPECT_EQ(r->backlogWriteIndex, c.wantIndex) << c.lastCommand << " " << c.writeIndex;
    EXPECT_EQ(r->backlogCount, c.wantCount) << c.lastCommand << " " << c.count;
    EXPECT_EQ(r->messageShown, c.wantShown);
  }
}

// Font sizes and colour shares a save cannot have meant come back as the defaults; sizes and shares
// in range come back as saved.
TEST_F(ScriptStateTest, FontSizesAndColourSharesOutOfRangeComeBackAsTheDefaults) {
  FillScene(*saved_);
  saved_->messageFontW = 0x7FFFFFFF;
  saved_->messageFontH = -3;
  saved_->backlogFontW[5] = 100000;
  saved_->backlogFontH[5] = 0;
  saved_->bustupRed[1] = 0x7FFFFFFF;
  saved_->bustupGreen[1] = -1;
  saved_->bustupBlue[1] = 25500;
  std::vector<uint8_t> state = Save(*saved_);
  auto r = std::make_unique<ScriptScene>();
  ASSERT_EQ(ScriptRestoreState(*r, state.data()), 1);
  // Message sizes fall back to 12 by 24, backlog sizes to -1 and colour shares to 100. Each field
  // is judged by itself: blue keeps its 25500 although red and green beside it are replaced.
  EXPECT_EQ(r->messageFontW, 12);
  EXPECT_EQ(r->messageFontH, 24);
  EXPECT_EQ(r->backlogFontW[5], -1);
  EXPECT_EQ(r->backlogFontH[5], -1);
  EXPECT_EQ(r->backlogFontW[99], 14);
  EXPECT_EQ(r->backlogFontH[99], 28);
  EXPECT_EQ(r->bustupRed[1], 100);
  EXPECT_EQ(r->bustupGreen[1], 100);
  EXPECT_EQ(r->bustupBlue[1], 25500);
}

TEST_F(ScriptStateTest, RestoreAppliesNothingWithoutItsOwnScript) {
  FillScene(*saved_);
  std::vector<uint8_t> state = Save(*saved_);
  std::vector<uint8_t> bad = state;
  // This word held the while depth of 2 in the layout check, so one field is made invalid and the
  // rest of the block stays good.
  StoreU32LE(&bad[14380], 513);  // a while depth beyond the stack

  auto r = std::make_unique<ScriptScene>();
  // A marker: it survives only if the restore stops before copying the variables.
  r->F[0] = -7;
  EXPECT_EQ(ScriptRestoreState(*r, bad.data()), 0);
  EXPECT_EQ(r->F[0], -7);
  EXPECT_EQ(r->scriptName[0], 0);

  // The script has become shorter than the saved position: nothing of the state goes onto it.
  WriteScript("SAVED", std::string(100, ' '));
  // The saved position of 150 would land past the end of a 100-byte text, so the restore has to
  // compare it with the length before using it as a pointer.
  EXPECT_EQ(ScriptRestoreState(*r, state.data()), 0);
  EXPECT_EQ(r->F[0], -7);
  EXPECT_EQ(r->gosubDepth, 0u);

  // The script is gone: the loader reports it, the scene stays as it was.
  ASSERT_EQ(std::remove(game_.file("Data/Script/SAVED.cs").c_str()), 0);
  // Cleared here so that the box found below comes from this restore.
  MessageBoxRecorderClear();
  EXPECT_EQ(ScriptRestoreState(*r, state.data()), 0);
  EXPECT_EQ(r->F[0], -7);
  EXPECT_FALSE(MessageBoxRecorded().empty());
}

TEST_F(ScriptStateTest, SnapshotRecordsTheGameAndItsThumbnail) {
  ASSERT_TRUE(gWorkScreen.CreateDibSurface(800, 600, 32));
  for (int32_t y = 0; y < 600; ++y)
    for (int32_t x = 0; x < 800; ++x) {
      // The three colour bytes follow different formulas, so swapped channels or a block taken
      // from the wrong place give another average.
      uint8_t* p = gWorkScreen.ScreenRow(y) + 4 * x;
      p[0] = (uint8_t)(x * 5 + y);
      p[1] = (uint8_t)(y * 3);
      p[2] = (uint8_t)(x ^ y);
      p[3] = 0xFF;
    }
  // The snapshot functions take no scene argument and work on the global one, so this test fills
  // gScriptScene instead of saved_.
  ScriptScene& s = gScriptScene;
  ASSERT_EQ(ScriptLoad(s, "SAVED"), 1);
  // The party flags are read from F[111] onwards and reduced to 0 or 1: the 4 here becomes
  // partyFlags[0] = 1, and F[124] lands in partyFlags[13], since 124 - 111 = 13.
  s.F[111] = 4;
  s.F[124] = 1;
  s.F[112] = 0;
  s.placeWords[1] = 9;
  std::strcpy(s.layerNames[1], "CG_NONE");  // a CG without a thumbnail of its own
  s.layerKinds[1] = 0;

  gSystemMenuEnabled = 0;
  gSaveRecord.header.valid = 0;
  TakeSaveSnapshot();
  EXPECT_EQ(gSaveRecord.header.valid, 0u);  // no game in progress: nothing is taken

  gSystemMenuEnabled = 1;
  TakeSaveSnapshot();
  const SaveSlotHeader& h = gSaveRecord.header;
  EXPECT_EQ(h.valid, 1u);
  EXPECT_GE(h.year, 2024u);
  EXPECT_TRUE(h.month >= 1 && h.month <= 12 && h.day >= 1 && h.weekDay <= 6);
  EXPECT_EQ(h.placeWords[1], 9u);
  EXPECT_EQ(h.partyFlags[0], 1u);
  EXPECT_EQ(h.partyFlags[1], 0u);
  EXPECT_EQ(h.partyFlags[13], 1u);
  EXPECT_STREQ((const char*)gSaveRecord.state, "SAVED");

  // The screen changes after the snapshot; the thumbnail shows the moment it was taken.
  gWorkScreen.ClearDibSurface(1);
  FillSaveThumbnail();
  for (int c = 0; c < 3; ++c) {
    uint32_t sum = 0;  // the bottom-left 8 x 8 block is the file's first pixel
    for (int32_t y = 592; y < 600; ++y)
      for (int32_t x = 0; x < 8; ++x) {
        uint8_t v[3] = {(uint8_t)(x * 5 + y), (uint8_t)(y * 3), (uint8_t)(x ^ y)};
        // Values are cut to 8 bits before they are added, as on the screen. For c = 1 the eight
        // rows give 240, 243, 246, 249, 252, 255, 2 and 5, so the sum is 8 * 1492 = 11936, and
        // 11936 >> 6 = 186.
        sum += v[c];
      }
    EXPECT_EQ(h.thumbnail[c], sum >> 6) << c;
  }

  // A CG with its own thumbnail file: its pixel bytes behind the BMP header, as they are.
  std::string file(54 + kThumbnailBytes, '\0');
  for (size_t i = 54; i < file.size(); ++i) file[i] = (char)(i * 11);
  ASSERT_TRUE(qktest::WriteHostFile(game_.file("Data/Graphic/Thumbnail/CG_OWN.bmp"), file));
  // Layer 1 still names a CG without a thumbnail file, so the lookup has to settle on layer 2.
  std::strcpy(s.layerNames[2], "CG_OWN");
  s.layerKinds[2] = 0;
  FillSaveThumbnail();
  EXPECT_EQ(std::memcmp(h.thumbnail, file.data() + 54, kThumbnailBytes), 0);

  // A background picture is no CG: the screen average again.
  s.layerKinds[2] = 1;
  FillSaveThumbnail();
  EXPECT_NE(std::memcmp(h.thumbnail, file.data() + 54, kThumbnailBytes), 0);

  // The surfaces and the scene are globals, so what this test put into them is taken out again for
  // the tests that follow.
  gWorkScreen.ReleaseDibSurface();
  gThumbnailScreen.ReleaseDibSurface();
  s.layerNames[1][0] = s.layerNames[2][0] = 0;
  s.layerKinds[2] = 0;
  s.F[111] = s.F[124] = 0;
  s.placeWords[1] = 0;
}

}  // namespace
