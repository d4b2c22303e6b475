// A box opened in the middle of the game, on an X server with real windows, with and without a
// window manager: a damaged save loaded from the title shows "Load Error!" with its text and
// button drawn; after Return the title is drawn again, the keyboard is the game's, and the save
// loaded next opens the organisation screen with its textures, all on the screen as the game
// presented them. The window's and a box's titles as the desktop reads them, and a quit signal
// while a box is up.
#include <signal.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/paths.h"
#include "qk_process.h"
#include "scenario/save_file.h"
#include "x_display.h"

namespace {

constexpr int kGuardMs = 120000;
const std::string kGameTitle = qktest::U8(u8"クォルテラアークノクターン");

// The organisation screen at once, for a party of the demo's leader alone.
constexpr const char* kOrganisationScript =
    "#(0)\n{\n\tcalc(F[100] = 1);\n\tcalc(F[110] = 3);\n\t$FUNCTION[20][64][64];\n\t$LCLICKWAIT;\n}\n";

std::string SlotPath(const e2e::GameInstall& install, int slot) {
  return HostToGamePath(install.gameDir() + "/Save/Save_0" + std::to_string(slot) + ".ssd");
}

// A save taken in the organisation screen into the first slot, and a copy of it in the second
// whose script state is damaged (its scene name runs on without an end).
void LayDownSaves(const e2e::GameInstall& install) {
  e2e::QkOptions save;
  save.startScript = "T_ORG";
  save.input = e2e::SaveFromTheSystemMenu(50, 108) + "120 quit\n";
  const e2e::QkResult saved = e2e::RunQk(install, save);
  ASSERT_EQ(saved.exitCode, 1) << saved.stderrText;
  std::vector<uint8_t> bytes(kSaveRecordBytes);
  ASSERT_TRUE(ReadSaveFile(SlotPath(install, 0).c_str(), bytes.data(), kSaveRecordBytes)) << "no save in the first slot";
  auto record = std::make_unique<SaveRecord>();
  ReadSaveRecord(bytes.data(), *record);
  std::memset(record->state, 'X', 32);
  WriteSaveRecord(*record, bytes.data());
  ASSERT_TRUE(WriteSaveFile(SlotPath(install, 1).c_str(), bytes.data(), kSaveRecordBytes));
}

// How much of the game's 800x600 picture the screen shows where the window is, probed every 8
// pixels: the share of probes within a few steps of the game's own capture of that frame.
double ShownShare(const e2e::XShot& screen, const e2e::XRect& window, const DibSurface& frame) {
  int probes = 0, alike = 0;
  for (int y = 4; y < 600; y += 8)
    for (int x = 4; x < 800; x += 8) {
      ++probes;
      const uint32_t a = screen.At(window.x + x, window.y + y), b = qktest::Pixel(frame, x, y);
      bool near = true;
      for (int shift = 0; shift < 24; shift += 8)
        near = near && std::abs((int)((a >> shift) & 255) - (int)((b >> shift) & 255)) <= 8;
      alike += near;
    }
  return (double)alike / probes;
}

size_t ColoursOf(const DibSurface& frame) {
  std::set<uint32_t> colours;
  for (int y = 0; y < 600; y += 8)
    for (int x = 0; x < 800; x += 8) colours.insert(qktest::Pixel(frame, x, y));
  return colours.size();
}

// Waits until the run has reached the pass, then compares the screen with the game's capture.
void ExpectShown(e2e::XDisplay& x, const e2e::GameInstall& install, unsigned long game, int pass, const char* capture) {
  ASSERT_TRUE(e2e::WaitForLines(e2e::FramesFile(install), (size_t)pass + 1, kGuardMs)) << capture;
  const e2e::XShot screen = x.Capture();
  DibSurface frame;
  ASSERT_TRUE(e2e::LoadBmp(install.file(capture), frame)) << capture;
  EXPECT_GT(ColoursOf(frame), 8u) << capture << ": the frame is a picture";
  EXPECT_GT(ShownShare(screen, x.Place(game), frame), 0.95) << capture << ": the screen shows the frame";
}

class MessageBoxE2e : public ::testing::TestWithParam<bool> {};

TEST_P(MessageBoxE2e, ABoxAfterTheDeviceIsDrawnAndTheGameGoesOnAfterIt) {
  e2e::GameInstall install;
  install.AddScript("T_ORG", kOrganisationScript);
  LayDownSaves(install);
  if (HasFatalFailure()) return;

  e2e::XDisplay x(GetParam());
  ASSERT_TRUE(x.ok()) << "no X server";
  e2e::QkOptions options;
  options.env = x.EnvWithSound(install);
  options.hangGuardMs = kGuardMs;
  // The damaged second slot; after its box, the title again and the first slot.
  options.input = e2e::LoadFromTheTitle(212, 204) + "400 capture title.bmp\n" + e2e::LoadFromTheTitle(420, 108) +
                  "540 capture organisation.bmp\n";
  e2e::QkRun run = e2e::StartRecordedQk(install, options);
  e2e::RunGuard guard{run};

  const unsigned long box = x.WaitForWindow("Load Error!", kGuardMs);
  ASSERT_NE(box, 0u) << "no box";
  // The box is drawn after its window is shown: the screen is looked at until it is, or until the
  // guard runs out.
  e2e::XRect place;
  int face = 0, ink = 0;
  for (uint32_t start = ClockMs(); ClockMs() - start < (uint32_t)kGuardMs; SleepMs(50)) {
    place = x.Place(box);
    const e2e::XShot screen = x.Capture();
    face = ink = 0;
    for (int yy = 0; yy < place.height; ++yy)
      for (int xx = 0; xx < place.width; ++xx) {
        const uint32_t v = screen.At(place.x + xx, place.y + yy);
        face += v == 0xF0F0F0u;
        ink += ((v >> 16) & 255) + ((v >> 8) & 255) + (v & 255) < 3 * 96;
      }
    if (face > place.width * place.height / 3 && ink > 200) break;
  }
  EXPECT_GT(face, place.width * place.height / 3) << "the box's face is drawn";
  EXPECT_GT(ink, 200) << "its text and its button's label are drawn";

  x.Type("Return");
  EXPECT_TRUE(x.WaitForWindowGone("Load Error!", kGuardMs)) << "Return answered the box";
  const unsigned long game = x.WaitForWindow(kGameTitle, kGuardMs);
  ASSERT_NE(game, 0u);
  ExpectShown(x, install, game, 400, "title.bmp");
  EXPECT_EQ(x.Focus(), game) << "the keyboard is the game's again";
  ExpectShown(x, install, game, 540, "organisation.bmp");

  x.Close(game);
  const e2e::QkResult r = e2e::FinishRecordedQk(install, run, options);
  EXPECT_EQ(r.exitCode, 1) << r.stderrText;
  EXPECT_EQ(e2e::CountOf(r.stderrText, "Load Error!"), 1u) << r.stderrText;
  EXPECT_EQ(e2e::CountOf(r.stderrText, "MemoryLoad"), 0u) << r.stderrText;
  ASSERT_GT(r.frames.size(), 540u);
  EXPECT_EQ(r.frames[539].command, "FUNCTION") << "the loaded game is in the organisation screen";
}

// The game's window and a box with a Japanese title carry their titles in both of the desktop's
// names; a quit signal while the box is up closes it and ends the game as without a box.
TEST_P(MessageBoxE2e, TitlesReadRightAndAQuitSignalEndsTheGameUnderABox) {
  e2e::GameInstall install;
  install.AddScript("T_BOX", "#(0)\n{\n\t$LCLICKWAIT;\n\t$NOSUCH;\n\t$LCLICKWAIT;\n}\n");
  e2e::XDisplay x(GetParam());
  ASSERT_TRUE(x.ok()) << "no X server";
  e2e::QkOptions options;
  options.startScript = "T_BOX";
  options.env = x.EnvWithSound(install);
  options.hangGuardMs = 60000;
  options.input = "40 click 400 300\n";  // on to the command that is none: its box
  e2e::QkRun run = e2e::StartRecordedQk(install, options);
  e2e::RunGuard guard{run};

  const unsigned long game = x.WaitForWindow(kGameTitle, kGuardMs);
  ASSERT_NE(game, 0u);
  EXPECT_EQ(x.WmName(game), kGameTitle);
  EXPECT_EQ(x.NetWmName(game), kGameTitle);
  const std::string boxTitle = qktest::U8(u8"スクリプトエラー");
  const unsigned long box = x.WaitForWindow(boxTitle, kGuardMs);
  ASSERT_NE(box, 0u) << "no box";
  EXPECT_EQ(x.WmName(box), boxTitle);
  EXPECT_EQ(x.NetWmName(box), boxTitle);

  e2e::SignalQk(run, SIGTERM);
  const e2e::QkResult r = e2e::FinishRecordedQk(install, run, options);
  EXPECT_EQ(r.exitCode, 1) << r.stderrText;
  EXPECT_NE(r.End(), nullptr) << "the program ended through its own shut-down";
  EXPECT_TRUE(x.WaitForWindowGone(boxTitle, kGuardMs));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAWindowManager, MessageBoxE2e, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("UnderAWindowManager") : std::string("OnABareServer");
                         });

}  // namespace
