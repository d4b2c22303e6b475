/*
 * Exercises whole-file, block-list, exact-size and offset reads and writes on real files in
 * temporary folders. The calls differ on short files: exact and block reads fail, while the offset
 * read fills the rest with zeros.
 */
#include "base/file_access.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/heap_block.h"
#include "platform/message_box.h"
#include "support/test_support.h"

namespace {

using qktest::ReadHostFile;
using qktest::TempDir;
using qktest::WriteHostFile;

TEST(FileReadAll, WholeFileTerminatedAndEmptyOrMissingRefused) {
  TempDir dir;
  WriteHostFile(dir.file("a.csv"), "x,1\r\n");
  WriteHostFile(dir.file("empty"), "");
  uint8_t* data = nullptr;
  uint32_t size = 0;
  ASSERT_TRUE(FileReadAll(dir.file("A.CSV").c_str(), &data, &size));  // any case finds the file
  EXPECT_EQ(size, 5u);
  // The size is 5, yet two zero bytes follow the contents in the buffer. The explicit length of 7
  // keeps them in the compared strings.
  EXPECT_EQ(std::string((char*)data, 7), std::string("x,1\r\n\0\0", 7));  // ready for a text parser
  EXPECT_FALSE(FileReadAll(dir.file("a.csv").c_str(), &data, &size));  // pointer must be null
  FreeBuffer(data);

  // A stale size shows that refusing an empty file also sets the size to 0.
  size = 77;
  EXPECT_FALSE(FileReadAll(dir.file("empty").c_str(), &data, &size));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_FALSE(FileReadAll(dir.file("missing").c_str(), &data, &size));
  EXPECT_FALSE(FileReadAll(dir.path().c_str(), &data, &size));  // a folder
  EXPECT_FALSE(FileReadAll("", &data, &size));
  EXPECT_EQ(data, nullptr);
}

TEST(FileBlocks, WriteThenReadBackEachBlockExactly) {
  TempDir dir;
  std::string path = dir.file("System.dat");
  char a[3] = {'a', 'b', 'c'}, b[2] = {'d', 'e'};
  // The fourth entry lies behind the end of the list, so 3 + 2 = 5 bytes are written and not 8.
  const FileBlock out[] = {{a, 3}, {b, 2}, {nullptr, 0}, {a, 3}};  // the list ends at the empty pair
  ASSERT_TRUE(FileWriteBlocks(path.c_str(), out));
  EXPECT_EQ(ReadHostFile(path), "abcde");

  char x[3] = {}, y[2] = {};
  // A zero size ends the list even with a valid pointer; further down, a null pointer ends it even
  // with a size of 5.
  const FileBlock in[] = {{x, 3}, {y, 2}, {x, 0}};
  ASSERT_TRUE(FileReadBlocks(path.c_str(), in));
  EXPECT_EQ(std::string(x, 3) + std::string(y, 2), "abcde");
  // The file holds 5 bytes and this list asks for a sixth, so the read fails as a whole.
  const FileBlock tooMuch[] = {{x, 3}, {y, 2}, {x, 1}, {nullptr, 0}};
  EXPECT_FALSE(FileReadBlocks(path.c_str(), tooMuch));
  const FileBlock nothing[] = {{nullptr, 5}};
  EXPECT_TRUE(FileReadBlocks(path.c_str(), nothing));
  // The file must open even when the list asks for nothing.
  EXPECT_FALSE(FileReadBlocks(dir.file("missing").c_str(), nothing));
  EXPECT_FALSE(FileWriteBlocks(dir.file("no/such/folder/x").c_str(), out));
}

TEST(FileReadWrite, ExactSizes) {
  TempDir dir;
  std::string path = dir.file("Save_01.ssd");
  ASSERT_TRUE(FileWrite(path.c_str(), "12345", 5));
  EXPECT_EQ(ReadHostFile(path), "12345");
  ASSERT_TRUE(FileWrite(path.c_str(), "9", 1));  // truncates
  EXPECT_EQ(ReadHostFile(path), "9");
  char buffer[5] = {};
  EXPECT_TRUE(FileRead(path.c_str(), buffer, 1));
  // One byte is there and two are asked for: a failure, not a partial success.
  EXPECT_FALSE(FileRead(path.c_str(), buffer, 2));
  EXPECT_EQ(FileExists(path.c_str()), 1u);
  EXPECT_EQ(FileExists(dir.file("missing").c_str()), 0u);
  EXPECT_EQ(FileExists(dir.path().c_str()), 0u);
}

TEST(FileReadAt, LooseFileFromAnOffsetShortReadZeroFilled) {
  TempDir dir;
  std::string path = dir.file("x.tga");
  WriteHostFile(path, "0123456789");
  char buffer[6];
  // The filler makes it visible that the missing bytes are really written as zeros: from offset 7
  // only three of the six exist.
  std::memset(buffer, '#', sizeof buffer);
  ASSERT_TRUE(FileReadAt(path.c_str(), buffer, 7, 6));
  EXPECT_EQ(std::string(buffer, 6), std::string("789\0\0\0", 6));
  ASSERT_TRUE(FileReadAt(path.c_str(), buffer, 2, 3));
  EXPECT_EQ(std::string(buffer, 3), "234");
}

}  // namespace
