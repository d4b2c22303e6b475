// The main of every test program. Each program (and so each test, since CTest runs them one by one)
// gets a runtime folder of its own, so locks the game takes in one test never meet another test
// running at the same time.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  std::string runtime = std::filesystem::temp_directory_path().string() + "/qk-run-XXXXXX";
  const bool made = ::mkdtemp(runtime.data()) != nullptr;
  if (made) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  if (made) {
    std::error_code ec;
    std::filesystem::remove_all(runtime, ec);
  }
  return result;
}
