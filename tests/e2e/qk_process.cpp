/*
 * Runs a program as a child process on temporary folders and turns the text files it leaves behind
 * into frames and state blocks. GameInstall fills the game folder first; StartProgram then forks
 * with an environment that points at those folders and with stderr on a pipe. WaitQk has to
 * follow: it empties the pipe while the child lives, reaps it and sets pid to -1, by which
 * SignalQk, RunGuard and a second WaitQk know that no child is left. StartRecordedQk and
 * FinishRecordedQk wrap that pair and meet through files in the scratch folder, so both need the
 * same install.
 */
#include "qk_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/byte_order.h"
#include "base/pak_archive.h"
#include "graphics/gdi/dib_surface.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "scenario/script_file.h"

extern char** environ;

namespace e2e {

namespace {

std::string BuildDir() {
  if (const char* build = std::getenv("QK_BUILD_DIR")) return build;
  // This program lives in <build>/tests/e2e.
  char self[4096];
  // readlink writes no terminating zero, so one byte is kept back for it.
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return ".";
  self[n] = 0;
  std::string path = self;
  // Cuts the program's name and two folders: /b/tests/e2e/prog becomes /b.
  for (int up = 0; up < 3; ++up) path = path.substr(0, path.rfind('/'));
  return path;
}

// Waits up to waitMs for the first bytes, then reads until the non-blocking pipe has no more for
// now (read gives -1) or has ended (0). Only the end closes the descriptor and sets it to -1,
// which WaitQk's last loop waits for.
void DrainStderr(QkRun& run, int waitMs) {
  if (run.stderrFd < 0) return;
  pollfd p = {run.stderrFd, POLLIN, 0};
  if (::poll(&p, 1, waitMs) <= 0) return;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(run.stderrFd, buf, sizeof buf)) > 0) run.stderrText.append(buf, (size_t)n);
  if (n == 0) {
    ::close(run.stderrFd);
    run.stderrFd = -1;
  }
}

}  // namespace

std::string QkProgram() {
  if (const char* game = std::getenv("QK_GAME_DIR")) return std::string(game) + "/QK";
  return BuildDir() + "/game/QK";
}

std::string PatcherProgram() { return BuildDir() + "/QK_V101"; }

// The demo game beside the program: the content a full start (logo, title, story) needs.
std::string DemoGameDir() {
  std::string program = QkProgram();
  return program.substr(0, program.rfind('/'));
}

GameInstall::GameInstall() {
  // The demo's loose folders (the strategy part's data); its archives come through AddArchive.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(DemoGameDir(), error)) {
    std::string name = entry.path().filename().string();
    if (!entry.is_directory() || name == "Pack" || name == "Save") continue;
    std::filesystem::copy(entry.path(), game_.path() + "/" + name, std::filesystem::copy_options::recursive, error);
  }
  const std::vector<std::string> archives = {"SCRIPT", "SYSTEM", "BUSTUP", "BG", "CG", "SOUND", "VOICE", "THUMBNAIL", "SIMULATION"};
  // Comes before the media files are copied, because AddArchive makes the Pack folder they go
  // into.
  for (const std::string& name : archives) AddArchive(name);
  // The media files beside the archives (the movie).
  for (const auto& entry : std::filesystem::directory_iterator(DemoGameDir() + "/Pack", error)) {
    const std::string stem = entry.path().stem().string();
    if (entry.is_regular_file() && std::find(archives.begin(), archives.end(), stem) == archives.end())
      std::filesystem::copy_file(entry.path(), game_.path() + "/Pack/" + entry.path().filename().string(), error);
  }
  SetSettings("");
}

namespace {

// The message window's image, which start-up loads from the SYSTEM archive: a small black one.
std::string MessageFrameImage() { return qktest::Picture(16, 16, 0, 1); }

}  // namespace

void GameInstall::AddArchive(const std::string& name, const std::string& root) {
  std::string folder = (root.empty() ? game_.path() : root) + "/Pack";
  MakeDirectories(HostToGamePath(folder).c_str());
  std::string demo = DemoGameDir() + "/Pack/" + name + ".pak";
  std::error_code error;
  if (std::filesystem::copy_file(demo, folder + "/" + name + ".pak", std::filesystem::copy_options::overwrite_existing, error))
    return;
  std::string path = HostToGamePath(folder + "/" + name + ".pak");
  std::vector<PakSourceEntry> entries = {{name + ".TXT", "e2e"}};
  if (name == "SYSTEM") entries.push_back({"MessageFrame.tga", MessageFrameImage()});
  ASSERT_EQ(WriteArchive(path.c_str(), entries), 1) << path;
}

