// The check of the demo's pictures as a player reads them at 800x600: no text lower than 12 pixels,
// none running out of the box it stands in. The pictures are the descriptions qk-image draws;
// the model textures are left out, as they are seen scaled on the battle map.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "qk_process.h"
#include "support/test_support.h"

namespace {

// qk-image --check on the descriptions: its exit status, and what it listed in out.
int CheckTexts(const std::vector<std::string>& descriptions, std::string& out) {
  const std::string program = e2e::QkProgram();
  const std::string build = program.substr(0, program.rfind("/game/"));
  qktest::TempDir scratch;
  std::string command = "'" + build + "/tools/qk-image/qk-image' --check";
  for (const std::string& d : descriptions) command += " '" + d + "'";
  command += " >'" + scratch.file("found.txt") + "' 2>'" + scratch.file("errors.txt") + "'";
  const int status = std::system(command.c_str());
  out = qktest::ReadHostFile(scratch.file("found.txt"));
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) out += qktest::ReadHostFile(scratch.file("errors.txt"));
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every picture description of the demo: the text files whose first command is "image".
std::vector<std::string> DemoPictures() {
  namespace fs = std::filesystem;
  const fs::path demo = QK_DEMO_SOURCE_DIR;
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(demo)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
    if (fs::relative(entry.path(), demo).begin()->string() == "models") continue;
    const std::string text = qktest::ReadHostFile(entry.path().string());
    size_t at = 0;
    while (at < text.size()) {  // the first line that is neither blank nor a comment
      const size_t end = std::min(text.find('\n', at), text.size());
      const std::string line = text.substr(at, end - at);
      const size_t word = line.find_first_not_of(" \t\r");
      if (word != std::string::npos && line[word] != '#') {
        if (line.compare(word, 6, "image ") == 0) found.push_back(entry.path().string());
        break;
      }
      at = end + 1;
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

TEST(DemoTexts, EveryTextOfTheDemosPicturesIsTallEnoughAndInsideItsBox) {
  const std::vector<std::string> pictures = DemoPictures();
  ASSERT_GT(pictures.size(), 100u) << "the strategy, system, battle and pose pictures";
  std::string out;
  EXPECT_EQ(CheckTexts(pictures, out), 0) << out;
  EXPECT_EQ(out, "");
}

// A small picture with one text of each fault and two that are sound: the faulty ones are listed
// with their lines, the sound ones not; a picture without a fault passes.
TEST(DemoTexts, ATextTooLowOrOutOfItsBoxIsListedWithItsLine) {
  qktest::TempDir scratch;
  const std::string faulty = scratch.file("faulty.txt"), sound = scratch.file("sound.txt");
  // The descriptions are UTF-8, as are the texts qk-image lists.
  ASSERT_TRUE(qktest::WriteHostFile(faulty, qktest::U8(u8"image 200 100 32\n"
                                               u8"fill 0 0 199 99 FF000000\n"
                                               u8"fill 10 10 69 31 FF304050\n"
                                               u8"text 14 12 16 FFFFFF 長い長い長い\n"  // wider than its plate
                                               u8"fill 10 40 109 61 FF304050\n"
                                               u8"fill 10 40 109 41 FF8090C0\n"  // a rim along the plate's top
                                               u8"text 14 42 16 FFFFFF 短い\n"
                                               u8"label 40 80 10 FFFFFF 小\n"        // too low
                                               u8"text 150 70 16 FFFFFF はみ出す\n"  // past the picture's edge
                                               u8"label 160 20 12 FFFFFF 見出し\n")));  // on the picture itself
  ASSERT_TRUE(qktest::WriteHostFile(
      sound, qktest::U8(u8"image 100 40 24\nfill 0 0 99 39 203040\ntext 4 4 16 FFFFFF 読める\n")));
  std::string out;
  EXPECT_EQ(CheckTexts({faulty, sound}, out), 1);
  EXPECT_EQ(out, faulty + qktest::U8(u8":4: '長い長い長い' at 14,12-109,27 runs out of its box 10,10-69,31\n") + faulty +
                     qktest::U8(u8":8: '小' is 10 pixels high, below 12\n") + faulty +
                     qktest::U8(u8":9: 'はみ出す' at 150,70-213,85 runs out of its box 0,0-199,99\n"));
  EXPECT_EQ(CheckTexts({sound}, out), 0);
  EXPECT_EQ(out, "");
}

}  // namespace
