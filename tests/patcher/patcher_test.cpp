// The patcher's run against a temporary game folder: the lock, the game folder setting, the
// installed version, the confirmation and the files written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/file_version.h"
#include "patcher/patcher.h"
#include "patcher/patcher_texts.h"
#include "platform/message_box.h"
#include "platform/single_instance.h"
#include "support/test_support.h"

namespace {

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

const std::string kSection = U8(u8"[HKEY_CURRENT_USER\\Software\\ORVANE\\クォルテラアークノクターン]\n");

// A game program: some bytes around a version record.
std::string ProgramWithVersion(const char* version) {
  std::string record(gQkFileVersionRecord, kFileVersionMarkerSize);
  record += version;
  record.resize(kFileVersionRecordSize, '\0');
  return std::string(300, '\x90') + record + std::string(100, '\xcc');
}

std::string Formatted(const char* format, const char* arg) {
  char text[2048];
  std::snprintf(text, sizeof text, format, arg);
  return text;
}

// Runs body in a child process (its own lock state and limits); the child's exit code, -1 when it
// did not exit.
int RunInChild(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

class PatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A patch run keeps the game's lock until its process ends; each test locks in a folder of
    // its own, so that the runs of earlier tests in this process are not taken for a running game.
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    oldRuntime_ = old ? old : "";
    setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    ASSERT_TRUE(qktest::WriteHostFile(game_.file("QK"), ProgramWithVersion("1, 0, 0, 0")));
    ASSERT_EQ(mkdir(game_.file("Data").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(game_.file("SubFrame").c_str(), 0755), 0);
    SetDataDir(game_.path());
    program_ = std::string("\x7f" "ELF new program") + ProgramWithVersion("1, 0, 1, 0") + std::string(5000, '\x01');
    readme_ = "\x82\xa8\x93\xc7\x82\xdd\x82\xad\x82\xbe\x82\xb3\x82\xa2\r\n";
    map_ = std::string("\x00\x01\x02\xff", 4);
    files_ = {
        {102, "IDR_QK_EXE", "QK", Bytes(program_), (uint32_t)program_.size()},
        {103, "IDR_README_TXT", "お読みください.txt", Bytes(readme_), (uint32_t)readme_.size()},
        {104, "IDR_TITLEBACK2_TGA", "Data\\Graphic\\TitleBack2.tga", Bytes(map_), (uint32_t)map_.size()},
        {122, "IDR_CITYINFO_DAT", "SubFrame\\Data\\CityInfo.dat", Bytes(program_), 1000},
    };
    MessageBoxRecorderBegin(kIdYes);
    MessageBoxRecorderSetEcho(false);
  }
  void TearDown() override {
    MessageBoxRecorderSetEcho(true);
    MessageBoxRecorderEnd();
    if (oldRuntime_.empty())
      unsetenv("XDG_RUNTIME_DIR");
    else
      setenv("XDG_RUNTIME_DIR", oldRuntime_.c_str(), 1);
  }

  static const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
  void SetDataDir(const std::string& dir) { settings_.Rewrite(kSection + "DataDir=" + dir + "\n"); }
  int Run() { return PatcherRun(files_.data(), (uint32_t)files_.size()); }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const MessageBoxRecord& r : MessageBoxRecorded()) {
      EXPECT_EQ(r.title, kPatcherTitle);
      texts.push_back(r.text);
    }
    return texts;
  }
  // The files of the table as they lie in the game folder (empty when missing).
  std::vector<std::string> Written() {
    return {qktest::ReadHostFile(game_.file("QK")), qktest::ReadHostFile(game_.file(U8(u8"お読みください.txt"))),
            qktest::ReadHostFile(game_.file("Data/Graphic/TitleBack2.tga")),
            qktest::ReadHostFile(game_.file("SubFrame/Data/CityInfo.dat"))};
  }
  int FolderEntries(const char* folder) {
    DIR* d = opendir(game_.file(folder).c_str());
    if (!d) return -1;
    int n = 0;
    while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
    return n;
  }
  std::vector<std::string> Expected() { return {program_, readme_, map_, program_.substr(0, 1000)}; }

  qktest::SettingsSandbox settings_;
  qktest::TempDir game_, runtime_;
  std::string oldRuntime_;
  std::string program_, readme_, map_;
  std::vector<PatchFile> files_;
};

