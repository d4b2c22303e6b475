/*
 * Checks the scrambled archive format from both sides: WriteArchive makes a file, OpenArchive
 * checks and loads its directory, and ReadArchiveEntry hands out one entry as a new buffer that
 * the caller frees. Names are stored and looked up in upper case, and the directory and data are
 * XORed with two separate keys from the format settings. A PakArchive has to be cleared before its
 * first use and closed before it can open another file. Damage is tested by editing the bytes of a
 * good archive.
 */
#include "base/pak_archive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "base/format_keys.h"
#include "base/heap_block.h"
#include "platform/message_box.h"
#include "support/test_support.h"

namespace {

using qktest::ReadHostFile;
using qktest::TempDir;
using qktest::WriteHostFile;

struct PakFixture : ::testing::Test {
  TempDir dir;
  std::string path = dir.file("TEST.pak");
  PakArchive archive;
  // The archive's fields have to be cleared before OpenArchive or CloseArchive looks at them;
  // TearDown closes even when a test never opened it.
  void SetUp() override { ClearArchive(&archive); }
  void TearDown() override { CloseArchive(&archive); }
  // A failed ASSERT in here returns from this helper only; the test that called it goes on.
  void Write(const std::vector<PakSourceEntry>& entries) { ASSERT_TRUE(WriteArchive(path.c_str(), entries)); }
  std::string Read(const char* name) {
    // Must start as null, because ReadArchiveEntry refuses a pointer that is already set.
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!ReadArchiveEntry(&archive, name, &data, &size)) return "<missing>";
    // Takes two bytes beyond the size so that tests see the zeros behind the data; an empty entry
    // thus differs from "<missing>".
    std::string bytes((const char*)data, size + 2);
    FreeBuffer(data);
    return bytes;
  }
};

TEST_F(PakFixture, EntriesAreFoundWhateverTheCaseAndComeBackTerminated) {
  Write({{"QK_INIT.cs", "0123456789"}, {"bg01.bmp", std::string("\0\1\2\xff", 4)}, {"ｂｇ.tga", "w"}});
  ASSERT_TRUE(OpenArchive(&archive, path.c_str()));
  EXPECT_EQ(archive.entryCount, 3u);
  EXPECT_STREQ(archive.entries[0].name, "QK_INIT.CS");       // stored upper-cased
  EXPECT_STREQ(archive.entries[2].name, "ＢＧ.TGA");           // full-width letters too
  // The explicit length is needed because the string would otherwise end at its first zero.
  EXPECT_EQ(Read("qk_init.cs"), std::string("0123456789\0\0", 12));  // size 10, two zeros behind
  EXPECT_EQ(Read("Bg01.BMP"), std::string("\0\1\2\xff\0\0", 6));
  EXPECT_EQ(Read("ｂＧ.tga"), std::string("w\0\0", 3));
  EXPECT_TRUE(FindArchiveEntry(&archive, "qk_init.CS"));
  // Near misses: one differing before the first '.', one elsewhere, one of another length.
  for (const char* miss : {"QK_INIX.CS", "QK_INIT.CX", "QK_INIT.C", ".CS", ""})
    EXPECT_FALSE(FindArchiveEntry(&archive, miss)) << miss;
  EXPECT_EQ(Read("QK_INIT.CX"), "<missing>");

  // On disk: the magic plain, everything else scrambled.
  std::string raw = ReadHostFile(path);
  EXPECT_EQ(raw.substr(0, 11), std::string("\x82\x70\x82\x6a\x90\xbb\x95\x69\x94\xc5\0", 11));
  EXPECT_EQ(raw.find("QK_INIT"), std::string::npos);
  EXPECT_EQ(raw.find("0123456789"), std::string::npos);
}

// Works on double-byte text, so a byte may be changed only after it is known to be a whole
// character. ASCII and full-width Latin letters are raised, while the Greek letter stays.
TEST(PakUpperName, UpperCasesOnlyWholeCharacters) {
  EXPECT_EQ(PakUpperName("voice\\a01.ogg"), "VOICE\\A01.OGG");
  EXPECT_EQ(PakUpperName("ａｚ"), "ＡＺ");
  // 0x83 0x61 is one double-byte character whose trail byte looks like 'a': it stays.
  EXPECT_EQ(PakUpperName("\x83\x61x"), "\x83\x61X");
  EXPECT_EQ(PakUpperName("α"), "α");
}

