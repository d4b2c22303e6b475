// The X data reader: one model written in every form reads back the same; damaged data of every
// kind is refused without a crash.
#include "platform/xfile_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Puts into one small model what each form has to carry: a template, a comment, named and unnamed
// objects, both separators, strings, whole and fractional numbers, nesting, references and a type
// no reader knows.
const char kModel[] =
    "xof 0303txt 0032\n"
    "template Vector { <3D82AB5E-62DA-11cf-AB39-0020AF71E433> FLOAT x; FLOAT y; FLOAT z; }\n"
    "// a comment\n"
    "Material Red { 1.0;0.0;0.0;1.0;; 5.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { \"red.tga\"; } }\n"
    "Frame Root {\n"
    "  FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.5,-2.25,3.0,1.0;; }\n"
    "  Mesh Quad { 4; -1.0;0.0;0.0;, 1.0;0.0;0.0;, 1.0;1.0;0.0;, -1.0;1.0;0.0;; 1; 4;0,1,2,3;;\n"
    "    MeshMaterialList { 1; 1; 0;; { Red } }\n"
    "    Unknown { 7; \"ignored\"; }\n"
    "  }\n"
    "}\n"
    "AnimationSet Walk { Animation { { Root } AnimationKey { 4; 1; 0; 16; 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, "
    "0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0;;; } } }\n";

// Compares two trees depth first. A failing ASSERT leaves only the current call, so the siblings
// of a differing object are still compared, and the trace names the path down to each failure.
void ExpectSame(const XDataObject& a, const XDataObject& b, const std::string& where) {
  SCOPED_TRACE(where + "/" + a.type + " " + a.name);
  EXPECT_EQ(a.type, b.type);
  EXPECT_EQ(a.name, b.name);
  ASSERT_EQ(a.values.size(), b.values.size());
  for (size_t i = 0; i < a.values.size(); ++i) {
    // A string value is an index into its object's own string list, negative for numbers. The
    // kinds must agree before either index is used, and the texts are compared instead of the
    // indices.
    ASSERT_EQ(a.values[i].string >= 0, b.values[i].string >= 0) << i;
    if (a.values[i].string >= 0) {
      EXPECT_EQ(a.strings[a.values[i].string], b.strings[b.values[i].string]);
    } else {
      // The tolerance allows for forms that store 32-bit floats.
      EXPECT_NEAR(a.values[i].number, b.values[i].number, 1e-6) << i;
      EXPECT_EQ(a.values[i].integer, b.values[i].integer) << i;
    }
  }
  ASSERT_EQ(a.children.size(), b.children.size());
  for (size_t i = 0; i < a.children.size(); ++i) ExpectSame(a.children[i], b.children[i], where);
}

TEST(XData, EveryFormReadsBackTheSameTree) {
  XDataFile text;
  // The size leaves out the literal's closing zero byte, which is not part of the data.
  ASSERT_TRUE(ParseXData(kModel, sizeof kModel - 1, &text));
  ASSERT_EQ(text.objects.size(), 3u);  // the template is skipped
  // The top-level objects are Material, Frame and AnimationSet, in file order.
  const XDataObject& frame = text.objects[1];
  EXPECT_EQ(frame.children[1].children[1].type, "Unknown");  // kept for callers to skip
  EXPECT_TRUE(frame.children[1].children[0].children[0].IsReference());
  // The matrix is read row by row, so the second value of the fourth row is 3 * 4 + 1 = 13.
  EXPECT_DOUBLE_EQ(frame.children[0].values[13].number, -2.25);
  XDataReader r(&frame.children[1]);
  uint32_t count;
  // Reads the 4 and checks that 4 items of 3 values can still follow; the mesh has 18 values after
  // its count.
  ASSERT_TRUE(r.Count(&count, 3));
  EXPECT_EQ(count, 4u);

  const struct {
    XDataForm form;
    int doubles;
    const char* tag;
  } forms[] = {{kXDataText, 0, "txt 0032"},  {kXDataBinary, 0, "bin 0032"},  {kXDataBinary, 1, "bin 0064"},
               {kXDataTextZip, 0, "tzip0032"}, {kXDataBinaryZip, 1, "bzip0064"}};
  for (const auto& f : forms) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteXData(&text, f.form, f.doubles, &bytes)) << f.tag;
    // The first 8 bytes are the magic and version, and the next 8 name the form and the float
    // size, 32 or 64 bits.
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), f.tag);
    XDataFile back;
    const char* reason = nullptr;
    ASSERT_TRUE(ParseXData(bytes.data(), bytes.size(), &back, &reason)) << f.tag << ": " << reason;
    ASSERT_EQ(back.objects.size(), text.objects.size());
    for (size_t i = 0; i < text.objects.size(); ++i) ExpectSame(text.objects[i], back.objects[i], f.tag);
  }
}

