// Runs the real QK program on a game folder of its own: private settings, lock and runtime folders,
// the offscreen video driver and a dummy sound driver. Every end-to-end test goes through here.
//
// A test walks the game as a player does, by pass numbers (the input script's format is at the top
// of src/app/test_hooks.h), and reads back what the run left:
//
//   e2e::GameInstall install;                       // a copy of build/game/ in a temporary folder
//   install.AddScript("T_SHOP", u8"...");           // Data\Script\T_SHOP.cs, encoded as qk-script does
//   e2e::QkOptions run;
//   run.startScript = "T_SHOP";                     // or leave empty: logo, title, as a player starts
//   run.input = "60 click 400 300\n"                // <pass> <event> <args>
//               "120 capture shop.bmp\n"            // written to install.file("shop.bmp")
//               "120 state\n"
//               "130 quit\n";
//   e2e::QkResult r = e2e::RunQk(install, run);
//   EXPECT_EQ(r.exitCode, 1) << r.stderrText;       // 1: closed by the quit; -1: start-up failed
//   EXPECT_EQ(r.StateAt(120)->F[10], 3);            // the script's words at the "state" event
//   EXPECT_EQ(r.End()->W[0], 7);                    // ... and when the program ended
//   EXPECT_EQ(r.frames[119].command, "MESSAGE");    // frames[i] is pass i + 1
//   DibSurface shot;
//   ASSERT_TRUE(e2e::LoadBmp(install.file("shop.bmp"), shot));
//   EXPECT_EQ(qktest::Pixel(shot, 100, 450), 0x28305Au);
//
// Runs are seeded (QkOptions::seed) and end at the script's "quit"; the wall clock only guards
// against a hang (QkOptions::hangGuardMs, after which the program is killed and exitCode is -1000).
// Error boxes are answered as refused and their text goes to stderr (CountOf counts them).
// The fade into a start script takes the first 33 passes; the logo and the title take about 210
// before the title's menu answers (see the frames' modes: 0 logo, 1 title, 2 scene player).
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "graphics/gdi/dib_surface.h"
#include "strategy/subframe_save_block.h"
#include "support/dib_pixels.h"
#include "support/test_support.h"

namespace e2e {

// A game folder with the demo game's nine archives and loose folders (where the demo is not built,
// stand-in archives of one small entry each; SYSTEM also the message window's image that start-up
// needs) and a settings file naming it.
class GameInstall {
 public:
  GameInstall();
  // Puts Pack/<name>.pak under root (the game folder when empty): the demo's, else a stand-in.
  void AddArchive(const std::string& name, const std::string& root = "");
  void RemoveArchive(const std::string& name);
  // Extra settings lines (UTF-8) after the [QK] section's GameDir line.
  void SetSettings(const std::string& extra);
  // A loose file of the game folder at a game path ("Data\\Script\\T.cs", "SubFrame\\x.csv").
  void AddFile(const std::string& gamePath, const std::string& bytes);
  // A scenario script from its UTF-8 text, as "Data\\Script\\<name>.cs" in the stored form.
  void AddScript(const std::string& name, const std::string& utf8Text);

  std::string gameDir() const { return game_.path(); }
  std::string altDir() const { return alt_.path(); }
  std::string file(const std::string& name) const { return scratch_.file(name); }  // scratch folder
  std::string scratchDir() const { return scratch_.path(); }
  std::string configDir() const { return config_.path(); }
  std::string runtimeDir() const { return runtime_.path(); }