TEST_F(PakFixture, FolderEntriesAndEmptyArchives) {
  Write({});
  ASSERT_TRUE(OpenArchive(&archive, path.c_str()));
  EXPECT_EQ(archive.entryCount, 0u);
  EXPECT_FALSE(FindArchiveEntry(&archive, "A"));
  // Without this close the next OpenArchive would return success at once and keep the empty
  // directory.
  CloseArchive(&archive);
  EXPECT_EQ(archive.directory, nullptr);

  Write({{"v01\\a.ogg", "x"}, {"ソ\\b.ogg", "y"}});  // ソ ends in the byte 0x5C
  ASSERT_TRUE(OpenArchive(&archive, path.c_str()));
  EXPECT_EQ(Read("V01\\A.OGG"), std::string("x\0\0", 3));
  // The second byte of ソ equals a backslash, so splitting or changing the name byte by byte would
  // spoil the lookup.
  EXPECT_EQ(Read("ソ\\B.ogg"), std::string("y\0\0", 3));
}

TEST_F(PakFixture, OpenIsIdempotentAndReadNeedsAnEmptyPointer) {
  Write({{"A.TXT", "abc"}});
  ASSERT_TRUE(OpenArchive(&archive, path.c_str()));
  EXPECT_TRUE(OpenArchive(&archive, "no such file"));  // already open
  // A non-null pointer may still own a buffer, so the read has to fail and leave both the pointer
  // and the size as they were.
  uint8_t sentinel = 7;
  uint8_t* data = &sentinel;
  uint32_t size = 99;
  EXPECT_FALSE(ReadArchiveEntry(&archive, "A.TXT", &data, &size));
  EXPECT_EQ(data, &sentinel);
  EXPECT_EQ(size, 99u);
  // Back to null, so that the next two reads fail for the missing name and the closed archive, not
  // for the pointer.
  data = nullptr;
  EXPECT_FALSE(ReadArchiveEntry(&archive, nullptr, &data, &size));
  PakArchive closed;
  ClearArchive(&closed);
  EXPECT_FALSE(ReadArchiveEntry(&closed, "A.TXT", &data, &size));
  EXPECT_FALSE(FindArchiveEntry(&closed, "A.TXT"));
}

TEST_F(PakFixture, TruncatedArchiveFailsTheCutEntryOnly) {
  Write({{"FIRST", "1111"}, {"LAST", std::string(100, 'z')}});
  ASSERT_TRUE(OpenArchive(&archive, path.c_str()));
  // The cut comes after the open, which would refuse a short directory. One byte off the end falls
  // in LAST, whose data is stored last, so FIRST can still be read.
  ASSERT_EQ(truncate(path.c_str(), (off_t)ReadHostFile(path).size() - 1), 0);
  uint8_t* data = nullptr;
  uint32_t size = 0;
  EXPECT_FALSE(ReadArchiveEntry(&archive, "LAST", &data, &size));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(Read("FIRST"), std::string("1111\0\0", 6));
}

// Damaged or foreign files, each made from a good archive by one change; all are refused at open
// and leave the object clear.
TEST_F(PakFixture, RefusesDamagedAndForeignFiles) {
  Write({{"NAME.BIN", "data"}});
  const std::string good = ReadHostFile(path);
  const uint8_t key = GetFormatKeys().pakDirKey;
  auto scrambled = [&](uint32_t v) {
    uint8_t b[4];
    // Multiplying by 0x01010101 repeats the one-byte key in all four bytes: 0x11 becomes
    // 0x11111111.
    StoreU32LE(b, v ^ key * 0x01010101u);
    return std::string((const char*)b, 4);
  };
  struct Case {
    const char* what;
    std::string bytes;
    bool opens;
  };
  std::string afterNul = good;
  // The magic field runs up to offset 24, where the entry count starts; the 13 bytes after the NUL
  // are not compared.
  afterNul.replace(11, 13, "other bytes..");
  std::string foreign = good;
  foreign[9] = 'X';
  std::string hugeCount = good;
  // An entry has 16 bytes before its name, and 0x10000000 * 16 wraps to 0 in 32 bits, so a wrapped
  // product would pass the check.
  hugeCount.replace(24, 4, scrambled(0x10000000));
  std::string hugeDir = good;
  // Added to the 32-byte header this wraps to 16 in 32 bits, which would look smaller than the
  // file.
  hugeDir.replace(28, 4, scrambled(0xFFFFFFF0));
  std::string longName = good;  // the name's length claims the terminator and more
  // XOR passes straight through the key: 9 ^ 8 is 1, so the stored length 8 of "NAME.BIN" becomes
  // 9 without unscrambling it.
  longName[32 + 4] = (char)(longName[32 + 4] ^ 9 ^ 8);
  std::string unterminated = good;
  unterminated[32 + 16 + 8] = (char)(key ^ 'Z');  // the NUL after "NAME.BIN" becomes 'Z'

  const Case cases[] = {
      {"good", good, true},
      {"other bytes after the magic's NUL", afterNul, true},
      {"magic differs in its first ten bytes", foreign, false},
      {"header cut short", good.substr(0, 20), false},
      {"directory cut short", good.substr(0, 40), false},
      {"count larger than the directory holds", hugeCount, false},
      {"directory larger than the file", hugeDir, false},
      {"name length past its terminator", longName, false},
      {"name without terminator", unterminated, false},
      {"empty file", "", false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteHostFile(path, c.bytes));
    // An archive left open by the "good" case would make OpenArchive succeed without looking at
    // the new bytes.
    CloseArchive(&archive);
    EXPECT_EQ(OpenArchive(&archive, path.c_str()), c.opens ? 1 : 0) << c.what;
    if (!c.opens) {
      EXPECT_EQ(archive.directory, nullptr) << c.what;
      EXPECT_EQ(archive.entryCount, 0u) << c.what;
    }
  }
  EXPECT_FALSE(OpenArchive(&archive, dir.path().c_str()));  // a folder
  EXPECT_FALSE(OpenArchive(&archive, ""));
}

