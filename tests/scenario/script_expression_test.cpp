// The expression evaluator: precedence, wrap-around, the variables, each quirk and each box.
#include "scenario/script_expression.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "scenario/script_scene.h"
#include "script_fixture.h"

namespace scripttest {
namespace {

// A letter of 0 turns the variable check off. A case can also use it to show that nothing was
// stored, as "(F[1] =-1)" does by expecting F[1] to be 5 still.
struct CalcCase {
  const char* text;
  int32_t result;
  std::vector<std::string> boxes = {};  // pieces of the "Error !!" boxes, in order
  char letter = 0;                      // a variable expected to have changed ...
  int index = 0;
  int32_t value = 0;                    // ... to this value
};

// Every case starts from F[1] = 5, W[3] = 2, V[3] = 9, C[7] = 70, S[15] = 4, the rest 0, line 12.
const CalcCase kCalcCases[] = {
    {"(1 + 2 * 3)", 7},
    {"(10 - 4 - 3)", 3},
    {"(7 / 2)", 3},
    {"(-7 / 2)", -3},
    {"((1 + 2) * 3)", 9},
    {"(3 < 5 == 1)", 1},  // both comparisons share one level, left to right
    {"(1 | 2 && 0)", 0},  // the logic and bit operators share the lowest level
    {"(2 + 3 << 1)", 10},
    {"(4 >= 4) ", 1},
    {"(3 <= 2)", 0},
    {"(1 != 2)", 1},
    {"(6 & 3)", 2},
    {"(6 ^ 3)", 5},
    {"(0 || 5)", 1},
    {"(1 << 33)", 2},  // shifts take the low five bits
    {"(-8 >> 33)", -4},
    {"(2147483647 + 1)", INT32_MIN},
    {"(65536 * 65536)", 0},
    {"(5 / 0)", 0},
    {"(-2147483648 / -1)", 0},
    {"(F[1])", 5},
    {"(V[W[3] + 1])", 9},
    {"(C[7] + S[15])", 74},
    {"(~F[0])", -1},
    {"(~C[7])", -71},
    {"(F[2] = 5)", 5, {}, 'F', 2, 5},
    {"(F[1] = F[1] + 1)", 6, {}, 'F', 1, 6},
    {"(W[0] = -5)", -5, {}, 'W', 0, -5},
    {"(S[0] = 3 * 3)", 9, {}, 'S', 0, 9},
    {"(F[1] =-1)", 1, {}, 'F', 1, 5},  // "=-" is no operator: F[1] drops out, 1 remains
    {"(1 ! 2)", 2},                    // "!" alone is no operator either
    {"(1 +)", 1},                      // a single term is its own value
    {"(F[300])", 0, {"calc : 12　行 フラグ番号が大きすぎる"}},
    {"(W[-1] + 1)", 1, {"calc : 12　行 work番号が大きすぎる"}},
    {"(C[256] + 1)", 1, {"calc : 12　行 work番号が大きすぎる"}},
    {"(S[16] + 1)", 1, {"calc : 12　行 システムフラグ番号が大きすぎる"}},
    {"(V[300] + 5)", 0, {"calc : 12　行 配列番号が大きすぎる"}},  // V ends the expression at once
    {"(F[300] = 4)", 4, {"calc : 12　行 フラグ番号が大きすぎる"}, 'W', 44, 0},  // nothing written
    {"()", 0, {"12　行 括弧内に計算式が存在しない。"}},
    {"(F[1] = )", 0, {"12　行 括弧内に計算式が存在しない。"}, 'F', 1, 5},
    {"(~5)", 0, {"12　行 演算子が連続して存在しています。"}},
    {"(~S[0])", 0, {"12　行 演算子が連続して存在しています。"}},
    {"(- 5)", 0, {"12　行 演算子が連続して存在しています。"}},
    {"(1 @ 2)", 0, {"12　行 計算書式に実行不能なコードがあります。-@-", "@ 2)"}},
    {"(1 + 2 +)", 0, {"Calc Stack Not NULL : add", "12　行 計算書式処理でエラーが発生しました。"}},
    {"(1 < 2 <)", 0, {"Calc Stack Not NULL : cmp", "12　行 計算書式処理でエラーが発生しました。"}},
};

class CalcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageBoxRecorderBegin(0);
    scene_ = std::make_unique<ScriptScene>();
  }
  void TearDown() override { MessageBoxRecorderEnd(); }

  // The scene is rebuilt for each case because expressions assign to it: after "(F[1] = F[1] + 1)"
  // the next cases would otherwise find 6 in F[1]. Boxes are cleared too, so each case sees only
  // its own.
  void Prepare() {
    scene_ = std::make_unique<ScriptScene>();
    scene_->F[1] = 5;
    scene_->W[3] = 2;
    scene_->V[3] = 9;
    scene_->C[7] = 70;
    scene_->S[15] = 4;
    scene_->currentLine = 12;
    MessageBoxRecorderClear();
  }

