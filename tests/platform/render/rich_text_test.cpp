/*
 * Feeds tagged strings to ParseRichText and compares the runs it returns, text and colour, with a
 * table of expected values. One parameterised test body serves the whole table, so a new case
 * needs just a new row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/gl/gl_text.hpp"

namespace platform {
namespace {

// runs and colours are parallel lists: colours[i] is the colour of runs[i], so a row needs as many
// colours as runs.
struct RichTextCase {
  const char* name;
  const char* text;
  bool rich;
  std::vector<std::string> runs;
  std::vector<Color> colours;
};

class RichText : public ::testing::TestWithParam<RichTextCase> {};

constexpr Color kBase{0.2f, 0.2f, 0.2f, 1.0f};

TEST_P(RichText, ColourTagsSplitTheTextIntoRuns) {
  const RichTextCase& c = GetParam();
  const std::vector<TextRun> runs = ParseRichText(c.text, kBase, c.rich);
  // Ends the test on a count mismatch, since the loop would otherwise index past the end of the
  // expected lists.
  ASSERT_EQ(runs.size(), c.runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].text, c.runs[i]);
    EXPECT_EQ(runs[i].color, c.colours[i]) << runs[i].text;
  }
}

// The name green gives 0.5, not 1, and hex digits carry alpha last, so 80 becomes 128/255. A
// rejected colour tag stays in the text, but its closing tag is still dropped.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichText,
    ::testing::Values(
        RichTextCase{"Plain", "100 coins", true, {"100 coins"}, {kBase}},
        RichTextCase{"Named", "Get <color=green>FREE</color> coins", true, {"Get ", "FREE", " coins"},
                     {kBase, Color{0, 0.5f, 0, 1}, kBase}},
        RichTextCase{"Hex", "<color=#FF000080>x</color>", true, {"x"}, {Color{1, 0, 0, 128 / 255.0f}}},
        RichTextCase{"Nested", "<color=red>a<color=blue>b</color>c</color>", true, {"a", "b", "c"},
                     {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}, Color{1, 0, 0, 1}}},
        RichTextCase{"BoldSplitsRuns", "<b>Bold</b> move", true, {"Bold", " move"}, {kBase, kBase}},
        RichTextCase{"UnknownTagKept", "a <tag> b", true, {"a <tag> b"}, {kBase}},
        RichTextCase{"BadColourKept", "<color=nope>x</color>", true, {"<color=nope>x"}, {kBase}},
        RichTextCase{"RichOff", "<color=red>x</color>", false, {"<color=red>x</color>"}, {kBase}}),
    [](const ::testing::TestParamInfo<RichTextCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace platform
