#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/test_support.h"
#include "window_fixture.h"

namespace {

// Runs body in a child process and returns its exit code (the child must not touch the window).
template <typename Body>
int InChild(Body body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SingleInstanceTest : public qktest::WindowTest {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    hadOld_ = old != nullptr;
    if (old) old_ = old;
    setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    qktest::WindowTest::SetUp();
  }
  void TearDown() override {
    qktest::WindowTest::TearDown();
    if (hadOld_)
      setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
  }
  // A name of this run's own, so parallel and repeated runs do not meet (a lock stays held for the
  // life of the process).
  static int NextRun() {
    static int run = 0;
    return ++run;
  }
  std::string name_ = "QkTest" + std::to_string(getpid()) + "_" + std::to_string(NextRun());
  qktest::TempDir runtime_;
  std::string old_;
  bool hadOld_ = false;
};

TEST_F(SingleInstanceTest, SecondProcessSeesTheLockAndRaisesTheFirstWindow) {
  const char* name = name_.c_str();
  EXPECT_EQ(SingleInstanceProbe(name), 0);
  EXPECT_EQ(SingleInstanceRequestRaise(name), 0);  // nobody to ask
  ASSERT_EQ(SingleInstanceAcquire(name), 1);
  EXPECT_EQ(SingleInstanceAcquire(name), 1);  // already ours
  EXPECT_EQ(SingleInstanceProbe(name), 1);

  WindowShow(kSwMinimise);
  ASSERT_EQ(WindowIsIconic(), 1);
  // The second copy: the lock is taken, so it asks the first one to come forward.
  int child = InChild([&] {
    if (SingleInstanceProbe(name) != 1) return 1;
    if (SingleInstanceAcquire(name) != 0) return 2;
    if (SingleInstanceRequestRaise(name) != 1) return 3;
    return 0;
  });
  ASSERT_EQ(child, 0);
  WindowPumpMessages();
  EXPECT_EQ(WindowIsIconic(), 0);
  EXPECT_EQ(WindowIsForeground(), 1);
}

TEST_F(SingleInstanceTest, TheLockGoesWithItsHolder) {
  const char* name = name_.c_str();
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t pid = fork();
  if (pid == 0) {
    char c = SingleInstanceAcquire(name) ? '1' : '0';
    (void)!write(ready[1], &c, 1);
    (void)!read(release[0], &c, 1);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, '1');
  EXPECT_EQ(SingleInstanceProbe(name), 1);
  EXPECT_EQ(SingleInstanceAcquire(name), 0);
  (void)!write(release[1], "x", 1);
  waitpid(pid, nullptr, 0);
  EXPECT_EQ(SingleInstanceProbe(name), 0);
  EXPECT_EQ(SingleInstanceAcquire(name), 1);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

// At a clean end the lock's files go with it, and the next copy takes the lock afresh; a copy that
// never held it leaves the holder's files alone.
TEST_F(SingleInstanceTest, ReleasingRemovesTheFilesAndLetsTheLockGo) {
  const char* name = name_.c_str();
  const std::string lock = runtime_.file(name_ + ".lock"), socket = runtime_.file(name_ + ".sock");
  ASSERT_EQ(SingleInstanceAcquire(name), 1);
  EXPECT_EQ(access(lock.c_str(), F_OK), 0);
  EXPECT_EQ(access(socket.c_str(), F_OK), 0);
  EXPECT_EQ(InChild([&] {
              SingleInstanceRelease(name);
              return access(lock.c_str(), F_OK) == 0 && access(socket.c_str(), F_OK) == 0 ? 0 : 1;
            }),
            0);
  SingleInstanceRelease(name);
  EXPECT_NE(access(lock.c_str(), F_OK), 0);
  EXPECT_NE(access(socket.c_str(), F_OK), 0);
  EXPECT_EQ(SingleInstanceProbe(name), 0);
  EXPECT_EQ(InChild([&] { return SingleInstanceAcquire(name) == 1 ? 0 : 1; }), 0);
}

// A runtime folder that is named but missing must not leave every copy believing it is alone.
TEST_F(SingleInstanceTest, AMissingRuntimeFolderFallsBackToTheSettingsFolder) {
  qktest::SettingsSandbox settings;
  setenv("XDG_RUNTIME_DIR", (runtime_.path() + "/missing").c_str(), 1);
  const char* name = name_.c_str();
  int held = InChild([&] { return SingleInstanceAcquire(name) && SingleInstanceProbe(name) ? 0 : 1; });
  ASSERT_EQ(held, 0);  // the child's lock went with it
  ASSERT_EQ(SingleInstanceAcquire(name), 1);
  EXPECT_EQ(InChild([&] { return SingleInstanceProbe(name) == 1 ? 0 : 1; }), 0);
}

}  // namespace
