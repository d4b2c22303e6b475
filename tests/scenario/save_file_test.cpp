/*
 * Checks how save records become bytes, files and memory again, and what happens when a file is
 * bad. The tests build a sample record, put it into a temporary save folder either through the
 * game's own writer or byte by byte through the fixture, then read it back through the slot
 * functions. Results land in shared globals (the current record, the slot headers, the running
 * scene), so the tests compare those before and after a call as well as its return value.
 */
#include "scenario/save_file.h"

#include <cstring>
#include <vector>

#include "base/byte_order.h"
#include "base/format_keys.h"
#include "save_fixture.h"
#include "scenario/game_mode.h"
#include "scenario/script_scene.h"

namespace {

// A record whose every field is told apart from the others.
SaveRecord SampleRecord() {
  // Zeroed first because the tests compare whole records with memcmp, so unset bytes must match
  // too.
  SaveRecord r = {};
  SaveSlotHeader& h = r.header;
  h = {1, 2026, 12, 19, 6, 23, 59, {3, 4, 5}, {}, {}};
  for (int i = 0; i < kPartyFlagCount; ++i) h.partyFlags[i] = i % 2;
  for (uint32_t i = 0; i < kThumbnailBytes; ++i) h.thumbnail[i] = (uint8_t)(i * 7);
  // The multiplier is odd, so the pattern repeats only after 256 bytes and a shifted or misplaced
  // block does not compare equal.
  for (uint32_t i = 0; i < kSaveStateBytes; ++i) r.state[i] = (uint8_t)(i * 13 + 1);
  return r;
}

class SaveFileTest : public savetest::SaveFolderTest {
 protected:
  // Runs even when an ASSERT ends a test early, so a replaced key set does not leak into the next
  // test.
  void TearDown() override {
    SetFormatKeysForTest(nullptr);
    SaveFolderTest::TearDown();
  }
  // The record's stored form written to the slot's file as the game writes it.
  void WriteSlot(int slot, const SaveRecord& record, size_t keep = kSaveRecordBytes) {
    // The buffer is one record long, so keep may shorten the file but must not exceed
    // kSaveRecordBytes.
    std::vector<uint8_t> bytes(kSaveRecordBytes);
    WriteSaveRecord(record, bytes.data());
    // Addition wraps within a byte: with a shift of 0xC3, 0x46 is stored as 0x09.
    for (uint8_t& b : bytes) b = (uint8_t)(b + GetFormatKeys().saveShift);
    ASSERT_TRUE(qktest::WriteHostFile(SavePath(slot), std::string((const char*)bytes.data(), keep)));
  }
};

TEST_F(SaveFileTest, RecordRoundTripsAndItsFileIsShifted) {
  FormatKeys keys = DefaultFormatKeys();
  keys.saveShift = 0xC3;
  SetFormatKeysForTest(&keys);
  const SaveRecord record = SampleRecord();
  std::vector<uint8_t> bytes(kSaveRecordBytes);
  WriteSaveRecord(record, bytes.data());
  // The header's words at their offsets, the thumbnail behind them, the state behind the header.
  const struct { uint32_t offset, value; } words[] = {
      {0, 1}, {4, 2026}, {8, 12}, {12, 19}, {16, 6}, {20, 23}, {24, 59}, {28, 3}, {36, 5}, {40, 0}, {92, 1}};
  // Offset 92 is the last party flag: flags start at 40 and take four bytes each, so index 13 sits
  // at 40 + 13 * 4, right before the thumbnail at 96.
  for (const auto& w : words) EXPECT_EQ(LoadU32LE(&bytes[w.offset]), w.value) << w.offset;
  EXPECT_EQ(std::memcmp(&bytes[96], record.header.thumbnail, kThumbnailBytes), 0);
  EXPECT_EQ(std::memcmp(&bytes[kSaveSlotHeaderBytes], record.state, kSaveStateBytes), 0);

  // Copied before the write, which gets a mutable buffer, so a shift left behind in it would show.
  const std::vector<uint8_t> plain = bytes;
  const std::string path = HostToGamePath(SavePath(0));
  ASSERT_EQ(WriteSaveFile(path.c_str(), bytes.data(), kSaveRecordBytes), 1);
  EXPECT_EQ(bytes, plain);  // the caller's buffer comes back unshifted
  std::string file = qktest::ReadHostFile(SavePath(0));
  ASSERT_EQ(file.size(), kSaveRecordBytes);
  for (size_t i = 0; i < file.size(); ++i) ASSERT_EQ((uint8_t)file[i], (uint8_t)(plain[i] + 0xC3)) << i;

  std::vector<uint8_t> back(kSaveRecordBytes);
  ASSERT_EQ(ReadSaveFile(path.c_str(), back.data(), kSaveRecordBytes), 1);
  EXPECT_EQ(back, plain);
  SaveRecord read = {};
  ReadSaveRecord(back.data(), read);
  EXPECT_EQ(std::memcmp(&read, &record, sizeof read), 0);
}

TEST_F(SaveFileTest, SlotHeadersComeFromTheFirstBytesOfWholeSaveFiles) {
  SaveRecord record = SampleRecord();
  WriteSlot(3, record);
  WriteSlot(5, record, kSaveRecordBytes - 1);  // cut short: not a save of this game
  WriteSlot(7, record, kSaveSlotHeaderBytes);
  for (SaveSlotHeader& h : gSaveSlotHeaders) h.valid = 1;  // stale: every slot is read afresh
  ReadSlotHeaders();
  EXPECT_EQ(std::memcmp(&gSaveSlotHeaders[3], &record.header, sizeof record.header), 0);
  for (int slot = 0; slot < kSaveSlotCount; ++slot)
    if (slot != 3) { EXPECT_EQ(gSaveSlotHeaders[slot].valid, 0u) << slot; }
  EXPECT_EQ(gUsedSlotCount, 1);
  EXPECT_EQ(ReadSlotHeader(0), 1);  // missing: empty, not a failure
  EXPECT_EQ(ReadSlotHeader(5), 0);
  EXPECT_EQ(ReadSlotHeader(25), 0);
  EXPECT_EQ(BoxCount(), 0u);
}

TEST_F(SaveFileTest, TruncatedOrForeignSaveIsRefusedWithoutTouchingTheGame) {
  SaveRecord good = SampleRecord();
  std::memset(good.state, 0, kSaveStateBytes);
  // Eight bytes take in the terminator, so this name is valid and the size cases can fail only on
  // their size.
  std::memcpy(good.state, "QK_NONE", 8);
  SaveRecord unterminated = good;  // a text that runs past its field
  std::memset(unterminated.state, 'A', 32);
  SaveRecord deepStack = good;     // more gosubs than the stack holds
  StoreU32LE(deepStack.state + 14384, 513);
  SaveRecord emptyNoName = good;   // an empty slot naming no scene
  emptyNoName.header.valid = 0;
  std::memset(emptyNoName.state, 'B', 32);
  const struct {
    const char* what;
    const SaveRecord* record;
    size_t size;
  } cases[] = {
      {"truncated", &good, kSaveRecordBytes - 1},
      {"too long", &good, kSaveRecordBytes + 1},
      {"header only", &good, kSaveSlotHeaderBytes},
      {"unterminated name", &unterminated, kSaveRecordBytes},
      {"deep stack", &deepStack, kSaveRecordBytes},
      {"empty slot without a scene", &emptyNoName, kSaveRecordBytes},
  };
  const SaveRecord before = SampleRecord();
  std::strcpy(gScriptScene.scriptName, "RUNNING");
  gScriptScene.F[0] = 42;
  for (const auto& c : cases) {
    if (c.size > kSaveRecordBytes) {
      WriteSlot(2, *c.record);
      // WriteSlot cannot write more than a record, so the extra byte is appended to a whole file.
      std::string bytes = qktest::ReadHostFile(SavePath(2)) + "x";
      qktest::WriteHostFile(SavePath(2), bytes);
    } else {
      WriteSlot(2, *c.record, c.size);
    }
    // Set again for each case; its state differs from every case's record, so even a partial load
    // would be noticed.
    gSaveRecord = before;
    EXPECT_EQ(SaveLoadSlot(kSlotLoad, 2), 0) << c.what;
    EXPECT_EQ(std::memcmp(&gSaveRecord, &before, sizeof before), 0) << c.what;
    EXPECT_STREQ(gScriptScene.scriptName, "RUNNING") << c.what;
    EXPECT_EQ(gScriptScene.F[0], 42) << c.what;
  }
  EXPECT_EQ(SaveLoadSlot(kSlotLoad, 9), 0);   // no file
  EXPECT_EQ(SaveLoadSlot(kSlotLoad, 25), 0);  // no such slot
  EXPECT_EQ(BoxCount(), 0u);                  // a failed load reports nothing
  // The fixture's teardown does not reset the scene, so the test clears what it set.
  gScriptScene.scriptName[0] = 0;
  gScriptScene.F[0] = 0;
}

TEST_F(SaveFileTest, FailedSaveIsReportedAndKeepsTheOldFile) {
  gSaveRecord = SampleRecord();
  ASSERT_EQ(SaveLoadSlot(kSlotSave, 4), 1);
  const std::string old = qktest::ReadHostFile(SavePath(4));
  ASSERT_EQ(old.size(), kSaveRecordBytes);

  // Changed from 59, so a write that got through would make the file differ from the old one.
  gSaveRecord.header.minute = 1;
  // Must come after the first save, which needs the temporary name free.
  savetest::BlockReplacingWrite(SavePath(4));
  EXPECT_EQ(SaveLoadSlot(kSlotSave, 4), 0);
  ASSERT_EQ(BoxCount(), 1u);
  EXPECT_EQ(MessageBoxRecorded()[0].title, "ERROR");
  EXPECT_EQ(qktest::ReadHostFile(SavePath(4)), old);
  EXPECT_EQ(gSaveRecord.header.minute, 1u);  // the record in memory is unchanged too
}

}  // namespace
