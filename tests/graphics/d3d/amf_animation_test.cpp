/*
 * Builds AMF files as bytes with the fixture, reads them into an AmfSet and checks what arrives,
 * what is refused and what is written back. The second half asks GetAmfFrame which image and event
 * belong to a tick and a direction. Those tests share one four-frame animation and differ in its
 * loop start, images per frame and events. Load has to run before Get, which asks for animation 0
 * of the loaded set.
 */
#include "graphics/d3d/amf_animation.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "amf_fixture.h"
#include "support/test_support.h"

namespace {

using amftest::AmfBytes;
using amftest::Anim;

// The string is just a container for bytes: its size is passed along, so zero bytes inside do not
// end the file early.
bool Parse(AmfSet* set, const std::string& bytes) {
  return ParseAmf(set, reinterpret_cast<const uint8_t*>(bytes.data()), (uint32_t)bytes.size()) != 0;
}

TEST(AmfReadTest, FileFieldsAndFramesArrive) {
  Anim a;
  a.name = "attack";
  a.loopStart = 4;
  a.events[2] = 7;
  a.x = 12, a.y = -3, a.length = 20;
  // Each pair is a start tick and an image. The middle frame's start of -1 has to arrive as it is,
  // not be dropped, so three frames are expected below.
  a.frames = {{0, 1}, {-1, 9}, {5, 2}};
  Anim b;
  b.frames = {{0, 0}};
  qktest::TempDir dir;
  ASSERT_TRUE(qktest::WriteHostFile(dir.file("UNIT.amf"), AmfBytes("UNIT_00", "UNITTEX", 8, {a, b})));
  AmfSet set;
  ASSERT_TRUE(ReadAmf(&set, dir.file("UNIT.amf").c_str()));
  EXPECT_STREQ(set.name, "UNIT_00");
  EXPECT_STREQ(set.textureName, "UNITTEX");
  EXPECT_EQ(set.reserved, 512u);
  EXPECT_EQ(set.imagesPerFrame, 8);
  ASSERT_EQ(set.animCount, 2);
  const AmfAnim& r = set.anims[0];
  EXPECT_STREQ(r.name, "attack");
  EXPECT_EQ(r.loopStart, 4);
  EXPECT_EQ(r.eventTicks[2], 7);
  // An event the fixture was not given reads as -1, which no tick from 0 up can match.
  EXPECT_EQ(r.eventTicks[0], -1);
  EXPECT_EQ(r.x, 12);
  EXPECT_EQ(r.y, -3);
  EXPECT_EQ(r.length, 20);
  ASSERT_EQ(r.frameCount, 3);
  EXPECT_EQ(r.frames[1].start, -1);
  EXPECT_EQ(r.frames[2].image, 2);
  EXPECT_FLOAT_EQ(r.frames[2].scale, 1.0f);
  EXPECT_EQ(set.anims[1].frameCount, 1);
  // A failed read returns false and leaves the two animations read before in place.
  EXPECT_FALSE(ReadAmf(&set, dir.file("MISSING.amf").c_str()));
  EXPECT_EQ(set.animCount, 2);
}

// The writer lays a set down as the file it is read from: the same bytes as a file made field by
// field, and read back whole.
TEST(AmfReadTest, AnEncodedSetIsTheFileItCameFrom) {
  Anim a;
  a.name = "spark";
  a.loopStart = 0;
  a.events[1] = 3;
  a.x = 5, a.y = 6, a.length = 16;
  a.frames = {{0, 0}, {4, 1}};
  Anim b;
  // An animation without frames has to survive the round trip too.
  b.frames = {};
  const std::string file = AmfBytes("SHEET", "TEXTURE", 2, {a, b});
  AmfSet set;
  ASSERT_TRUE(Parse(&set, file));
  std::vector<uint8_t> out;
  EncodeAmf(&set, &out);
  EXPECT_EQ(std::string(out.begin(), out.end()), file);
  // With no animations left the encoded set is the header alone. The same vector is used again, so
  // this also shows that EncodeAmf replaces its contents and does not append.
  ASSERT_EQ(AmfSetInitAnims(&set, 0), 1);
  EncodeAmf(&set, &out);
  EXPECT_EQ(out.size(), kAmfHeaderSize);
}

TEST(AmfReadTest, FreshSetAndAnimationDefaults) {
  AmfSet set;
  EXPECT_EQ(set.reserved, 512u);
  EXPECT_EQ(set.imagesPerFrame, 1);
  ASSERT_EQ(set.animCount, 3);
  const AmfAnim& a = set.anims[0];
  EXPECT_EQ(a.frameCount, 1);
  // A start of -1 marks a frame as unused, so a fresh animation has a frame but no image to show.
  EXPECT_EQ(a.frames[0].start, -1);
  EXPECT_EQ(a.frames[0].image, -1);
  EXPECT_EQ(a.loopStart, -1);
  EXPECT_EQ(a.length, -1);
}

TEST(AmfReadTest, DamagedFilesAreRefusedAndTheSetKept) {
  Anim a;
  a.frames = {{0, 0}, {3, 1}};
  // The damage is kept minimal: the cuts stop one byte short of the 76-byte header, of the 56-byte
  // animation head and of the last frame.
  const std::string good = AmfBytes("S", "T", 1, {a});
  // The animation count is the header's last four bytes, at 72. A count of 0x7FFFFFFF times 56
  // bytes does not fit in 32 bits, so a size check multiplied out in that width would wrap.
  std::string hugeAnims = good;
  amftest::Put32(hugeAnims, 72, 0x7FFFFFFF);
  std::string negativeAnims = good;
  amftest::Put32(negativeAnims, 72, 0xFFFFFFFF);
  // The frame count lies 20 bytes into the animation. Two frames follow it, so 3 is the smallest
  // count that runs past the end.
  std::string framesPastEnd = good;
  amftest::Put32(framesPastEnd, 76 + 20, 3);
  std::string negativeFrames = good;
  amftest::Put32(negativeFrames, 76 + 20, 0x80000000);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"header cut", good.substr(0, 75)},
      {"animation head cut", good.substr(0, 76 + 55)},
      {"last frame cut", good.substr(0, good.size() - 1)},
      {"animation count past the file", hugeAnims},
      {"negative animation count", negativeAnims},
      {"frame count past the file", framesPastEnd},
      {"negative frame count", negativeFrames},
  };
  // Each case gets a fresh set. The name and the default count of three animations show that a
  // refused file changed neither, even when the damage comes after a valid header.
  for (const Case& c : cases) {
    AmfSet set;
    std::strcpy(set.name, "KEEP");
    EXPECT_FALSE(Parse(&set, c.bytes)) << c.what;
    EXPECT_STREQ(set.name, "KEEP") << c.what;
    EXPECT_EQ(set.animCount, 3) << c.what;
  }
}

