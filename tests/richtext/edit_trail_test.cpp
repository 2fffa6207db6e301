/*
 * Records edits in an EditTrail and asks where positions taken before them stand now. Each case
 * follows both ends of an item, because the two sides answer differently when text is typed
 * exactly at them.
 */
#include "editor/richtext/edit_trail.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lum::richtext {
namespace {

// The position counts in the text as the earlier edits left it. In the last case 5 to 8 becomes 10
// to 13, then 8 to 11, and the letter typed at 9 falls inside: 8 to 12.
struct Edit {
    int at, removed, added;
};

// An item taken at [start, end) before the edits, and where it stands after.
struct TrailCase {
    std::string name;
    std::vector<Edit> edits;
    int start, end;
    int followedStart, followedEnd;
};
LUM_TEST_NAMED_ROWS(TrailCase)

class FollowedItem : public ::testing::TestWithParam<TrailCase> {};

TEST_P(FollowedItem, StandsWhereTheEditsMovedIt) {
    EditTrail trail;
    for (const Edit& e : GetParam().edits)
        trail.edited(e.at, e.removed, e.added);
    // Text typed at either edge stays outside the item: typing at 5 pushes the start on, typing at
    // 8 leaves the end.
    EXPECT_EQ(trail.follow(GetParam().start, EditTrail::Side::Start), GetParam().followedStart);
    EXPECT_EQ(trail.follow(GetParam().end, EditTrail::Side::End), GetParam().followedEnd);
}

// A replacement keeps offsets as far as the new text reaches. With 10 characters at 4 replaced by
// 2, the start keeps offset 1 and stands at 5, while the end, at offset 4, stops at 4 + 2 = 6.
INSTANTIATE_TEST_SUITE_P(
    Edits, FollowedItem,
    ::testing::Values(TrailCase{"NoEdit", {}, 5, 8, 5, 8},
                      TrailCase{"TypedAfterIt", {{20, 0, 5}}, 5, 8, 5, 8},
                      TrailCase{"TypedRightAfterIt", {{8, 0, 5}}, 5, 8, 5, 8},
                      TrailCase{"TypedBeforeIt", {{0, 0, 5}}, 5, 8, 10, 13},
                      TrailCase{"TypedRightBeforeIt", {{5, 0, 2}}, 5, 8, 7, 10},
                      TrailCase{"TypedInsideIt", {{6, 0, 3}}, 5, 8, 5, 11},
                      TrailCase{"DeletedBeforeIt", {{1, 3, 0}}, 5, 8, 2, 5},
                      TrailCase{"DeletedWhole", {{3, 10, 0}}, 5, 8, 3, 3},
                      TrailCase{"ItsStartDeleted", {{4, 2, 0}}, 5, 8, 4, 6},
                      TrailCase{"RecolouredInPlace", {{0, 20, 20}}, 5, 8, 5, 8},
                      TrailCase{"ReplacedByLessText", {{4, 10, 2}}, 5, 8, 5, 6},
                      TrailCase{
                          "SeveralEditsInTurn", {{0, 0, 5}, {0, 2, 0}, {9, 0, 1}}, 5, 8, 8, 12}),
    lum::test::caseName);

} // namespace
} // namespace lum::richtext
