/*
 * Runs the built qk-cps program through the shell and judges it by its exit code and the files it
 * writes. A picture is packed with each method, unpacked by the tool and also decoded in this
 * process, and packing without a method must match the smallest result. Exit code 0 is success, 1
 * a container that cannot be unpacked, 2 bad arguments.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "graphics/gdi/cps_image.h"
#include "support/test_support.h"

namespace {

using qktest::ReadHostFile;
using qktest::WriteHostFile;

std::string ToolPath() {
  // Without the variable the tool is looked for below the current directory.
  const char* build = std::getenv("QK_BUILD_DIR");
  return std::string(build ? build : ".") + "/tools/qk-cps/qk-cps";
}

int RunTool(const std::string& args) {
  std::string command = "'" + ToolPath() + "' " + args + " >/dev/null 2>&1";
  int status = std::system(command.c_str());
  // system returns a wait status, not the exit code. A tool ended by a signal gives -1, which
  // matches no expected code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Picture() {
  // An 18-byte header followed by 32 * 16 pixels of three bytes, 1554 bytes in all.
  std::string tga(18, '\0');
  tga[2] = 2, tga[12] = 32, tga[14] = 16, tga[16] = 24;
  for (int i = 0; i < 32 * 16; ++i) tga += std::string{(char)(i / 40), (char)(i % 7 * 30), '\x10'};
  return tga;
}

TEST(CpsTool, WrapsWithTheSmallestMethodAndUnwraps) {
  ASSERT_TRUE(std::filesystem::exists(ToolPath())) << ToolPath() << " is not built";
  qktest::TempDir work;
  const std::string in = work.file("pic.tga"), data = Picture();
  WriteHostFile(in, data);
  size_t smallest = 0;
  for (int m = 0; m < 4; ++m) {
    std::string cps = work.file("m" + std::to_string(m) + ".cps"), back = work.file("back.tga");
    ASSERT_EQ(RunTool("c -m " + std::to_string(m) + " '" + in + "' '" + cps + "'"), 0) << m;
    ASSERT_EQ(RunTool("x '" + cps + "' '" + back + "'"), 0) << m;
    EXPECT_EQ(ReadHostFile(back), data) << m;
    // The game's decoder reads what the tool wrote, in the method asked for.
    std::string container = ReadHostFile(cps);
    EXPECT_EQ(((uint8_t)container[3] >> 4), m);
    void* out = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(CpsDecode(container.data(), (uint32_t)container.size(), &out, &size), 1);
    EXPECT_EQ(std::string((char*)out, size), data);
    free(out);
    size_t n = ReadHostFile(cps).size();
    // 0 stands for no size yet, so the first method sets it.
    if (!smallest || n < smallest) smallest = n;
  }
  std::string best = work.file("best.cps");
  ASSERT_EQ(RunTool("c '" + in + "' '" + best + "'"), 0);
  EXPECT_EQ(ReadHostFile(best).size(), smallest);
}

TEST(CpsTool, RefusesDamagedContainersAndBadArguments) {
  ASSERT_TRUE(std::filesystem::exists(ToolPath())) << ToolPath() << " is not built";
  qktest::TempDir work;
  // The length is given because the zero bytes would otherwise end the string.
  WriteHostFile(work.file("bad.cps"), std::string("\x01\x00\x00\x70zz", 6));  // method 7
  EXPECT_EQ(RunTool("x '" + work.file("bad.cps") + "' '" + work.file("out") + "'"), 1);
  EXPECT_FALSE(std::filesystem::exists(work.file("out")));
  EXPECT_EQ(RunTool("x '" + work.file("missing.cps") + "' '" + work.file("out") + "'"), 1);
  EXPECT_EQ(RunTool("c -m 4 a b"), 2);
  EXPECT_EQ(RunTool("q"), 2);
}

}  // namespace
