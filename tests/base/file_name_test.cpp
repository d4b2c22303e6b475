/*
 * Runs tables of backslash paths through the functions that split off a name, folder or extension,
 * and through the one that replaces the extension in place.
 */
#include "base/file_name.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(FileName, NameDirAndExtension) {
  struct Case {
    const char* path;
    const char* name;
    const char* stem;
    const char* dir;
    const char* ext;  // null: none
  };
  const Case cases[] = {
      {"a\\b\\c.tga", "c.tga", "c", "a\\b\\", "tga"},
      {"c.tga", "c.tga", "c", "", "tga"},
      {"a.b\\c", "c", "c", "a.b\\", "b\\c"},  // the folder's dot counts as the extension's
      {"dir\\", "", "", "dir\\", nullptr},
      {"x.y.z", "x.y.z", "x.y", "", "z"},
      {"", "", "", "", nullptr},
  };
  for (const Case& c : cases) {
    char out[260];
    // Mode 0 keeps the extension and mode 1 drops it at the last dot of the name; both return the
    // length written.
    EXPECT_EQ(GetFileName(0, out, c.path), (int)std::string(c.name).size()) << c.path;
    EXPECT_STREQ(out, c.name) << c.path;
    EXPECT_EQ(GetFileName(1, out, c.path), (int)std::string(c.stem).size()) << c.path;
    EXPECT_STREQ(out, c.stem) << c.path;
    GetFileDir(out, c.path);
    EXPECT_STREQ(out, c.dir) << c.path;
    EXPECT_EQ(GetFileExt(c.path, out), c.ext ? 1 : 0) << c.path;
    EXPECT_STREQ(out, c.ext ? c.ext : "") << c.path;
  }
}

TEST(FileName, SetFileExt) {
  struct Case {
    const char* path;
    const char* ext;
    const char* result;
  };
  // The last dot of the whole path is the cutting point, so a folder's dot takes the file name
  // with it. Without a dot the extension is appended.
  const Case cases[] = {
      {"a.b\\c", "tga", "a.tga"},
      {"pic.bmp", "tga", "pic.tga"},
      {"pic", "tga", "pic.tga"},
      {"pic.", "cps", "pic.cps"},
  };
  for (const Case& c : cases) {
    char path[260];
    std::strcpy(path, c.path);
    SetFileExt(path, c.ext);
    EXPECT_STREQ(path, c.result) << c.path;
  }
  char full[260];
  // 257 characters plus the four of ".tga" make 261.
  std::string longPath(257, 'x');
  std::strcpy(full, longPath.c_str());
  SetFileExt(full, "tga");  // would pass 259 characters: left as it was
  EXPECT_EQ(std::string(full), longPath);
}

}  // namespace
