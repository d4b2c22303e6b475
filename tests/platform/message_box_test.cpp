#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Without a display nobody can answer: a question must not read as agreed to (a retry prompt would
// otherwise repeat for ever, a confirmation would go ahead unasked).
TEST(MessageBox, HeadlessBoxesAreAnsweredAsNobodyAgreeing) {
  ::setenv("QK_HEADLESS", "1", 1);
  struct Case {
    unsigned style;
    int answer;
  } cases[] = {{kMbOk, kIdOk}, {kMbOk | kMbIconHand, kIdOk}, {kMbOkCancel, kIdCancel}, {kMbYesNo, kIdNo},
               {kMbYesNo | kMbIconQuestion | kMbSystemModal, kIdNo}};
  for (const Case& c : cases) EXPECT_EQ(ShowMessageBox("text", "title", c.style), c.answer) << c.style;
}

TEST(MessageBox, TheRecorderKeepsEachBoxAndGivesItsScriptedAnswer) {
  MessageBoxRecorderBegin(kIdYes);
  EXPECT_EQ(ShowMessageBox("本文", "題", kMbYesNo), kIdYes);
  MessageBoxRecorderEnd();
  ASSERT_EQ(MessageBoxRecorded().size(), 1u);
  EXPECT_EQ(MessageBoxRecorded()[0].title, "題");
  EXPECT_EQ(MessageBoxRecorded()[0].text, "本文");
  EXPECT_EQ(MessageBoxRecorded()[0].style, (unsigned)kMbYesNo);
}

}  // namespace