TEST_F(PatcherTest, OlderGameConfirmedGetsEveryFileByteForByteAndARerunWritesThemAgain) {
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{kConfirmText, kDoneText}));
  EXPECT_EQ(Written(), Expected());
  EXPECT_EQ(FolderEntries("Data/Graphic"), 1);  // no temporary file left beside it

  // The written program is the updated one, so the second run says so and writes the same bytes.
  MessageBoxRecorderClear();
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{Formatted(kConfirmUpdatedText, "1, 0, 1, 0"), kDoneText}));
  EXPECT_EQ(Written(), Expected());
}

TEST_F(PatcherTest, ConfirmationShowsTheInstalledVersionOnceUpToDateAndNoWritesNothing) {
  struct Case {
    const char* version;
    std::string text;
  } cases[] = {
      {"1, 0, 0, 0", kConfirmText},
      {"0, 9, 9, 9", kConfirmText},
      {"1, 0, 1, 0", Formatted(kConfirmUpdatedText, "1, 0, 1, 0")},
      {"2, 0, 0, 0", Formatted(kConfirmUpdatedText, "2, 0, 0, 0")},
  };
  MessageBoxRecorderEnd();
  MessageBoxRecorderBegin(kIdNo);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    std::string installed = ProgramWithVersion(c.version);
    ASSERT_TRUE(qktest::WriteHostFile(game_.file("QK"), installed));
    MessageBoxRecorderClear();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{c.text});
    EXPECT_EQ(Written(), (std::vector<std::string>{installed, "", "", ""}));
    EXPECT_FALSE(qktest::ReadHostFile(game_.file("Data/Graphic")).size());
  }
}

// A patch that lacks one of its files would stop half-way: it refuses before asking, and nothing
// is written, whichever file it is.
TEST_F(PatcherTest, AnEmptyCarriedFileRefusesThePatchBeforeTheConfirmation) {
  const std::string installed = ProgramWithVersion("1, 0, 0, 0");
  for (size_t empty : {size_t(0), size_t(2), size_t(3)}) {
    SCOPED_TRACE(empty);
    std::vector<PatchFile> files = files_;
    files[empty].size = 0;
    if (empty == 3) files[empty].data = nullptr;
    MessageBoxRecorderClear();
    EXPECT_EQ(PatcherRun(files.data(), (uint32_t)files.size()), 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{Formatted(kFileMissingText, files[empty].relativePath)});
    EXPECT_EQ(Written(), (std::vector<std::string>{installed, "", "", ""}));
  }
}

TEST_F(PatcherTest, MissingOrUnusableGameFolderSettingShowsTheNotInstalledBox) {
  const std::string cases[] = {
      "",                                                  // no section at all
      kSection + "SaveDir=/tmp\n",                         // no DataDir
      kSection + "DataDir=\n",                             // empty: names no folder
      kSection + "DataDir=dword:00000001\n",               // not a text
      kSection + "DataDir=/" + std::string(258, 'a') + "\n",  // no room for the backslash
  };
  for (const std::string& ini : cases) {
    SCOPED_TRACE(ini);
    settings_.Rewrite(ini);
    MessageBoxRecorderClear();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{kNotInstalledText});
  }
}

// The installation's folder is the player's: a name with a character Shift-JIS lacks is patched
// where it lies.
TEST_F(PatcherTest, AGameFolderNamedOutsideShiftJisIsPatched) {
  const std::string folder = game_.file(U8(u8"josé"));
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  for (const char* entry : {"QK", "Data", "SubFrame"})
    ASSERT_EQ(rename(game_.file(entry).c_str(), (folder + "/" + entry).c_str()), 0) << entry;
  SetDataDir(folder);
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{kConfirmText, kDoneText}));
  EXPECT_EQ(qktest::ReadHostFile(folder + "/QK"), program_);
}

TEST_F(PatcherTest, GameProgramWithoutVersionEndsSilently) {
  const std::string programs[] = {"", std::string(200, 'x'), ProgramWithVersion("1,0,1,0")};
  for (const std::string& installed : programs) {
    if (installed.empty())
      unlink(game_.file("QK").c_str());
    else
      ASSERT_TRUE(qktest::WriteHostFile(game_.file("QK"), installed));
    MessageBoxRecorderClear();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(qktest::ReadHostFile(game_.file("Data/Graphic/TitleBack2.tga")), "");
  }
}

