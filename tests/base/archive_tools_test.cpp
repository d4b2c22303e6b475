// The archive tools round-trip a folder byte for byte, and the game finds what they packed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "base/heap_block.h"
#include "base/pak_archive.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using qktest::ReadHostFile;
using qktest::TempDir;
using qktest::WriteHostFile;

// A u8 literal is an array of char8_t and does not convert to std::string by itself; the cast
// keeps its UTF-8 bytes unchanged.
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// Without QK_BUILD_DIR the tools are looked for below the current directory. With /b and qk-pak
// the result is /b/tools/qk-pak/qk-pak.
std::string ToolPath(const char* tool) {
  const char* build = std::getenv("QK_BUILD_DIR");
  return std::string(build ? build : ".") + "/tools/" + tool + "/" + tool;
}

// Runs the tool with arguments (none holds a quote); its exit status, stdout in out.
int RunTool(const char* tool, const std::string& args, std::string* out = nullptr) {
  // The folder must outlive the command and the reading of its output; it is a local, so the text
  // is copied to out before the return.
  TempDir scratch;
  // The order of the redirections matters: stderr joins stdout in the same file, which is how the
  // tests find the tools' error messages.
  std::string command = "'" + ToolPath(tool) + "' " + args + " >'" + scratch.file("out") + "' 2>&1";
  int status = std::system(command.c_str());
  if (out) *out = ReadHostFile(scratch.file("out"));
  // std::system gives a wait status, not an exit code. Anything but a normal exit becomes -1,
  // which no real exit code equals.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every file below dir by its relative path.
std::map<std::string, std::string> Tree(const std::string& dir) {
  // Keys are relative, so trees under different roots compare equal. Folders themselves are left
  // out, and an empty one would go unnoticed.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[e.path().lexically_relative(dir).string()] = ReadHostFile(e.path().string());
  return files;
}

// Changes ASCII letters only: 'y' is 121 and becomes 89, 'Y'. The bytes of a multi-byte UTF-8
// character lie outside a to z and pass through.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = (char)(c - 32);
  return s;
}

class ArchiveTools : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so an unbuilt tool is reported by its
  // path instead of as a row of failed commands.
  void SetUp() override {
    for (const char* tool : {"qk-pak", "qk-pac"})
      ASSERT_TRUE(fs::exists(ToolPath(tool))) << ToolPath(tool) << " is not built";
  }
  TempDir work;
};

TEST_F(ArchiveTools, PakRoundTripsMixedCaseFolders) {
  std::string in = work.file("in");
  WriteHostFile(in + "/QK_Init.cs", "scene\r\n");
  WriteHostFile(in + "/Empty.bin", "");
  std::string binary;
  // The low byte of i * 131 runs 0, 131, 6 and so on. As 131 is odd, it passes through all 256
  // values, zero and line ends included, so a text conversion or a stop at a zero would show.
  for (int i = 0; i < 3000; ++i) binary.push_back((char)(i * 131));
  WriteHostFile(in + "/Voice01/Yuki_003.ogg", binary);
  WriteHostFile(in + U8(u8"/背景/夜.bmp"), "night");  // host names are UTF-8
  std::string pak = work.file("TEST.pak"), again = work.file("AGAIN.pak");
  ASSERT_EQ(RunTool("qk-pak", "c '" + pak + "' '" + in + "'"), 0);

  std::string listing;
  ASSERT_EQ(RunTool("qk-pak", "t '" + pak + "'", &listing), 0);
  EXPECT_NE(listing.find("3000  VOICE01\\YUKI_003.OGG"), std::string::npos) << listing;
  EXPECT_NE(listing.find(U8(u8"背景\\夜.BMP")), std::string::npos) << listing;

  // The game's reader finds the entries whatever the case asked.
  PakArchive archive;
  ClearArchive(&archive);
  ASSERT_TRUE(OpenArchive(&archive, pak.c_str()));
  uint8_t* data = nullptr;
  uint32_t size = 0;
  // The pointer goes in as null and comes back holding a buffer that the caller must release with
  // FreeBuffer.
  ASSERT_TRUE(ReadArchiveEntry(&archive, "voice01\\yuki_003.OGG", &data, &size));
  EXPECT_EQ(std::string((char*)data, size), binary);
  FreeBuffer(data);
  EXPECT_TRUE(FindArchiveEntry(&archive, "qk_init.CS"));
  CloseArchive(&archive);

  // Unpacked: the same bytes under the stored (upper-cased) names; packed again: the same archive.
  std::string out = work.file("out");
  ASSERT_EQ(RunTool("qk-pak", "x '" + pak + "' '" + out + "'"), 0);
  std::map<std::string, std::string> want;
  // Only the names are raised; the contents must match byte for byte.
  for (const auto& [name, bytes] : Tree(in)) want[Upper(name)] = bytes;
  EXPECT_EQ(Tree(out), want);
  ASSERT_EQ(RunTool("qk-pak", "c '" + again + "' '" + out + "'"), 0);
  // The second archive is made from a folder with upper-cased names, so equality means that the
  // case of the source names leaves no trace in the archive.
  EXPECT_EQ(ReadHostFile(again), ReadHostFile(pak));
}

