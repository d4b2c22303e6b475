#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "support/test_support.h"

namespace {

TEST(CommandLineTest, SplitsAsAWindowsProgramWould) {
  using Args = std::vector<std::string>;
  struct Case {
    const char* line;
    Args args;
  } cases[] = {
      {R"(prog a b)", {"prog", "a", "b"}},
      {"  prog\t a  ", {"prog", "a"}},
      {R"("C:\Program Files\QK\unins000.exe" /SILENT)", {R"(C:\Program Files\QK\unins000.exe)", "/SILENT"}},
      {R"("C:\dir\" x)", {R"(C:\dir\)", "x"}},              // no escapes in the program
      {R"(C:\a\b.exe "c:\x y\z")", {R"(C:\a\b.exe)", R"(c:\x y\z)"}},
      {R"(p a\\b c\)", {"p", R"(a\\b)", R"(c\)"}},          // backslashes before no quote stay
      {R"(p a\"b)", {"p", R"(a"b)"}},                       // odd count: a literal quote
      {R"(p a\\"b c")", {"p", R"(a\b c)"}},                 // even count: half, and the quote groups
      {R"(p a\\\"b)", {"p", R"(a\"b)"}},
      {R"(p "a""b" c)", {"p", R"(a"b)", "c"}},              // "" inside quotes
      {R"(p "" x)", {"p", "", "x"}},                        // an empty argument
      {R"(p ab"c d"e)", {"p", "abc de"}},                   // quotes inside an argument
      {R"(p "open)", {"p", "open"}},
      {"", {}},
      {"   ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}

bool WaitForFile(const std::string& path) {
  for (int i = 0; i < 500; ++i) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && st.st_size > 0) return true;
    SleepMs(10);
  }
  return false;
}

TEST(StartProcessTest, StartsTheProgramWithItsArgumentsAndNoShell) {
  qktest::TempDir dir;
  std::string script = dir.file("with space/writer.sh");
  ASSERT_TRUE(qktest::WriteHostFile(script, "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$2\" > \"$3\"\n"));
  ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
  std::string marker = dir.file("marker");
  std::string injected = dir.file("injected");

  std::string line = "\"" + script + "\" \"two words; touch " + injected + "\" a\\\"b " + marker;
  ASSERT_EQ(StartProcess(line.c_str()), 1);
  ASSERT_TRUE(WaitForFile(marker));
  EXPECT_EQ(qktest::ReadHostFile(marker), "two words; touch " + injected + "|a\"b");
  struct stat st;
  EXPECT_NE(::stat(injected.c_str(), &st), 0);

  // A bare name is looked up in PATH.
  std::string viaPath = dir.file("via-path");
  ASSERT_EQ(StartProcess(("sh -c \"echo ok > " + viaPath + "\"").c_str()), 1);
  ASSERT_TRUE(WaitForFile(viaPath));
}

TEST(StartProcessTest, ReportsAProgramThatCannotStart) {
  qktest::TempDir dir;
  std::string plain = dir.file("not-executable.sh");
  ASSERT_TRUE(qktest::WriteHostFile(plain, "#!/bin/sh\n"));
  std::string lines[] = {
      "",
      "   ",
      dir.file("missing"),
      plain,
      dir.path(),  // a folder
      R"("C:\Program Files\QK\unins000.exe" /SILENT)",
      "qk-no-such-program-anywhere",
  };
  for (const std::string& line : lines) EXPECT_EQ(StartProcess(line.c_str()), 0) << line;
}

// A block handed out shows in the bytes in use at once, and its pages, once written, in the
// anonymous part of the resident set; given back, it leaves the bytes in use.
TEST(ProcessMemoryTest, CountsABlockInUseAndItsWrittenPagesAsAnonymous) {
  constexpr size_t kBlockKb = 32 * 1024;
  const ProcessMemory before = ProcessMemoryKb();
  ASSERT_GT(before.residentKb, 0u);
  ASSERT_GT(before.anonKb, 0u);
  ASSERT_LE(before.anonKb, before.residentKb);
  char* block = static_cast<char*>(std::malloc(kBlockKb * 1024));
  ASSERT_TRUE(block);
  std::memset(block, 1, kBlockKb * 1024);
  asm volatile("" : : "r"(block) : "memory");  // the writes happen before the reading
  const ProcessMemory held = ProcessMemoryKb();
  std::free(block);
  const ProcessMemory after = ProcessMemoryKb();
  EXPECT_GE(held.inUseKb, before.inUseKb + kBlockKb);
  EXPECT_GE(held.anonKb, before.anonKb + kBlockKb);
  EXPECT_GE(held.residentKb, before.residentKb + kBlockKb);
  EXPECT_LT(after.inUseKb, before.inUseKb + 1024);
}

}  // namespace