// A name of 16 or 32 characters leaves no room in its field for the closing zero, so the last
// character is given up: 15 and 31 remain.
TEST(AmfReadTest, NamesFillingTheirFieldsAreCutToStayTerminated) {
  Anim a;
  a.name = std::string(16, 'N');
  a.frames = {{0, 0}};
  AmfSet set;
  ASSERT_TRUE(Parse(&set, AmfBytes(std::string(32, 'S'), std::string(32, 'T'), 1, {a})));
  EXPECT_EQ(std::strlen(set.name), 31u);
  EXPECT_EQ(std::strlen(set.textureName), 31u);
  EXPECT_EQ(std::strlen(set.anims[0].name), 15u);
}

// One animation: frames {start 2: image 0, start 5: image 1, unused, start 8: image 2}, length 10.
class AmfLookupTest : public ::testing::Test {
 protected:
  // The events fill the slots from the first on, and the rest keep the fixture's value. A failed
  // ASSERT in here leaves only this function, not the test that called it.
  void Load(int32_t loopStart, int32_t imagesPerFrame = 1, std::vector<int32_t> events = {}) {
    Anim a;
    a.loopStart = loopStart;
    for (size_t i = 0; i < events.size(); ++i) a.events[i] = events[i];
    a.frames = {{2, 0}, {5, 1}, {-1, 7}, {8, 2}};
    ASSERT_TRUE(Parse(&set_, AmfBytes("S", "T", imagesPerFrame, {a})));
  }
  // {result, event, image}; event starts at 99 so that an untouched one shows.
  std::array<int32_t, 3> Get(int32_t tick, int32_t direction = 0) {
    int32_t event = 99, image = 99;
    const int r = GetAmfFrame(&set_, 0, tick, direction, &event, &image);
    return {r, event, image};
  }
  AmfSet set_;
};