void GameInstall::RemoveArchive(const std::string& name) {
  std::string path = game_.path() + "/Pack/" + name + ".pak";
  ASSERT_EQ(::unlink(path.c_str()), 0) << path;
}

void GameInstall::AddFile(const std::string& gamePath, const std::string& bytes) {
  std::string host = gamePath;
  for (char& c : host)
    if (c == '\\') c = '/';
  ASSERT_TRUE(qktest::WriteHostFile(game_.path() + "/" + host, bytes)) << gamePath;
}

void GameInstall::AddScript(const std::string& name, const std::string& utf8Text) {
  // The conversion to Shift-JIS comes first because the encoding works in place on the stored
  // bytes.
  std::string text = Utf8ToSjis(utf8Text);
  ScriptEncodeBytes((uint8_t*)text.data(), text.size());
  AddFile("Data\\Script\\" + name + ".cs", text);
}

// Builds the whole text anew, so the extra lines of an earlier call are not carried over.
void GameInstall::SetSettings(const std::string& extra) {
  qktest::WriteHostFile(config_.path() + "/qk/settings.ini", "[QK]\nGameDir=" + game_.path() + "\n" + extra);
}

QkRun StartQk(const GameInstall& install, const std::vector<std::string>& args,
              const std::map<std::string, std::string>& env) {
  return StartProgram(install, QkProgram(), args, env);
}

QkRun StartProgram(const GameInstall& install, const std::string& program, const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env) {
  // Three layers, the later one winning: the test's own environment, the private folders and
  // silent drivers, then the caller's variables. That is how DiskSound's "disk" replaces "dummy".
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq) vars[std::string(*e, (size_t)(eq - *e))] = eq + 1;
  }
  vars["XDG_CONFIG_HOME"] = install.configDir();
  vars["XDG_RUNTIME_DIR"] = install.runtimeDir();
  vars["SDL_VIDEODRIVER"] = "offscreen";
  vars["SDL_AUDIODRIVER"] = "dummy";
  vars["QK_HEADLESS"] = "1";
  for (const auto& [k, v] : env) vars[k] = v;
  std::vector<std::string> envText;
  for (const auto& [k, v] : vars) envText.push_back(k + "=" + v);

  std::vector<std::string> argText = {program};
  argText.insert(argText.end(), args.begin(), args.end());

  int pipeFds[2];
  QkRun run;
  // The close-on-exec flag drops both pipe ends at execve, while the copy that dup2 puts on
  // descriptor 2 stays open. The parent also closes its write end, or the pipe would never report
  // its end. On failure the returned run has pid -1, and WaitQk gives -1000 for it.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return run;
  pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> argv, envp;
    for (std::string& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    ::dup2(pipeFds[1], 2);
    // Relative names in the input script (captures) land in the scratch folder.
    if (::chdir(install.scratchDir().c_str()) != 0) ::_exit(126);
    int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0) ::dup2(devNull, 1);
    ::execve(program.c_str(), argv.data(), envp.data());
    // Reached only when execve failed; the message goes through the pipe into stderrText. _exit
    // leaves without running the test program's exit handlers or flushing its buffers a second
    // time.
    std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(errno));
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
  run.pid = pid;
  run.stderrFd = pipeFds[0];
  return run;
}

// Returns the stored exit code at once when the child was already reaped or never started.
int WaitQk(QkRun& run, int timeoutMs) {
  if (run.pid <= 0) return run.exitCode;
  uint32_t start = ClockMs();
  int status = 0;
  for (;;) {
    // Emptying the pipe on every turn keeps a talkative child from blocking on a full one; the 10
    // ms wait also paces the loop.
    DrainStderr(run, 10);
    pid_t done = ::waitpid(run.pid, &status, WNOHANG);
    if (done == run.pid) break;
    // The unsigned difference stays right when the millisecond clock wraps around.
    if (ClockMs() - start > (uint32_t)timeoutMs) {
      ::kill(run.pid, SIGKILL);
      ::waitpid(run.pid, &status, 0);
      run.pid = -1;
      DrainStderr(run, 0);
      return run.exitCode = -1000;
    }
  }
  // Once reaped, the number may be given to another process, so it must not be signalled again.
  // The loop below then collects what is still in the pipe up to its end.
  run.pid = -1;
  while (run.stderrFd >= 0) DrainStderr(run, 100);
  // The system keeps only the low eight bits of an exit status: -1 arrives as 255, and the signed
  // char turns it back into -1. A child ended by a signal counts as -1000, like one killed for the
  // timeout.
  run.exitCode = WIFEXITED(status) ? (int)(signed char)WEXITSTATUS(status) : -1000;
  return run.exitCode;
}