TEST_F(PatcherTest, RunningGameRefusesThePatch) {
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  // The "game": another process that holds the lock until told to let go.
  pid_t game = fork();
  if (game == 0) {
    char c = SingleInstanceAcquire(kGameLockName) ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    (void)!read(release[0], &c, 1);
    _exit(0);
  }
  char held = 0;
  EXPECT_EQ(read(ready[0], &held, 1), 1);
  if (held != 'y') {
    (void)!write(release[1], "x", 1);
    waitpid(game, nullptr, 0);
    FAIL() << "the stand-in game could not take the lock";
  }
  int code = RunInChild([&] {
    MessageBoxRecorderClear();
    if (Run() != 0) return 1;
    return Texts() == std::vector<std::string>{kRunningText} ? 0 : 2;
  });
  (void)!write(release[1], "x", 1);
  waitpid(game, nullptr, 0);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(qktest::ReadHostFile(game_.file("QK")), ProgramWithVersion("1, 0, 0, 0"));
  EXPECT_EQ(qktest::ReadHostFile(game_.file("Data/Graphic/TitleBack2.tga")), "");
}

TEST_F(PatcherTest, FailedWriteKeepsTheOldFileAndStopsWithTheCopyFailureBox) {
  const std::string old = "old title picture";
  ASSERT_TRUE(qktest::WriteHostFile(game_.file("Data/Graphic/TitleBack2.tga"), old));
  const std::string failBox = Formatted(kCopyFailedText, "Data\\Graphic\\TitleBack2.tga");
  struct Case {
    const char* name;
    std::function<void()> breakWrites;
  } cases[] = {
      {"read-only folder",
       [&] {
         chmod(game_.file("Data/Graphic").c_str(), 0555);
       }},
      // Files above 16 bytes cannot be written (this holds for root too); the program and readme
      // before the picture are small enough.
      {"file size limit",
       [&] {
         signal(SIGXFSZ, SIG_IGN);
         rlimit limit = {16, 16};
         setrlimit(RLIMIT_FSIZE, &limit);
       }},
  };
  program_ = "tiny";
  readme_ = "ok";
  const std::string picture(1000, 'p');
  files_[2].data = Bytes(picture);
  files_[2].size = (uint32_t)picture.size();
  files_[0] = {102, "IDR_QK_EXE", "QK", Bytes(program_), (uint32_t)program_.size()};
  files_[1] = {103, "IDR_README_TXT", "お読みください.txt", Bytes(readme_), (uint32_t)readme_.size()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) == "read-only folder" && geteuid() == 0) continue;  // root writes anyway
    ASSERT_TRUE(qktest::WriteHostFile(game_.file("QK"), ProgramWithVersion("1, 0, 0, 0")));
    int code = RunInChild([&] {
      c.breakWrites();
      MessageBoxRecorderClear();
      if (Run() != 0) return 1;
      return Texts() == std::vector<std::string>{kConfirmText, failBox} ? 0 : 2;
    });
    chmod(game_.file("Data/Graphic").c_str(), 0755);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(qktest::ReadHostFile(game_.file("Data/Graphic/TitleBack2.tga")), old);
    EXPECT_EQ(qktest::ReadHostFile(game_.file("SubFrame/Data/CityInfo.dat")), "");  // stopped there
    EXPECT_EQ(FolderEntries("Data/Graphic"), 1);  // no temporary file left beside it
  }
}

TEST_F(PatcherTest, TargetOutsideTheGameFolderIsRefused) {
  const char* paths[] = {"..\\escaped.dat", "Data\\..\\..\\escaped.dat", "\\escaped.dat", "/escaped.dat",
                         "C:\\escaped.dat", "Data\\\\escaped.dat", ""};
  std::snprintf(gInstallPath, sizeof gInstallPath, "%s/Data\\", game_.path().c_str());
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    MessageBoxRecorderClear();
    PatchFile file = {200, "IDR_TEST", path, Bytes(map_), (uint32_t)map_.size()};
    EXPECT_EQ(FileCopy(file), 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{Formatted(kCopyFailedText, path)});
  }
  EXPECT_EQ(qktest::ReadHostFile(game_.file("escaped.dat")), "");
  EXPECT_EQ(qktest::ReadHostFile(game_.file("../escaped.dat")), "");
}

}  // namespace