TEST_F(ArchiveTools, PacRoundTripsMixedCaseFolders) {
  std::string in = work.file("Data");
  WriteHostFile(in + "/CityInfo.dat", std::string(100, '\x07'));
  WriteHostFile(in + "/item.DAT", "items");
  WriteHostFile(in + "/Zero.dat", "");
  std::string pac = work.file("Data.pac"), again = work.file("Again.pac");
  ASSERT_EQ(RunTool("qk-pac", "c '" + pac + "' '" + in + "'"), 0);
  std::string out = work.file("out");
  ASSERT_EQ(RunTool("qk-pac", "x '" + pac + "' '" + out + "'"), 0);
  EXPECT_EQ(Tree(out), Tree(in));  // names keep their case in a pack
  ASSERT_EQ(RunTool("qk-pac", "c '" + again + "' '" + out + "'"), 0);
  EXPECT_EQ(ReadHostFile(again), ReadHostFile(pac));
}

// RunTool replaces message on each call that passes it, so each search looks at the latest output
// only.
TEST_F(ArchiveTools, BadInputIsRefusedWithAMessage) {
  std::string junk = work.file("junk.pak");
  WriteHostFile(junk, std::string(64, 'j'));
  std::string message;
  EXPECT_NE(RunTool("qk-pak", "t '" + junk + "'", &message), 0);
  EXPECT_NE(message.find("not a readable .pak"), std::string::npos) << message;
  EXPECT_NE(RunTool("qk-pac", "x '" + junk + "' '" + work.file("o") + "'", &message), 0);
  EXPECT_NE(message.find("not a readable .pac"), std::string::npos) << message;
  EXPECT_NE(RunTool("qk-pak", "c '" + work.file("x.pak") + "' '" + work.file("nothing") + "'"), 0);
  EXPECT_EQ(RunTool("qk-pak", "--help", &message), 0);
  EXPECT_NE(message.find("qk-pak c OUT.pak DIR"), std::string::npos);
  EXPECT_NE(RunTool("qk-pac", "q"), 0);

  // An archive whose names would climb out of the target folder is not unpacked.
  std::string evil = work.file("evil.pak");
  // The archive is written through the library because a folder on disk cannot supply a name that
  // starts with two dots. Joined to work/target, the name would land at work/ESCAPED.TXT, which is
  // where the last check looks.
  ASSERT_TRUE(WriteArchive(evil.c_str(), {{"..\\ESCAPED.TXT", "x"}}));
  EXPECT_NE(RunTool("qk-pak", "x '" + evil + "' '" + work.file("target") + "'", &message), 0);
  EXPECT_NE(message.find("refusing"), std::string::npos) << message;
  EXPECT_FALSE(fs::exists(work.file("ESCAPED.TXT")));
}

}  // namespace