// Writes with keys set directly, then opens the same file with those keys read from a settings
// text, which shows that both ways give the same scrambling.
TEST_F(PakFixture, KeysComeFromTheSettings) {
  FormatKeys other = DefaultFormatKeys();
  other.pakDirKey = 0x11;
  other.pakDataKey = 0x22;
  SetFormatKeysForTest(&other);
  Write({{"A.TXT", "text"}});
  ASSERT_TRUE(OpenArchive(&archive, path.c_str()));
  EXPECT_EQ(Read("A.TXT"), std::string("text\0\0", 6));
  CloseArchive(&archive);
  {
    qktest::SettingsSandbox sandbox("[Format]\nPakDirKey=0x11\nPakDataKey=0x22\n");
    // Null drops the override, so the keys are taken from the sandbox's settings.
    SetFormatKeysForTest(nullptr);
    EXPECT_EQ(GetFormatKeys().pakDirKey, 0x11);
    ASSERT_TRUE(OpenArchive(&archive, path.c_str()));
    EXPECT_EQ(Read("A.TXT"), std::string("text\0\0", 6));
    CloseArchive(&archive);
  }
  // Comes after the sandbox's scope has ended, and also leaves the default keys for later tests.
  SetFormatKeysForTest(nullptr);  // the defaults again
  EXPECT_FALSE(OpenArchive(&archive, path.c_str()));
}

TEST(XorBuffer, MatchesTheByteWiseDefinitionAtEveryAlignment) {
  std::string bytes;
  for (int i = 0; i < 400; ++i) bytes.push_back((char)(i * 37));
  // Lengths around the vector steps (64 and 128 bytes) and their odd tails.
  for (size_t start = 0; start < 9; ++start) {
    // The longest run ends at 8 + 383 = 391 of 400 bytes, so comparing the whole string also shows
    // a write before or behind the range.
    for (size_t length : {0, 1, 7, 17, 63, 64, 65, 127, 128, 129, 255, 383}) {
      std::string got = bytes;
      XorBuffer(got.data() + start, length, 0xA5);
      std::string want = bytes;
      for (size_t i = start; i < start + length; ++i) want[i] = (char)(want[i] ^ 0xA5);
      EXPECT_EQ(got, want) << start << "+" << length;
    }
  }
}

TEST(WriteArchive, RefusesNamesItCannotStore) {
  TempDir dir;
  std::string path = dir.file("X.pak");
  // Both names become A.TXT in upper case, so a lookup could not tell them apart; the box names
  // the stored form.
  std::vector<PakSourceEntry> clash = {{"a.txt", "1"}, {"A.TXT", "2"}};
  std::vector<PakSourceEntry> empty = {{"", "1"}};
  MessageBoxRecorderBegin(0);
  EXPECT_FALSE(WriteArchive(path.c_str(), clash));
  EXPECT_FALSE(WriteArchive(path.c_str(), empty));
  MessageBoxRecorderEnd();
  ASSERT_EQ(MessageBoxRecorded().size(), 2u);
  EXPECT_NE(MessageBoxRecorded()[0].text.find("A.TXT"), std::string::npos);
}

}  // namespace
