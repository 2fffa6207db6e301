/*
 * Checks what the editor remembers between runs: the recent documents, the window's place and the
 * choices for the preview strip and the text picture. The list tests cover its order, limit and
 * spelling of paths, and how an entry looks in the menu. The settings tests go through
 * `formatSettings` and `parseSettings`, where a line that cannot be used costs only its own
 * setting. The last table covers `startPlace`, which fits a remembered window into the screen area
 * of the present run.
 */
#include "editor/commands/editor_settings.h"
#include "editor/commands/recent_documents.h"
#include "editor/commands/remembered_place.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

namespace lum::editor {
namespace {

namespace fs = std::filesystem;

// Puts each name under "/d/", so an expected list reads as short names while its paths stay
// absolute, as the settings reader demands.
std::vector<fs::path> paths(std::initializer_list<const char*> names) {
    std::vector<fs::path> out;
    for (const char* n : names)
        out.emplace_back(std::string("/d/") + n);
    return out;
}

TEST(RecentDocuments, TheLastUsedComesFirstOnce) {
    RecentDocuments recent;
    for (const char* n : {"a.abc", "b.abc", "c.abc", "a.abc"})
        recent.used(fs::path("/d") / n);
    // Using a.abc again moves its entry to the front instead of adding a second one: a, then b a,
    // then c b a, then a c b.
    EXPECT_EQ(recent.files(), paths({"a.abc", "c.abc", "b.abc"}));
}

TEST(RecentDocuments, KeepsTheLastEight) {
    RecentDocuments recent;
    for (int i = 1; i <= 10; ++i)
        recent.used("/d/" + std::to_string(i) + ".abc");
    ASSERT_EQ(recent.files().size(), kMaxRecentDocuments);
    EXPECT_EQ(recent.files().front(), fs::path("/d/10.abc"));
    // Ten files pass through a list of eight, so the two oldest, 1 and 2, have dropped off the end
    // and 3 is the last left.
    EXPECT_EQ(recent.files().back(), fs::path("/d/3.abc"));
}

TEST(RecentDocuments, AVanishedFileLeavesTheList) {
    RecentDocuments recent(paths({"a.abc", "b.abc", "c.abc"}));
    recent.remove("/d/b.abc");
    EXPECT_EQ(recent.files(), paths({"a.abc", "c.abc"}));
}

TEST(RecentDocuments, OneFileUnderTwoSpellingsIsOneEntry) {
    RecentDocuments recent;
    recent.used("/d/a.abc");
    // Both spellings reduce to "/d/a.abc" once "." and "x/.." are taken out. The test creates
    // neither file nor folder, so the comparison must not depend on their being on disk.
    recent.used("/d/./x/../a.abc");
    EXPECT_EQ(recent.files(), paths({"a.abc"}));
}

TEST(RecentDocuments, ARelativeNameIsKeptAbsolute) {
    RecentDocuments recent;
    recent.used("a.abc");
    // A relative name is completed with the folder the program runs in at the time of use; kept as
    // it was, it would point elsewhere after a start from another folder.
    EXPECT_EQ(recent.files(), std::vector<fs::path>{fs::current_path() / "a.abc"});
}

TEST(RecentDocuments, AListReadBackKeepsItsOrderWithinTheLimit) {
    std::vector<fs::path> stored;
    for (int i = 1; i <= 10; ++i)
        stored.push_back("/d/" + std::to_string(i) + ".abc");
    // A repeat at the end of a stored list. Unlike a call of `used`, it must not move the entry: 1
    // stays in front from its first mention, and 1 to 8 fill the limit.
    stored.push_back("/d/1.abc");
    RecentDocuments recent(stored);
    ASSERT_EQ(recent.files().size(), kMaxRecentDocuments);
    EXPECT_EQ(recent.files().front(), fs::path("/d/1.abc"));
    EXPECT_EQ(recent.files().back(), fs::path("/d/8.abc"));
}

TEST(RecentDocuments, MenuItemsAreNumberedWithMnemonics) {
    EXPECT_EQ(recentMenuText(0, "/d/a.abc"), "&1 /d/a.abc");
    // The index counts from 0 and the number shown from 1, so 7 gives 8. A single ampersand marks
    // the mnemonic, so one in the file's name is doubled to be shown as itself.
    EXPECT_EQ(recentMenuText(7, "/d/Tom & Jerry.abc"), "&8 /d/Tom && Jerry.abc");
}

// Names come from a settings file anyone with the user's rights may have
// written: none stretches the menu or turns its text around.
TEST(RecentDocuments, AMenuItemShowsAStrangeNameCutAndInOrder) {
    const std::string huge = "/d/" + std::string(200000, 'x') + ".abc";
    const std::string item = recentMenuText(0, huge);
    // The name is shortened in the middle: the checks below want both its beginning and its ending
    // with the extension still there. The bound is in bytes and covers the "&1 " in front too.
    EXPECT_LT(item.size(), 300u);
    EXPECT_TRUE(item.starts_with("&1 /d/x"));
    EXPECT_TRUE(item.ends_with("x.abc"));
    // U+202E makes the text after it run from right to left, so a name could show a false
    // extension. It is spelled out as visible characters instead.
    EXPECT_EQ(recentMenuText(0, "/d/Привет\u202Ecba.abc"), "&1 /d/Привет[U+202E]cba.abc");
}

TEST(EditorSettings, AFileNameWithALineBreakIsNotKept) {
    EditorSettings s;
    // The format gives each entry a line of its own. Written as it is, the first name would end
    // early and add a `place` line to the file, and the trailing CR of the second would be taken
    // for part of a line ending. Both entries are dropped whole, not shortened.
    s.recent = {"/d/a\nplace=1 1 1 1", "/d/b.abc\r", "/d/c.abc"};
    EXPECT_EQ(parseSettings(formatSettings(s)).recent, paths({"c.abc"}));
}

TEST(EditorSettings, AreKeptBetweenRunsInTheGivenFolder) {
    test::TempDir temp;
    const fs::path file = settingsFile(temp.path());
    EXPECT_EQ(file, temp.path() / "lumcraft8-settings.txt");
    // On a first run there is no file yet; reading then gives the default settings and no error.
    EXPECT_EQ(readSettings(file), EditorSettings{});
    EditorSettings s;
    s.recent = paths({"сообщение.abc", "b.abc"});
    // The values are picked to strain the text format: a Cyrillic file name, a negative
    // coordinate, a flag that is off, and names with spaces in them.
    s.place = Rect{10, -20, 600, 400};
    s.preview = PreviewChoice{false, 256, 5};
    s.textPicture = TextPictureChoice{"Open 9-21", "DejaVu Sans", "Book", 5, false, 170};
    ASSERT_TRUE(writeSettings(file, s));
    EXPECT_EQ(readSettings(file), s);
}

struct SettingsCase {
    std::string name;
    std::string text;
    EditorSettings settings;
};
LUM_TEST_NAMED_ROWS(SettingsCase)

class SettingsTextTest : public ::testing::TestWithParam<SettingsCase> {};

// The whole settings are compared, so a row also shows that a refused line leaves nothing behind
// in the other fields.
TEST_P(SettingsTextTest, ReadsWhatItCanAndPassesOverTheRest) {
    EXPECT_EQ(parseSettings(GetParam().text), GetParam().settings);
}

// Expected settings are listed as recent files, place, preview and text picture, with `{}` for
// nothing remembered. Numbers are accepted as a group: one missing, malformed or out of range
// drops the whole line. The text picture is spread over several lines in any order, but counts
// only when its line of sizes is there. Some rows end without a line break, so the last line must
// be read without one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsTextTest,
    ::testing::Values(
        SettingsCase{"empty", "", {}},
        SettingsCase{"recent files in order",
                     "recent=/d/a.abc\nrecent=/d/b.abc\n",
                     {paths({"a.abc", "b.abc"}), std::nullopt, std::nullopt, std::nullopt}},
        SettingsCase{"lines ending in CR LF",
                     "recent=/d/a.abc\r\nplace=1 2 600 400\r\n",
                     {paths({"a.abc"}), Rect{1, 2, 600, 400}, std::nullopt, std::nullopt}},
        SettingsCase{"a relative path is passed over", "recent=a.abc\n", {}},
        SettingsCase{"unknown lines are passed over",
                     "colour=red\nrecent=/d/a.abc\n",
                     {paths({"a.abc"}), std::nullopt, std::nullopt, std::nullopt}},
        SettingsCase{"a place with negative coordinates",
                     "place=-1200 -5 600 400",
                     {{}, Rect{-1200, -5, 600, 400}, std::nullopt, std::nullopt}},
        SettingsCase{"a place of no size is no place", "place=0 0 0 400", {}},
        SettingsCase{"a place with three numbers is no place", "place=0 0 400", {}},
        SettingsCase{"a place with letters is no place", "place=0 0 4x0 400", {}},
        SettingsCase{"a place out of all range is no place", "place=0 0 99999999999 400", {}},
        SettingsCase{"the preview strip hidden at 256 columns",
                     "preview=0 256 5\n",
                     {{}, std::nullopt, PreviewChoice{false, 256, 5}, std::nullopt}},
        SettingsCase{"the preview strip shown",
                     "preview=1 128 3",
                     {{}, std::nullopt, PreviewChoice{true, 128, 3}, std::nullopt}},
        SettingsCase{"a preview shown twice over is no choice", "preview=2 128 3", {}},
        SettingsCase{"a preview of no columns is no choice", "preview=1 0 3", {}},
        SettingsCase{"the text picture with its names before its sizes",
                     "text-picture-text=СКИДКА 50%\ntext-picture-font=DejaVu Sans\n"
                     "text-picture-style=Bold\ntext-picture=6 1 170\n",
                     {{},
                      std::nullopt,
                      std::nullopt,
                      TextPictureChoice{"СКИДКА 50%", "DejaVu Sans", "Bold", 6, true, 170}}},
        SettingsCase{"the text picture without names keeps the sizes",
                     "text-picture=5 0 0",
                     {{}, std::nullopt, std::nullopt, TextPictureChoice{"", "", "", 5, false, 0}}},
        SettingsCase{
            "names without the sizes are no choice", "text-picture-font=DejaVu Sans\n", {}},
        SettingsCase{"capitals of 3 rows are no choice", "text-picture=3 0 128", {}},
        SettingsCase{"a threshold beyond 256 is no choice", "text-picture=6 1 257", {}}),
    lum::test::caseName);

struct PlaceCase {
    std::string name;
    std::optional<Rect> remembered;
    Rect expected;
};
LUM_TEST_NAMED_ROWS(PlaceCase)

class StartPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(StartPlaceTest, KeepsTheWindowInsideTheAvailableArea) {
    // Given as left, top, width and height, so the area ends at 1280 on the right and at 30 + 994
    // = 1024 at the bottom.
    const Rect area{0, 30, 1280, 994}; // a panel at the top
    // The two sizes are the designed one, used when nothing is remembered, and the smallest one
    // allowed.
    EXPECT_EQ(startPlace(GetParam().remembered, {528, 424}, {528, 382}, area), GetParam().expected);
}

// Centring gives x = (1280 − 528) / 2 = 376 and y = 30 + (994 − 424) / 2 = 315. A window past the
// right edge keeps its size and moves to 1280 − 700 = 580. Only one larger than the area is cut
// down to it, and one below the minimum grows from its own corner.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartPlaceTest,
    ::testing::Values(PlaceCase{"the first run is centred at the designed size", std::nullopt,
                                Rect{376, 315, 528, 424}},
                      PlaceCase{"where the user left it", Rect{100, 200, 700, 500},
                                Rect{100, 200, 700, 500}},
                      PlaceCase{"moved back from beyond the right edge", Rect{1000, 200, 700, 500},
                                Rect{580, 200, 700, 500}},
                      PlaceCase{"moved down from under the panel", Rect{100, 0, 700, 500},
                                Rect{100, 30, 700, 500}},
                      PlaceCase{"larger than a smaller screen shrinks to it",
                                Rect{-50, -50, 2000, 1500}, Rect{0, 30, 1280, 994}},
                      PlaceCase{"never smaller than the minimum", Rect{100, 100, 10, 10},
                                Rect{100, 100, 528, 382}}),
    lum::test::caseName);

} // namespace
} // namespace lum::editor
