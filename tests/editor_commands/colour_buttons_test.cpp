/*
 * Checks which of two colour buttons show as pressed for the text and background colours at the
 * caret.
 */
#include "editor/commands/colour_buttons.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

namespace lum::editor {
namespace {

struct Shown {
    image::Colour text;
    image::Colour background;
    PressedButtons pressed;
};

class PressedButtonsTest : public ::testing::TestWithParam<test::Named<Shown>> {};

TEST_P(PressedButtonsTest, FollowTheCaretsColours) {
    document::TextStyle style;
    style.color = GetParam().value.text;
    style.background = GetParam().value.background;
    EXPECT_EQ(pressedButtons(style), GetParam().value.pressed);
}

// The first flag goes with red on no background, the second with black on red. Red on red shares
// one colour with each pair but matches neither, so both colours have to be compared.
INSTANTIATE_TEST_SUITE_P(
    Cases, PressedButtonsTest,
    ::testing::Values(
        test::Named<Shown>{"RedOnNothing", {image::kRed, image::kNoColour, {true, false}}},
        test::Named<Shown>{"BlackOnRed", {image::kBlack, image::kRed, {false, true}}},
        test::Named<Shown>{"RedOnRed", {image::kRed, image::kRed, {false, false}}},
        test::Named<Shown>{"GreenOnNothing", {0x00FF00, image::kNoColour, {false, false}}}),
    test::caseName);

} // namespace
} // namespace lum::editor
