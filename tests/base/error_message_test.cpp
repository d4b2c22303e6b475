/*
 * Formats two error messages under a message box recorder and checks that 600 characters are cut
 * to 510 and that a null or an empty title becomes ERROR.
 */
#include "base/error_message.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/message_box.h"

namespace {

TEST(ErrorMessageTest, CutsLongTextAndDefaultsTheTitle) {
  MessageBoxRecorderBegin(0);
  std::string longText(600, 'x');
  EXPECT_EQ(ErrorMessage(nullptr, "%s", longText.c_str()), 0);
  EXPECT_EQ(ErrorMessage("", "GameMode = %d", 10), 0);
  MessageBoxRecorderEnd();
  const auto& boxes = MessageBoxRecorded();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, "ERROR");
  EXPECT_EQ(boxes[0].text, std::string(510, 'x'));
  EXPECT_EQ(boxes[1].title, "ERROR");
  EXPECT_EQ(boxes[1].text, "GameMode = 10");
}

}  // namespace