void SignalQk(const QkRun& run, int signal) {
  // The check matters: kill with -1 would signal every process the user may reach.
  if (run.pid > 0) ::kill(run.pid, signal);
}

// Counts the lines ReadFrames can parse, reading the whole file again every 20 ms.
bool WaitForLines(const std::string& path, size_t lines, int timeoutMs) {
  uint32_t start = ClockMs();
  while (ClockMs() - start < (uint32_t)timeoutMs) {
    if (ReadFrames(path).size() >= lines) return true;
    SleepMs(20);
  }
  return false;
}

std::vector<FrameLine> ReadFrames(const std::string& path) {
  std::vector<FrameLine> frames;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    FrameLine f;
    // A line without all five fields is dropped, such as one still being written. A file that does
    // not exist gives no frames.
    if (s >> f.ms >> f.active >> f.mode >> f.fullScreen >> f.command) frames.push_back(f);
  }
  return frames;
}

std::vector<StateBlock> ReadStates(const std::string& path) {
  std::vector<StateBlock> states;
  std::ifstream in(path);
  std::string line;
  // Stays -1 unless a "pass" line comes before the arrays, which marks the block written at the
  // program's end.
  int pass = -1;
  StateBlock block;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string word;
    s >> word;
    if (word == "pass") {
      s >> pass;
      continue;
    }
    std::vector<int32_t>* array = word == "F"   ? &block.F
                                  : word == "W" ? &block.W
                                  : word == "V" ? &block.V
                                  : word == "S" ? &block.S
                                  : word == "C" ? &block.C
                                                : nullptr;
    if (!array) continue;
    array->clear();
    for (int32_t v; s >> v;) array->push_back(v);
    // The C line closes a block, so it must be the last of the arrays; a block cut off before it
    // is not returned. Block and pass are then reset so that nothing leaks into the next one.
    if (word == "C") {
      block.pass = pass;
      states.push_back(block);
      block = {};
      pass = -1;
    }
  }
  return states;
}

SubFrameSaveBlock SaveBlockOf(const StateBlock* state) {
  SubFrameSaveBlock block{};
  // S holds 32-bit words, hence the factor 4. A mismatch fails the test but does not stop it, and
  // the caller gets a zeroed block.
  if (!state || state->S.size() * 4 != kSubFrameSaveBytes) {
    ADD_FAILURE() << "no save block in the state";
    return block;
  }
  std::vector<uint8_t> bytes(kSubFrameSaveBytes);
  // Puts the words back into the save's byte order: 0x01020304 becomes 04 03 02 01.
  for (size_t i = 0; i < state->S.size(); ++i) StoreU32LE(&bytes[4 * i], (uint32_t)state->S[i]);
  ReadSubFrameSaveBlock(bytes.data(), &block);
  return block;
}

// The pointer leads into states, so it is valid only while this result lives unchanged.
const StateBlock* QkResult::StateAt(int pass) const {
  for (const StateBlock& s : states)
    if (s.pass == pass) return &s;
  return nullptr;
}

const StateBlock* QkResult::End() const {
  return !states.empty() && states.back().pass == -1 ? &states.back() : nullptr;
}

std::string FramesFile(const GameInstall& install) { return install.file("frames.txt"); }

// Does nothing after WaitQk has reaped the child. It holds a reference, so the guard must be
// declared after its run.
RunGuard::~RunGuard() {
  if (run.pid <= 0) return;
  SignalQk(run, SIGKILL);
  WaitQk(run, 120000);
}

QkRun StartRecordedQk(const GameInstall& install, const QkOptions& options) {
  std::map<std::string, std::string> env = options.env;
  // Frames and states of an earlier run on the same install are deleted before the start;
  // otherwise WaitForLines could be satisfied by the old lines.
  std::string frames = FramesFile(install), states = install.file("state.txt"), input = install.file("input.txt");
  ::unlink(frames.c_str());
  ::unlink(states.c_str());
  env["QK_TEST_FRAMES_FILE"] = frames;
  env["QK_TEST_STATE_FILE"] = states;
  env["QK_TEST_SEED"] = std::to_string(options.seed);
  if (!options.input.empty()) {
    EXPECT_TRUE(qktest::WriteHostFile(input, options.input));
    env["QK_TEST_INPUT"] = input;
  }
  if (!options.startScript.empty()) env["QK_TEST_START_SCRIPT"] = options.startScript;
  return StartQk(install, options.args, env);
}

QkResult FinishRecordedQk(const GameInstall& install, QkRun& run, const QkOptions& options) {
  QkResult result;
  result.exitCode = WaitQk(run, options.hangGuardMs);
  EXPECT_NE(result.exitCode, -1000) << "QK did not end within " << options.hangGuardMs << " ms";
  result.stderrText = run.stderrText;
  // Read only after the child has ended, when nothing more is being written.
  result.frames = ReadFrames(FramesFile(install));
  result.states = ReadStates(install.file("state.txt"));
  return result;
}

