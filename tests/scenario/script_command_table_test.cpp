// The command table: every name in its place with the way it runs, and the table the start-up
// installs is the one scripts dispatch through.
#include <gtest/gtest.h>

#include "scenario/script_command_table.h"
#include "scenario/script_commands.h"

namespace {

constexpr ScriptCommandWay B = kCommandBlocking, I = kCommandImmediate, O = kCommandOnce, C = kCommandContinuing;

struct Expected {
  const char* name;
  ScriptCommandWay way;
};

// The index is what the scene and its saves record, so the order is part of the save format.
const Expected kExpected[kScriptCommandCount] = {
    {"MESSAGE", B},           {"MESSAGECLEAR", I},       {"MESSAGEWINDOWDRAW", B},
    {"MESSAGEWINDOWERASE", B}, {"MESSAGEWINON", I},      {"MESSAGEWINOFF", I},
    {"PLACESET", I},          {"CGLOAD", O},             {"BGLOAD", O},
    {"BGDRAW", B},            {"BGERASE", B},            {"BGCHANGE", B},
    {"BUSTUPLOAD", O},        {"BUSTUPINIT", I},         {"BUSTUPDISPFLAG", I},
    {"BUSTUPDRAW", B},        {"BUSTUPERASE", B},        {"BUSTUPMOVEX", B},
    {"BUSTUPMOVEY", B},       {"BUSTUPCLEAR", I},        {"EFFECTDRAW", B},
    {"EFFECTSHAKE", B},       {"EFFECTFLASH", B},        {"EFFECTFLASHOUT", B},
    {"EFFECTFADEOUT", B},     {"SCREENCLEAR", I},        {"DRAW", I},
    {"WAIT", B},              {"LCLICKWAIT", B},         {"SELECTWORD", B},
    {"PLAYBGM", I},           {"STOPBGM", I},            {"PLAYSE", I},
    {"STOPSE", I},            {"VOICE", I},              {"MOVIE", O},
    {"COMMAND", I},           {"SNOW", I},               {"KEYWAIT", C},
    {"SCROLL_BG", C},         {"SCROLL_CG", C},          {"SET_GALLERY_GRAPH", I},
    {"SET_GALLERY_SCROLL", I}, {"SET_GALLERY_SCENE", I}, {"SET_GALLERY_MUSIC", I},
    {"FUNCTION", C},          {"SIMULATION", C},
};

TEST(ScriptCommandTable, EveryCommandInItsPlaceWithItsWay) {
  for (int i = 0; i < kScriptCommandCount; ++i) {
    EXPECT_STREQ(kScriptCommandTable[i].name, kExpected[i].name) << "index " << i;
    EXPECT_EQ(kScriptCommandTable[i].way, kExpected[i].way) << kExpected[i].name;
  }
  for (const ScriptCommand& command : kScriptCommandTable) EXPECT_NE(command.handler, nullptr) << command.name;
}

TEST(ScriptCommandTable, InstalledTableFindsEveryNameAtItsIndex) {
  InstallScriptCommandTable();
  for (int i = 0; i < kScriptCommandCount; ++i) EXPECT_EQ(FindScriptCommand(kExpected[i].name), i);
  EXPECT_EQ(FindScriptCommand("BGLOAD "), -1);  // names compare exactly
  EXPECT_EQ(FindScriptCommand("bgload"), -1);
  EXPECT_EQ(ScriptCommandAt(kScriptCommandCount), nullptr);
  SetScriptCommandTable(nullptr, 0);
}

}  // namespace
