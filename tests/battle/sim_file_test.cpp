#include "battle/sim_file.h"

#include <gtest/gtest.h>

#include <string>

#include "base/heap_block.h"
#include "graphics/gdi/dib_surface.h"
#include "sim_data_fixture.h"

namespace {

using SimFile = SimDataFixture;

// The block as loaded, with the two bytes behind its size.
std::string Load(const char* name, int* result) {
  uint8_t* data = nullptr;
  uint32_t size = 0;
  *result = SimFileLoad(name, &data, &size);
  if (!data) return "<null>";
  std::string bytes(reinterpret_cast<const char*>(data), size + 2);
  FreeBuffer(data);
  return bytes;
}

TEST_F(SimFile, LooseFilesComeFirstThenTheArchive) {
  WriteLoose("TYPE.CSV", "loose");
  WriteLoose("SYSTEM/CURSOR.bmp", "cursor");
  WriteArchiveOf({{"TYPE.CSV", "packed"}, {"SKILL.CSV", "skills"}, {"MODEL\\A.X", "x"}});
  struct Case {
    const char* name;
    int result;
    std::string bytes;
    int exists;
  };
  const Case cases[] = {
      {"TYPE.CSV", 1, std::string("loose\0\0", 7), 1},
      {"type.csv", 1, std::string("loose\0\0", 7), 1},  // loose names are matched case-insensitively
      {"SKILL.CSV", 1, std::string("skills\0\0", 8), 1},
      {"model\\a.x", 1, std::string("x\0\0", 3), 1},
      {"SYSTEM\\CURSOR.bmp", 1, std::string("cursor\0\0", 8), 1},
      {"VOICE.CSV", 0, "<null>", 0},
  };
  for (const Case& c : cases) {
    int result = -1;
    EXPECT_EQ(Load(c.name, &result), c.bytes) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(SimFileExists(c.name), c.exists) << c.name;
  }
  EXPECT_TRUE(MessageBoxRecorded().empty());  // the helpers report nothing themselves
}

TEST_F(SimFile, PathsAndFailedLoads) {
  EXPECT_EQ(std::string(SimDataPath("SYSTEM\\CURSOR.bmp")), std::string(gGameDir) + "\\DATA\\SIMULATION\\SYSTEM\\CURSOR.bmp");
  // A name too long for the path buffer names nothing rather than a cut-off path.
  EXPECT_STREQ(SimDataPath(std::string(600, 'A').c_str()), "");

  // An empty loose file does not hide the archive's entry.
  WriteLoose("MAP_01.DAT", "");
  WriteArchiveOf({{"MAP_01.DAT", "map"}});
  int result = 0;
  EXPECT_EQ(Load("MAP_01.DAT", &result), std::string("map\0\0", 5));

  // Neither source: 0 and the pointer null.
  uint8_t* data = nullptr;
  uint32_t size = 0;
  EXPECT_FALSE(SimFileLoad("NONE.DAT", &data, &size));
  EXPECT_EQ(data, nullptr);
}

TEST_F(SimFile, ImagesLoadFromTheArchiveAndBadOnesFail) {
  // A 1 x 1 uncompressed 24-bit TGA.
  const std::string tga = std::string("\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x18\0", 18) + "\x10\x20\x30";
  WriteArchiveOf({{"SYSTEM\\DOT.tga", tga}, {"SYSTEM\\BAD.tga", "not an image"}});
  DibSurface surface;
  ASSERT_TRUE(SimImageLoad(&surface, "SYSTEM\\DOT.tga"));
  EXPECT_EQ(surface.width, 1);
  EXPECT_FALSE(SimImageLoad(&surface, "SYSTEM\\BAD.tga"));
  EXPECT_FALSE(SimImageLoad(&surface, "SYSTEM\\NONE.tga"));
}

}  // namespace