TEST(XData, LongDataSpansManyCompressedBlocks) {
  std::string big = "xof 0303txt 0032\nBig {";
  // The values repeat every 977, which does not divide a block's size, so a lost or doubled block
  // would shift what follows. As 32-bit numbers they take about 120000 bytes, well over the 32 KB
  // one MSZIP block holds. The last value is 29999 % 977 = 689.
  for (int i = 0; i < 30000; ++i) big += std::to_string(i % 977) + ";";
  big += "}\n";
  XDataFile text;
  ASSERT_TRUE(ParseXData(big.data(), big.size(), &text));
  std::vector<uint8_t> zip;
  ASSERT_TRUE(WriteXData(&text, kXDataBinaryZip, 0, &zip));
  XDataFile back;
  ASSERT_TRUE(ParseXData(zip.data(), zip.size(), &back));
  ASSERT_EQ(back.objects[0].values.size(), 30000u);
  EXPECT_EQ(back.objects[0].values[29999].number, 29999 % 977);
}

// Gives the model in one form with 32-bit floats, as sound data for the damage cases to start
// from.
std::vector<uint8_t> Form(XDataForm form) {
  XDataFile text;
  EXPECT_TRUE(ParseXData(kModel, sizeof kModel - 1, &text));
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(WriteXData(&text, form, 0, &bytes));
  return bytes;
}

