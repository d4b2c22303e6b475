// From the logo to the story as a player meets it on the demo game: the logo hands over to the
// title, a click on new game starts the scene player, and the story's first message is on the screen.
// And a script of a test's own, started straight after the start-up, walked by recorded input.
// And the title after the story: what the story made and the title gave back is made again, so a
// second visit shows what the first did.
#include <gtest/gtest.h>

#include <sstream>

#include "graphics/gdi/dib_surface.h"
#include "qk_process.h"

namespace {

TEST(TitleE2e, NewGameFromTheTitleShowsTheStorysFirstMessage) {
  e2e::GameInstall install;
  e2e::QkOptions options;
  // The click lands on the title's new-game button once the menu is up (about pass 160); the
  // capture comes well after the fade into the story, when the first message is written out.
  options.input =
      "200 click 160 142\n"
      "340 capture story.bmp\n"
      "341 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;

  // The logo, then the title, then the scene player, in that order and nothing else.
  EXPECT_EQ(e2e::ModesOf(r), (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(r.frames.size(), 341u);
  EXPECT_EQ(r.frames[339].command, "MESSAGE");  // the story waits on its first message

  DibSurface screen;
  ASSERT_TRUE(e2e::LoadBmp(install.file("story.bmp"), screen));
  ASSERT_EQ(screen.width, 800);
  EXPECT_EQ(screen.bpp, 24);
  EXPECT_EQ(qktest::Pixel(screen, 216, 450), 0x28305Au);  // the name plate, under the name
  // The message's glyphs: light pixels on the window's dark body, where its first line goes.
  int light = 0;
  for (int32_t y = 476; y < 510; ++y)
    for (int32_t x = 60; x < 420; ++x) light += (qktest::Pixel(screen, x, y) & 0xFF) > 0xC0;
  EXPECT_GT(light, 300);
}

// The start script runs after the fade, waits for the click, and its words show in the states; the
// seed makes its random draws the same run after run.
TEST(TitleE2e, AStartScriptRunsOnRecordedInputAndItsWordsAreReported) {
  e2e::GameInstall install;
  install.AddScript("T_HOOKS",
                    "#(0)\n{\n"
                    "\tcalc(F[3] = 7);\n"
                    "\trandom(6, 1, 30000);\n"
                    "\t$LCLICKWAIT;\n"
                    "\tcalc(W[5] = F[3] + 1);\n"
                    "\tcalc(C[255] = -2);\n"
                    "\t$LCLICKWAIT;\n"
                    "}\n");
  e2e::QkOptions options;
  options.startScript = "T_HOOKS";
  options.seed = 5;
  options.input =
      "60 state\n"
      "70 click 400 300\n"
      "80 state\n"
      "90 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  ASSERT_EQ(r.frames.size(), 90u);
  EXPECT_EQ(r.frames[58].mode, 2);
  EXPECT_EQ(r.frames[58].command, "LCLICKWAIT");

  const e2e::StateBlock* before = r.StateAt(60);
  const e2e::StateBlock* after = r.StateAt(80);
  ASSERT_TRUE(before && after && r.End());
  ASSERT_EQ(before->F.size(), 256u);
  ASSERT_EQ(before->C.size(), 256u);
  EXPECT_EQ(before->F[3], 7);
  EXPECT_EQ(before->W[5], 0);  // still waiting for the click
  EXPECT_EQ(after->W[5], 8);
  EXPECT_EQ(after->C[255], -2);
  EXPECT_EQ(r.End()->W[5], 8);
  int32_t drawn = before->W[6];
  EXPECT_GE(drawn, 1);

  // The same seed draws the same; another seed, another value.
  options.input = "60 quit\n";
  EXPECT_EQ(e2e::RunQk(install, options).End()->W[6], drawn);
  options.seed = 6;
  EXPECT_NE(e2e::RunQk(install, options).End()->W[6], drawn);
}

// A quick click, the button down and up again before the next frame (a touchpad's tap), still
// presses a title button: new game starts the story, also when the mouse moves away at once.
TEST(TitleE2e, AClickDownAndUpInOneFrameStartsANewGame) {
  e2e::GameInstall install;
  for (const char* after : {"", "201 move 600 500\n"}) {
    e2e::QkOptions options;
    options.input = std::string("200 down 160 142\n200 up 160 142\n") + after + "260 quit\n";
    e2e::QkResult r = e2e::RunQk(install, options);
    ASSERT_EQ(r.exitCode, 1) << r.stderrText;
    ASSERT_EQ(r.frames.size(), 260u);
    EXPECT_EQ(r.frames[198].mode, 1) << after;
    EXPECT_EQ(r.frames.back().mode, 2) << after;
  }
}

// Once the story has been seen to its end the title's movie opens: the movie plays whole, and the
// title comes back with its menu.
TEST(TitleE2e, TheMovieAfterTheStorysEndPlaysAndReturnsToTheTitle) {
  e2e::GameInstall install;
  install.AddScript("T_END", "#(0)\n{\n\tcalc(S[0] = 1);\n}\n");
  e2e::QkOptions options;
  options.startScript = "T_END";
  options.env = e2e::DiskSound(install);
  options.input =
      "300 click 160 414\n"
      "700 capture title.bmp\n"
      "701 quit\n";
  e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  EXPECT_EQ(e2e::BoxTexts(r.stderrText), "");
  EXPECT_EQ(e2e::ModesOf(r), (std::vector<int>{0, 2, 1, 2, 1}));
  // The movie runs in a loop of its own between two passes, for its four seconds.
  size_t movie = 1;
  while (movie < r.frames.size() && r.frames[movie].command != "MOVIE") ++movie;
  ASSERT_LT(movie, r.frames.size());
  EXPECT_GE(r.frames[movie].ms - r.frames[movie - 1].ms, 3500u);
}

// An await holds the lines after it until its game mode comes, and they keep their distances from
// it; one whose mode is there already holds nothing.
TEST(TitleE2e, AnAwaitHoldsTheLinesAfterItUntilItsModeComes) {
  e2e::GameInstall install;
  e2e::QkOptions options;
  options.input =
      "5 await 1\n6 state\n"     // the logo gives way to the title
      "8 await 1\n9 state\n"     // the title stands
      "130 click 160 142\n"      // its new game, once its menu answers
      "140 await 2\n141 state\n"
      "150 quit\n";
  const e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  // The first pass run in the mode.
  auto firstIn = [&](int mode, size_t from) {
    for (size_t i = from; i < r.frames.size(); ++i)
      if (r.frames[i].mode == mode) return (int)i + 1;
    return -1;
  };
  const int title = firstIn(1, 0);
  ASSERT_GT(title, 6) << "the logo shows first";
  EXPECT_TRUE(r.StateAt(title + 1)) << "one pass after the title came";
  EXPECT_TRUE(r.StateAt(title + 4)) << "the second await held nothing";
  const int story = firstIn(2, (size_t)title);
  ASSERT_GT(story, title + 125) << "the new game started from the title";
  EXPECT_TRUE(r.StateAt(story + 1));
  EXPECT_EQ(r.frames.size(), (size_t)story + 10);
}

// The input lines with `by` added to each pass.
std::string Shifted(const std::string& lines, int by) {
  std::istringstream in(lines);
  std::string out, line;
  for (int pass; in >> pass && std::getline(in, line);) out += std::to_string(pass + by) + line + "\n";
  return out;
}

// New game, the story to its town, the town's system menu, back to the title and yes, twice: each
// screen of the second visit (the title, the town, the menu, the yes/no box) shows the first's
// pixels, and so does the title after each visit, once its menu stands and it has let go of what
// the story made.
TEST(TitleE2e, ASecondVisitToTheStoryShowsWhatTheFirstShowed) {
  e2e::GameInstall install;
  e2e::QkOptions options;
  options.env = e2e::DiskSound(install);
  // Every visit waits for the title; its lines run from the pass the title came, as the first
  // visit's run from the pass the logo hands over.
  const int town = e2e::kStoryTownPass + 74;  // the town stands, its fade over
  const int visitPasses = town + 210;
  const char* const kScreens[] = {"title", "town", "menu", "box"};
  for (int visit = 0; visit < 2; ++visit) {
    const std::string n = std::to_string(visit);
    options.input += Shifted("0 await 1\n190 capture title" + n + ".bmp\n" + e2e::ThroughTheStoryToTheTown() +
                                 std::to_string(town) + " capture town" + n + ".bmp\n" +
                                 std::to_string(town + 10) + " click 300 215 right\n" +  // the system menu
                                 std::to_string(town + 100) + " capture menu" + n + ".bmp\n" +
                                 std::to_string(town + 105) + " move 406 204\n" +  // back to the title
                                 std::to_string(town + 107) + " click 406 204\n" +
                                 std::to_string(town + 190) + " capture box" + n + ".bmp\n" +
                                 std::to_string(town + 200) + " move 305 356\n" +  // yes
                                 std::to_string(town + 202) + " click 305 356\n",
                             visit * visitPasses);
  }
  options.input += Shifted("0 await 1\n190 capture title2.bmp\n191 quit\n", 2 * visitPasses);
  const e2e::QkResult r = e2e::RunQk(install, options);
  ASSERT_EQ(r.exitCode, 1) << r.stderrText;
  EXPECT_EQ(e2e::BoxTexts(r.stderrText), "");
  EXPECT_EQ(e2e::ModesOf(r), (std::vector<int>{0, 1, 2, 6, 12, 1, 2, 6, 12, 1}));

  auto load = [&](const std::string& name, DibSurface& shot) {
    ASSERT_TRUE(e2e::LoadBmp(install.file(name + ".bmp"), shot)) << name;
    ASSERT_EQ(shot.width, 800) << name;
    ASSERT_EQ(shot.height, 600) << name;
  };
  for (const char* screen : kScreens) {
    DibSurface first, second;
    load(std::string(screen) + "0", first);
    load(std::string(screen) + "1", second);
    EXPECT_EQ(qktest::DifferingPixels(first, second, 0, 0, 799, 599), 0) << screen;
  }
  DibSurface first, afterTwo;
  load("title0", first);
  load("title2", afterTwo);
  EXPECT_EQ(qktest::DifferingPixels(first, afterTwo, 0, 0, 799, 599), 0) << "the title after two visits";
}

// A line the hooks cannot read ends the start at once, naming the line.
TEST(TitleE2e, AnUnreadableInputLineEndsTheStart) {
  e2e::GameInstall install;
  for (const char* line : {"10 press 1 2", "10 key NoSuchKey", "10 click 5", "20 state\n10 quit", "10 await"}) {
    e2e::QkOptions options;
    options.input = std::string(line) + "\n";
    e2e::QkResult r = e2e::RunQk(install, options);
    EXPECT_EQ(r.exitCode, -1) << line;
    EXPECT_NE(r.stderrText.find("QK_TEST_INPUT"), std::string::npos) << line;
    EXPECT_TRUE(r.frames.empty()) << line;
  }
}

}  // namespace