  // The end position is dropped here; tests that care where calc stopped call it directly.
  int32_t Calc(const std::string& text) {
    const char* pos = text.c_str();
    return calc(*scene_, pos);
  }

  // The index is used unchecked and an unknown letter falls to S, so a case must name an element
  // that exists, even when its expression does not.
  int32_t Variable(char letter, int index) const {
    switch (letter) {
      case 'F': return scene_->F[index];
      case 'W': return scene_->W[index];
      case 'V': return scene_->V[index];
      case 'C': return scene_->C[index];
      default: return scene_->S[index];
    }
  }

  // Title and icon are checked for every box on the way, which leaves only the texts for
  // ExpectBoxes to compare.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const MessageBoxRecord& box : MessageBoxRecorded()) {
      EXPECT_EQ(box.title, "Error !!");
      EXPECT_EQ(box.style, (unsigned)kMbIconExclamation);
      texts.push_back(box.text);
    }
    return texts;
  }

  std::unique_ptr<ScriptScene> scene_;
};

TEST_F(CalcTest, EvaluatesTheCaseTable) {
  for (const CalcCase& c : kCalcCases) {
    SCOPED_TRACE(c.text);
    Prepare();
    EXPECT_EQ(Calc(c.text), c.result);
    ExpectBoxes(Boxes(), c.boxes);
    if (c.letter) {
      EXPECT_EQ(Variable(c.letter, c.index), c.value);
    }
  }
}

// calc passes the character that ends the expression. The bracket closing "(1 + 2)" is consumed
// and the comma behind it is not, whereas in "4, 5)", with no bracket open, the comma itself ends
// the expression and is consumed. A caller reading a list relies on this to find the next item.
TEST_F(CalcTest, StopsBehindTheCharacterThatEndedIt) {
  Prepare();
  const char* text = "(1 + 2), W[0]";
  const char* pos = text;
  EXPECT_EQ(calc(*scene_, pos), 3);
  EXPECT_STREQ(pos, ", W[0]");
  text = "4, 5)";
  pos = text;
  EXPECT_EQ(calc(*scene_, pos), 4);
  EXPECT_STREQ(pos, " 5)");
}

TEST_F(CalcTest, AllowsSixtyThreeTermsPerLevel) {
  // Builds a flat sum of ones, "(1+1+1)" for 3, so the result equals the number of terms and a
  // lost term would show.
  auto sum = [](int terms) {
    std::string text = "(1";
    for (int i = 1; i < terms; ++i) text += "+1";
    return text + ")";
  };
  Prepare();
  EXPECT_EQ(Calc(sum(63)), 63);
  EXPECT_TRUE(Boxes().empty());
  Prepare();
  // One term more than the level can hold fails the whole expression with 0 rather than returning
  // a partial sum.
  EXPECT_EQ(Calc(sum(64)), 0);
  ExpectBoxes(Boxes(), {"12　行 計算書式が 64 をこえています。"});
}

// None of the 5000 brackets is closed. Only the result 0 and the presence of some box are
// required, not which box, so the depth limit may change without touching this test.
TEST_F(CalcTest, DeepNestingFailsWithoutExhaustingTheStack) {
  Prepare();
  std::string text(5000, '(');
  text += "1";
  EXPECT_EQ(Calc(text), 0);
  EXPECT_FALSE(Boxes().empty());
}

// All adjoining operator characters are taken before matching, so "<<=" is one invalid operator of
// length 3, not "<<" followed by "=", and "=-5" loses its minus sign to the run. At the end of an
// expression only the blank is passed and ")" stays for the caller.
TEST(CalcOperatorTest, ReadsTheLongestRunAndMatchesItExactly) {
  struct Case {
    const char* text;
    int code;
    int length;  // characters passed
  };
  const Case cases[] = {
      {" == 1", kCalcEqual, 3}, {"<=", kCalcLessEqual, 2}, {"<<", kCalcShiftLeft, 2},
      {"=-5", kCalcInvalid, 2}, {"!", kCalcInvalid, 1},    {"<<=", kCalcInvalid, 3},
      {" )", kCalcEnd, 1},      {"|", kCalcBitOr, 1},      {"&&", kCalcAnd, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const char* pos = c.text;
    EXPECT_EQ(ReadOperator(pos), c.code);
    EXPECT_EQ(pos - c.text, c.length);
  }
  // Assignment yields its right operand, which is why "(F[2] = 5)" has the value 5. Storing it in
  // the variable is not done here, since only plain values are passed.
  EXPECT_EQ(ApplyOperator(3, 9, kCalcAssign), 9);
  EXPECT_EQ(ApplyOperator(3, 9, 18), 0);
}

}  // namespace
}  // namespace scripttest