 private:
  qktest::TempDir game_, alt_, config_, runtime_, scratch_;
};

struct QkRun {
  int pid = -1;
  int stderrFd = -1;
  std::string stderrText;
  int exitCode = -1000;  // the exit status, or -1000 when it had to be killed
};

// Starts QK with the arguments and extra environment variables.
QkRun StartQk(const GameInstall& install, const std::vector<std::string>& args,
              const std::map<std::string, std::string>& env = {});
// The same for another program of the build (the patcher: PatcherProgram()).
QkRun StartProgram(const GameInstall& install, const std::string& program, const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env = {});
std::string QkProgram();       // <build>/game/QK
std::string PatcherProgram();  // <build>/QK_V101
// Waits up to timeoutMs for it to end (then kills it), collecting stderr. Returns the exit code.
int WaitQk(QkRun& run, int timeoutMs);
// Sends a signal.
void SignalQk(const QkRun& run, int signal);
// Waits until the file has at least `lines` lines; false after timeoutMs.
bool WaitForLines(const std::string& path, size_t lines, int timeoutMs);

// One line of QK_TEST_FRAMES_FILE, one per pass.
struct FrameLine {
  uint32_t ms;
  int active, mode, fullScreen;
  std::string command;  // the script command that ran last, "-" for none
};
std::vector<FrameLine> ReadFrames(const std::string& path);

// The script scene's arrays as QK_TEST_STATE_FILE gives them.
struct StateBlock {
  int pass;  // the "state" event's pass; -1 for the one written when the program ended
  std::vector<int32_t> F, W, V, C;
  std::vector<int32_t> S;  // the strategy part's save block, word by word
};
std::vector<StateBlock> ReadStates(const std::string& path);
// The strategy part's save block of a state, read as the program reads a save (a failure of the
// test when the state has none).
SubFrameSaveBlock SaveBlockOf(const StateBlock* state);

// A recorded run.
struct QkOptions {
  std::string input;        // the input script's text (QK_TEST_INPUT); empty: no input
  std::string startScript;  // QK_TEST_START_SCRIPT
  uint32_t seed = 1;        // QK_TEST_SEED
  std::vector<std::string> args;
  std::map<std::string, std::string> env;  // further variables (QK_TEST_GAME_MODE ...)
  int hangGuardMs = 180000;
};
struct QkResult {
  int exitCode = -1000;
  std::string stderrText;
  std::vector<FrameLine> frames;  // frames[i]: pass i + 1
  std::vector<StateBlock> states;
  const StateBlock* StateAt(int pass) const;  // null when no "state" event ran at that pass
  const StateBlock* End() const;              // null when the program did not get to write it
};
// The game modes the run went through, each once for every stretch of passes it lasted.
std::vector<int> ModesOf(const QkResult& result);

// Writes the input script, runs QK on the install in its scratch folder (where relative capture
// names land: install.file(name)) and reads back the frames and the states.
QkResult RunQk(const GameInstall& install, const QkOptions& options);
// The same in two halves, for a test that watches the run while it goes (the passes reached are in
// FramesFile(install)): the start, then the wait for the end and the reading back.
QkRun StartRecordedQk(const GameInstall& install, const QkOptions& options);
QkResult FinishRecordedQk(const GameInstall& install, QkRun& run, const QkOptions& options);
std::string FramesFile(const GameInstall& install);
// Ends a started run that the test leaves early (a failed assertion) instead of finishing it.
struct RunGuard {
  QkRun& run;
  ~RunGuard();
};

// Input lines of the demo's save and load roads, each event after a move onto its place. From the
// organisation screen, beginning at the pass given: its system menu, save, the slot whose row is at
// slotY (the first 108, the second 204) and yes; the save is written 52 passes later.
std::string SaveFromTheSystemMenu(int pass, int slotY);
// The same from a system menu already open (a right click opens the town's).
std::string SaveFromTheOpenSystemMenu(int pass, int slotY);
// From the title, beginning at the pass given (its menu answers from pass 212): load, the slot
// whose row is at slotY, yes; the loaded game runs about 42 passes after the last click.
std::string LoadFromTheTitle(int pass, int slotY);

// Input lines written as if they began at pass 0 (each ending in a line break), moved to begin at
// pass `begin`.
std::string Shifted(int begin, const std::string& lines);

// The demo story played as a player starts it: the title's new game, then a click on every message
// and the choice's first answer, up to the town of the first city, which answers clicks from pass
// kStoryTownPass on.
std::string ThroughTheStoryToTheTown();
constexpr int kStoryTownPass = 830;

// In a battle a start script opens, the first party unit's turn begins while the battle is built,
// behind its map title: the skip key and clicks take the title away, and the unit's command menu
// answers by pass 240.
constexpr const char kPastTheMapTitle[] =
    "40 keydown Left Ctrl\n90 keyup Left Ctrl\n95 click 600 300\n120 click 600 300\n160 click 600 300\n"
    "200 click 600 300\n";

// Click places of a battle's command menu (standing at the top left, where it first opens with the
// pointer there), of its end confirmation and its system menu with its question, of the party bar,
// and of the title's menu.
namespace places {
constexpr const char* kMoveEntry = "50 97";
constexpr const char* kAttackEntry = "50 125";
constexpr const char* kSkillEntry = "50 153";
constexpr const char* kSpecialEntry = "50 237";
constexpr const char* kCoverButton = "156 238";  // the leader's special submenu, over the special entry
constexpr const char* kRestartEntry = "50 260";
constexpr const char* kEndEntry = "50 293";
constexpr const char* kEndYes = "50 292";
constexpr const char* kTitleButton = "400 173";
constexpr const char* kSuspendButton = "400 275";
constexpr const char* kYes = "315 352";
constexpr const char* kNo = "482 352";
constexpr const char* kContinue = "160 74";
constexpr const char* kNewGame = "160 142";
constexpr const char* kLeadersFace = "75 530";  // the party bar's first face
}  // namespace places

// A BMP the game wrote (a capture); its pixels through qktest::Pixel (support/dib_pixels.h).
bool LoadBmp(const std::string& path, DibSurface& image);

// From the title (its menu answers from pass 212): load, the first slot, yes; by pass 300 the
// loaded game runs.
extern const std::string kLoadTheFirstSlot;

// The variables that give a run sound through SDL's disk driver, written as 16-bit samples to the
// scratch file "sound.raw".
std::map<std::string, std::string> DiskSound(const GameInstall& install);
// The run's stderr without SDL's own notices of the disk driver and the note of the font chosen:
// what is left is the boxes' texts.
std::string BoxTexts(const std::string& stderrText);
// How many of the 16-bit samples of install.file("sound.raw") from sample `from` on are louder than
// -40 dB.
size_t LoudSamples(const GameInstall& install, size_t from = 0);

// Occurrences of piece in text.
size_t CountOf(const std::string& text, const std::string& piece);

}  // namespace e2e