QkResult RunQk(const GameInstall& install, const QkOptions& options) {
  QkRun run = StartRecordedQk(install, options);
  return FinishRecordedQk(install, run, options);
}

namespace {

// A move onto a place at pass + after, and a click there `wait` passes later.
struct PlacedClick {
  int after, wait, x, y;
};

// With pass 100, the click {20, 2, 400, 108} gives "120 move 400 108" and "122 click 400 108".
std::string MovesAndClicks(int pass, std::initializer_list<PlacedClick> clicks) {
  std::string lines;
  for (const PlacedClick& c : clicks) {
    const std::string at = std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
    lines += std::to_string(pass + c.after) + " move " + at + std::to_string(pass + c.after + c.wait) + " click " + at;
  }
  return lines;
}

}  // namespace

// For pass 100 the clicks fall on 102, 118, 138 and 152, the last being pass + 52.
std::string SaveFromTheSystemMenu(int pass, int slotY) {
  return MovesAndClicks(pass, {{0, 2, 675, 538}}) + SaveFromTheOpenSystemMenu(pass + 16, slotY);
}

std::string SaveFromTheOpenSystemMenu(int pass, int slotY) {
  return MovesAndClicks(pass, {{0, 2, 406, 301}, {20, 2, 400, slotY}, {34, 2, 300, 356}});
}

std::string LoadFromTheTitle(int pass, int slotY) {
  return MovesAndClicks(pass, {{0, 3, 160, 210}, {28, 2, 400, slotY}, {44, 2, 300, 356}});
}

// Clicks on passes 215, 242 and 258. It is built at program start, so a global in another source
// file must not use it in its own initialiser.
const std::string kLoadTheFirstSlot = LoadFromTheTitle(212, 108);

// Shifted(300, "20 click 5 6\n") gives "320 click 5 6\n". Each line needs a space after its number
// and a closing line break: at moves to end + 1, which would wrap to 0 if none were found.
std::string Shifted(int begin, const std::string& lines) {
  std::string out;
  for (size_t at = 0; at < lines.size();) {
    const size_t end = lines.find('\n', at), space = lines.find(' ', at);
    out += std::to_string(begin + std::stoi(lines.substr(at, space - at))) + lines.substr(space, end - space) + "\n";
    at = end + 1;
  }
  return out;
}

std::string ThroughTheStoryToTheTown() {
  std::string input = "200 move 160 142\n202 click 160 142\n";
  // Sixteen clicks, 30 passes apart; the last, at 780, leaves 50 passes before kStoryTownPass.
  for (int pass = 330; pass <= 780; pass += 30) input += std::to_string(pass) + " click 300 215\n";
  return input;
}

// Only neighbours are merged: modes 0 0 1 1 2 1 give 0 1 2 1.
std::vector<int> ModesOf(const QkResult& result) {
  std::vector<int> modes;
  for (const FrameLine& f : result.frames)
    if (modes.empty() || modes.back() != f.mode) modes.push_back(f.mode);
  return modes;
}

std::map<std::string, std::string> DiskSound(const GameInstall& install) {
  return {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", install.file("sound.raw")}};
}

// rfind with position 0 tests only the start of a line, so a box text that has one of these words
// further in is kept.
std::string BoxTexts(const std::string& stderrText) {
  std::istringstream in(stderrText);
  std::string line, kept;
  while (std::getline(in, line))
    if (line.rfind("CRITICAL:", 0) != 0 && line.rfind("glyphs:", 0) != 0) kept += line + "\n";
  return kept;
}

size_t LoudSamples(const GameInstall& install, size_t from) {
  const std::string raw = qktest::ReadHostFile(install.file("sound.raw"));
  size_t loud = 0;
  // from counts samples of two bytes each, and an odd last byte is ignored.
  for (size_t i = from * 2; i + 1 < raw.size(); i += 2) {
    const int16_t v = LoadI16LE((const uint8_t*)raw.data() + i);
    // 327 is about a hundredth of the full scale of 32768, which is -40 dB.
    loud += v > 327 || v < -327;
  }
  return loud;
}

// Matches do not overlap: "aa" is found twice in "aaaa". The piece must not be empty, or the
// search would never move on.
size_t CountOf(const std::string& text, const std::string& piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
  return count;
}

bool LoadBmp(const std::string& path, DibSurface& image) {
  std::string data = qktest::ReadHostFile(path);
  return !data.empty() && image.LoadDibSurface(data.data(), (uint32_t)data.size());
}

}  // namespace e2e