TEST(XData, DamagedDataIsRefused) {
  // Each case is a label and its bytes. All go through the loop below, which wants a refusal, a
  // reason and no half-read objects left in the output.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
  auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  const std::string head = "xof 0303txt 0032\n";
  cases.push_back({"no header", text("Frame { }")});
  cases.push_back({"unknown form", text("xof 0303abc 0032 Frame { }")});
  cases.push_back({"unknown float size", text("xof 0303txt 0016 Frame { }")});
  cases.push_back({"object cut short", text(head + "Frame A { Mesh { 3; ")});
  cases.push_back({"string cut short", text(head + "TextureFilename { \"abc; }")});
  cases.push_back({"template cut short", text(head + "template T { <1-2> DWORD a; ")});
  cases.push_back({"broken reference", text(head + "Animation { { 3 } }")});
  cases.push_back({"numbers outside objects", text(head + "1; 2;")});
  // A brace that closes nothing means the file's nesting is lost (some object ended before its
  // writer meant it to, what follows it read into the wrong parent): refused, not guessed around.
  cases.push_back({"a brace that closes nothing", text(head + "Frame A { Frame B { } } } Frame C { }")});
  // Nesting this deep has to end at the depth bound; a reader that recursed for each level without
  // one could run out of stack.
  std::string deep = head;
  for (int i = 0; i < 20000; ++i) deep += "Frame{";
  cases.push_back({"20000 nested frames", text(deep)});
  // Every brace is closed here, so depth is the only thing wrong. With the accepted string at the
  // end of the test it pins the bound exactly.
  std::string tooDeep = head;
  for (int i = 0; i <= kXDataMaxDepth; ++i) tooDeep += "Frame{";
  for (int i = 0; i <= kXDataMaxDepth; ++i) tooDeep += "}";
  cases.push_back({"one level past the bound", text(tooDeep)});
  const std::vector<uint8_t> binary = Form(kXDataBinary);
  // The header is 16 bytes. 17 leaves half of the first token, 20 half of the name's length, 23 a
  // single letter of the name, and 40 ends further on.
  for (size_t cut : {17u, 20u, 23u, 40u}) cases.push_back({"binary cut at " + std::to_string(cut),
                                                           std::vector<uint8_t>(binary.begin(), binary.begin() + cut)});
  std::vector<uint8_t> count = binary;
  // The first object's type name: token 1, then its length; a length past the data.
  count[18] = 0xFF, count[19] = 0xFF, count[20] = 0xFF;
  cases.push_back({"name length past the data", count});
  std::vector<uint8_t> list(binary.begin(), binary.begin() + 16);
  // Token 6 in two bytes, then a count of 0x0FFFFFFF, or 268435455 integers, of which only one
  // follows.
  for (uint8_t b : {6, 0, 0xFF, 0xFF, 0xFF, 0x0F, 1, 0, 0, 0}) list.push_back(b);
  cases.push_back({"integer list count past the data", list});
  const std::vector<uint8_t> zip = Form(kXDataBinaryZip);
  std::vector<uint8_t> badBlock = zip, badSignature = zip, badTotal = zip;
  // An exclusive or with a non-zero value changes the byte whatever it was, so the damage does not
  // depend on what the compressor wrote.
  badBlock[zip.size() / 2] ^= 0x55;
  // After the 16-byte header come the inflated total at 16 and the first block's signature at 24.
  badSignature[24] = 'X';
  badTotal[16] ^= 1;
  cases.push_back({"bad compressed block", badBlock});
  cases.push_back({"block without its signature", badSignature});
  cases.push_back({"wrong inflated total", badTotal});
  cases.push_back({"compressed cut short", std::vector<uint8_t>(zip.begin(), zip.end() - 3)});
  for (const auto& [what, bytes] : cases) {
    XDataFile out;
    const char* reason = nullptr;
    EXPECT_FALSE(ParseXData(bytes.data(), bytes.size(), &out, &reason)) << what;
    EXPECT_NE(reason, nullptr) << what;
    EXPECT_TRUE(out.objects.empty()) << what;
  }
  std::string bound = head;
  for (int i = 0; i < kXDataMaxDepth; ++i) bound += "Frame{";
  for (int i = 0; i < kXDataMaxDepth; ++i) bound += "}";
  XDataFile out;
  EXPECT_TRUE(ParseXData(bound.data(), bound.size(), &out)) << "nesting up to the bound reads";
}

TEST(XData, ValueReaderRefusesWhatIsNotThere) {
  XDataFile f;
  const std::string s = "xof 0303txt 0032\nA { 3; 1.5; \"s\"; -1; 2; }";
  ASSERT_TRUE(ParseXData(s.data(), s.size(), &f));
  // Each check below that follows a failed read gets a new reader, because one failure makes all
  // later reads on that reader fail too.
  XDataReader r(&f.objects[0]);
  uint32_t n;
  EXPECT_FALSE(r.Count(&n, 2)) << "3 items of 2 values do not fit in 4 values";
  XDataReader r2(&f.objects[0]);
  float x;
  std::string str;
  EXPECT_TRUE(r2.UInt(&n));
  EXPECT_FALSE(r2.UInt(&n)) << "1.5 is not a whole number";
  XDataReader r3(&f.objects[0]);
  EXPECT_TRUE(r3.UInt(&n) && r3.Float(&x));
  EXPECT_FALSE(r3.Float(&x)) << "a string where a number stands";
  // The string is still the next value, so this read would succeed if the failure before it were
  // forgotten.
  EXPECT_FALSE(r3.String(&str)) << "and every read after a failure";
  XDataReader r4(&f.objects[0]);
  // A whole number can be read as a float, so this passes over 3, 1.5 and the string and leaves -1
  // next.
  EXPECT_TRUE(r4.Floats(&x, 1) && r4.Float(&x) && r4.String(&str));
  EXPECT_EQ(str, "s");
  EXPECT_FALSE(r4.UInt(&n)) << "-1 is not a count";
}

}  // namespace