TEST_F(AmfLookupTest, ImagesFollowTheTimeline) {
  // Before the first start, at ticks 0 and 1, the run counts as going but the image is -1. The
  // unused third frame is passed over: tick 7 still shows image 1, and its image 7 does not
  // appear.
  Load(-1);
  struct {
    int32_t tick, result, image;
  } cases[] = {{0, 1, -1}, {1, 1, -1}, {2, 1, 0}, {4, 1, 0}, {5, 1, 1}, {7, 1, 1}, {8, 1, 2}, {9, 1, 2},
               // past the end of a run that does not loop: the frame current at that tick, result 0
               {10, 0, 2}, {500, 0, 2}};
  for (const auto& c : cases) {
    auto got = Get(c.tick);
    EXPECT_EQ(got[0], c.result) << c.tick;
    EXPECT_EQ(got[2], c.image) << c.tick;
  }
  EXPECT_EQ(Get(12)[1], 99) << "no event past the end";
}

TEST_F(AmfLookupTest, LoopingRunsResumeAtTheLoopStart) {
  Load(5);
  // tick 10 -> 5, 12 -> 7, 13 -> 8, 15 -> 5 (span 5)
  struct {
    int32_t tick, image;
  } cases[] = {{10, 1}, {12, 1}, {13, 2}, {14, 2}, {15, 1}, {1003, 2}};
  // Tick 1003 is 993 past the length, and 993 % 5 = 3, so it stands at tick 8 and shows image 2.
  // Unlike a loop from zero, this one returns 1 at its wraps, ticks 10 and 15, too.
  for (const auto& c : cases) {
    auto got = Get(c.tick);
    EXPECT_EQ(got[0], 1) << c.tick;
    EXPECT_EQ(got[2], c.image) << c.tick;
  }
}

TEST_F(AmfLookupTest, LoopFromZeroReportsEachCompletedRunWithoutEvent) {
  Load(0, 1, {0, 3});
  // 20 % 10 = 0, where the first event is set, yet the wrap leaves the event untouched and returns
  // 0. The image is -1 because the first frame starts at tick 2.
  auto wrap = Get(20);
  EXPECT_EQ(wrap[0], 0);
  EXPECT_EQ(wrap[1], 99);
  EXPECT_EQ(wrap[2], -1);
  EXPECT_EQ(Get(0)[1], 1) << "tick 0 inside the first run raises event 1";
  // 23 % 10 = 3 matches the second event, reported as 2 since events count from one, and the frame
  // that started at tick 2.
  auto later = Get(23);
  EXPECT_EQ(later[0], 1);
  EXPECT_EQ(later[1], 2);
  EXPECT_EQ(later[2], 0);
}

TEST_F(AmfLookupTest, EventsReportTheFirstMatchingTick) {
  // Tick 3 stands in the second and third slots, and the lower one is reported. A tick without an
  // event writes 0, where a finished run writes nothing.
  Load(-1, 1, {6, 3, 3, 9});
  struct {
    int32_t tick, event;
  } cases[] = {{6, 1}, {3, 2}, {9, 4}, {4, 0}};
  for (const auto& c : cases) EXPECT_EQ(Get(c.tick)[1], c.event) << c.tick;
}

TEST_F(AmfLookupTest, DirectionsPickWithinTheBlockAndAreClamped) {
  // Each frame's image number is multiplied by the images per frame and the direction added: 1 * 4
  // + 2 = 6. The upper bound for the direction is the count itself, so 9 becomes 4 and gives image
  // 8.
  Load(-1, 4);
  EXPECT_EQ(Get(5, 2)[2], 1 * 4 + 2);
  EXPECT_EQ(Get(5, 9)[2], 1 * 4 + 4);
}

TEST_F(AmfLookupTest, MissingAnimationsAndEmptyLoopsGiveNoRun) {
  Load(-1);
  int32_t event = 99, image = 99;
  // The set holds one animation, so index 1 is just past its end. Neither bad index touches the
  // image.
  EXPECT_EQ(GetAmfFrame(&set_, 1, 3, 0, &event, &image), 0);
  EXPECT_EQ(GetAmfFrame(&set_, -1, 3, 0, &event, &image), 0);
  EXPECT_EQ(image, 99);
  set_.anims[0].length = 0;
  EXPECT_EQ(GetAmfFrame(&set_, 0, 3, 0, &event, &image), 0);
  EXPECT_EQ(image, 99);
  // A loop start at the length has nothing to loop over: the run ends instead of dividing by zero.
  set_.anims[0].length = 10;
  set_.anims[0].loopStart = 10;
  EXPECT_EQ(GetAmfFrame(&set_, 0, 25, 0, &event, &image), 0);
  // Here the image is written, unlike in the cases above: the last frame's, as for a run that does
  // not loop.
  EXPECT_EQ(image, 2);
}

}  // namespace
