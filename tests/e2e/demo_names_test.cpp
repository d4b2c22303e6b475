// The build's check of the demo game: every file its scripts and battle tables name is there, and
// every effect its tables name has an entry in the effect model; a game folder that lacks one is
// refused with the file or effect and the place that names it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/heap_block.h"
#include "base/pak_archive.h"
#include "graphics/d3d/layer_mesh_file.h"
#include "platform/paths.h"
#include "qk_process.h"

namespace {

// qk-names on the game folder: its exit status, and what it wrote in out.
int CheckNames(const e2e::GameInstall& install, std::string& out) {
  const std::string program = e2e::QkProgram();
  const std::string build = program.substr(0, program.rfind("/game/"));
  const std::string report = install.file("names.txt");
  const std::string command =
      "'" + build + "/tools/qk-names/qk-names' '" + install.gameDir() + "' >'" + report + "' 2>&1";
  const int status = std::system(command.c_str());
  out = qktest::ReadHostFile(report);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Writes Pack/<archive>.pak of the install again without the entry.
void RemoveEntry(const e2e::GameInstall& install, const std::string& archive, const std::string& entry) {
  const std::string path = HostToGamePath(install.gameDir() + "/Pack/" + archive + ".pak");
  PakArchive pak;
  ClearArchive(&pak);
  ASSERT_EQ(OpenArchive(&pak, path.c_str()), 1) << path;
  std::vector<PakSourceEntry> kept;
  for (uint32_t i = 0; i < pak.entryCount; ++i) {
    if (PakUpperName(entry.c_str()) == pak.entries[i].name) continue;
    uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(ReadArchiveEntry(&pak, pak.entries[i].name, &data, &size), 1);
    kept.push_back({pak.entries[i].name, std::string((const char*)data, size)});
    FreeBuffer(data);
  }
  ASSERT_EQ(kept.size() + 1, pak.entryCount) << entry << " is not in " << archive;
  CloseArchive(&pak);
  ASSERT_EQ(WriteArchive(path.c_str(), kept), 1);
}

// Writes the install's effect model again with the entry at group, number emptied.
void EmptyEffectEntry(const e2e::GameInstall& install, int32_t group, int32_t number) {
  const std::string base = install.gameDir() + "/Data/SIMULATION/EFFECT/EFFECT";
  const std::string agb = qktest::ReadHostFile(base + ".agb"), gad = qktest::ReadHostFile(base + ".gad");
  LayerMeshHeader header;
  ASSERT_EQ(ParseLayerMeshHeader(&header, (const uint8_t*)agb.data(), (uint32_t)agb.size()), 1);
  LayerMeshModel model = {};
  ASSERT_EQ(BuildLayerMeshModel(&model, &header), 1);
  ASSERT_EQ(ParseLayerMeshGad(&model, (const uint8_t*)gad.data(), (uint32_t)gad.size()), 1);
  LayerMeshEntry* entry = LayerMeshEntryAt(&model, group, number);
  ASSERT_NE(entry, nullptr);
  ASSERT_GT(entry->layerCount, 0) << group << "/" << number << " is already empty";
  FreeLayerMeshEntry(entry);
  std::vector<uint8_t> out;
  EncodeLayerMeshGad(&model, &out);
  FreeLayerMeshModel(&model);
  ASSERT_TRUE(qktest::WriteHostFile(base + ".gad", std::string(out.begin(), out.end())));
}

TEST(DemoNames, TheDemoHoldsEveryFileItNames) {
  e2e::GameInstall install;
  std::string out;
  EXPECT_EQ(CheckNames(install, out), 0) << out;
}

TEST(DemoNames, AMissingFileIsListedWithWhereItIsNamed) {
  struct Case {
    const char* archive;  // empty: a file of the game folder
    const char* entry;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {"VOICE", "BV01_2.ogg", {"VOICE.CSV names VOICE.pak: BV01_2.ogg"}},
      {"SOUND", "SE_SWORD.ogg", {"SKILL.CSV names SOUND.pak: SE_SWORD.ogg", "TYPE.CSV names SOUND.pak: SE_SWORD.ogg"}},
      {"SOUND", "BGM_02.ogg", {"QK_INIT.CS names SOUND.pak: BGM_02.ogg", "QK_START.CS names SOUND.pak: BGM_02.ogg"}},
      {"BG", "BG01.bmp", {"QK_START.CS names BG.pak: BG01.bmp", "QK_TUTORIAL.CS names BG.pak: BG01.bmp"}},
      {"BUSTUP", "BU02.cps", {"QK_START.CS names BUSTUP.pak: BU02.cps"}},
      {"SCRIPT", "QK_TUTORIAL.cs", {"QK_INIT.CS names SCRIPT.pak: QK_TUTORIAL.cs"}},
      {"SIMULATION", "MAP_01.DAT", {"QK_START.CS names SIMULATION.pak: MAP_01.DAT"}},
      {"", "Pack/MOVIE1.pak", {"QK_MOVIE.CS names Pack\\MOVIE1.pak"}},
  };
  for (const Case& c : cases) {
    e2e::GameInstall install;
    if (*c.archive)
      RemoveEntry(install, c.archive, c.entry);
    else
      ASSERT_EQ(::unlink((install.gameDir() + "/" + c.entry).c_str()), 0) << c.entry;
    std::string out;
    EXPECT_EQ(CheckNames(install, out), 1) << c.entry;
    for (const std::string& line : c.listed) EXPECT_EQ(e2e::CountOf(out, line), 1u) << out;
    EXPECT_EQ(e2e::CountOf(out, "which is missing"), c.listed.size()) << out;
  }
}

TEST(DemoNames, AnEffectTheTablesNameWithoutAModelEntryIsListed) {
  struct Case {
    int32_t group, number;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {1, 2, {"SKILL.CSV names effect 1002 of EFFECT\\EFFECT"}},  // a skill's start
      {2, 1, {"SKILL.CSV names effect 2001 of EFFECT\\EFFECT"}},  // a skill's hit
      {3, 1, {"SKILL.CSV names effect 3001 of EFFECT\\EFFECT", "TYPE.CSV names effect 3001 of EFFECT\\EFFECT"}},
      {6, 2, {"SKILL.CSV names effect 6002 of EFFECT\\EFFECT"}},  // the user keyword's effect
      // The heal's glow, also the hit of the skill the healing item casts.
      {2, 3, {"SKILL.CSV names effect 2003 of EFFECT\\EFFECT", "WeaponBase.dat names effect 2003 of EFFECT\\EFFECT"}},
  };
  for (const Case& c : cases) {
    e2e::GameInstall install;
    EmptyEffectEntry(install, c.group, c.number);
    std::string out;
    EXPECT_EQ(CheckNames(install, out), 1) << c.group << "/" << c.number;
    for (const std::string& line : c.listed) EXPECT_EQ(e2e::CountOf(out, line), 1u) << out;
    EXPECT_EQ(e2e::CountOf(out, "which is missing"), c.listed.size()) << out;
  }
}

// The flight patterns that start an effect of the battle's own beside the skill's: a wind arrow
// given such a pattern (in a loose SKILL.CSV, which the game reads before the archive's) needs it.
TEST(DemoNames, AFlightPatternNeedsTheEffectItStartsBesideTheSkills) {
  struct Case {
    int32_t pattern, group, number;  // the demo's model has the entry, emptied for the case
  };
  const Case cases[] = {{20, 6, 32}, {24, 6, 35}, {25, 6, 38}, {26, 6, 33}};
  for (const Case& c : cases) {
    e2e::GameInstall install;
    PakArchive pak;
    ClearArchive(&pak);
    ASSERT_EQ(OpenArchive(&pak, HostToGamePath(install.gameDir() + "/Pack/SIMULATION.pak").c_str()), 1);
    uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(ReadArchiveEntry(&pak, "SKILL.CSV", &data, &size), 1);
    std::string table((const char*)data, size);
    FreeBuffer(data);
    CloseArchive(&pak);
    const size_t at = table.find(",3001,");
    ASSERT_NE(at, std::string::npos);
    table.replace(at, 6, "," + std::to_string(c.pattern * 100000 + 3001) + ",");
    install.AddFile("Data\\SIMULATION\\SKILL.CSV", table);
    EmptyEffectEntry(install, c.group, c.number);
    std::string out;
    EXPECT_EQ(CheckNames(install, out), 1) << c.pattern;
    const std::string code = std::to_string(c.group * 1000 + c.number);
    EXPECT_EQ(e2e::CountOf(out, "SKILL.CSV names effect " + code + " of EFFECT\\EFFECT"), 1u) << out;
    EXPECT_EQ(e2e::CountOf(out, "which is missing"), 1u) << out;
  }
}

}  // namespace
