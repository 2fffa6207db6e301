/*
 * Checks the lists behind the marker combo boxes. A class name is looked up to a kind, the kind
 * leads to its info with the entries, their count and the toolbar start, and prefixedEntries gives
 * the entries with a letter in front. Indexes count from 0, and a separate function turns a pause
 * index into milliseconds.
 */
#include "common/effectprogram/marker_kinds.h"

#include <gtest/gtest.h>

using namespace lum::effectprogram;

TEST(MarkerKinds, ClassNamesCountsAndToolbarStarts) {
    struct Case {
        const char* className;
        std::size_t count;
        int start;
        const char* shownAtStart; // the prefixed entry a new marker shows
        int width;
    };
    const Case cases[] = {
        {"TEffectComboBox", 20, 0, "В.Слева", 129},
        {"TEffectClearComboBox", 29, 2, "О.Сдвигом влево", 129},
        {"TPauseComboBox", 18, 3, "П.1 сек.", 65},
        {"TSpeedComboBox", 20, 9, "С.10", 49},
        {"TFontComboBox", 2, 1, "Ш.Высокий 6x8", 121},
        {"TInfoComboBox", 5, 0, "И.Время в формате чч:мм", 157},
    };
    for (const auto& c : cases) {
        auto kind = markerKindFromClassName(c.className);
        ASSERT_TRUE(kind) << c.className;
        const auto& info = markerKindInfo(*kind);
        EXPECT_EQ(info.className, c.className);
        EXPECT_EQ(info.entryCount, c.count) << c.className;
        EXPECT_EQ(info.toolbarStartIndex, c.start) << c.className;
        EXPECT_EQ(info.width, c.width) << c.className;
        // at throws when the start index lies outside the list, so such a start fails the test
        // instead of reading past the end.
        EXPECT_EQ(prefixedEntries(*kind).at(c.start), c.shownAtStart) << c.className;
    }
    EXPECT_FALSE(markerKindFromClassName("TComboBox"));
}

TEST(MarkerKinds, LastEntriesAndRandomIndexes) {
    EXPECT_EQ(markerKindInfo(MarkerKind::Effect).entry(kOutputEffectRandom), "Случайный");
    EXPECT_EQ(markerKindInfo(MarkerKind::EffectClear).entry(kClearEffectRandom), "Случайный");
    // The last index is one below the count checked above: 17 of 18 pauses, 19 of 20 speeds, 4 of
    // 5 information formats.
    EXPECT_EQ(markerKindInfo(MarkerKind::Pause).entry(17), "15 сек.");
    EXPECT_EQ(markerKindInfo(MarkerKind::Speed).entry(19), "20");
    EXPECT_EQ(markerKindInfo(MarkerKind::Info).entry(4), "Дата в формате гггг-мм-дд");
}

TEST(MarkerKinds, PauseLengths) {
    // 18 is the first index past the list and 255 an unselected marker; both fall back to 100 ms,
    // the length of entry 0.
    const std::pair<int, int> cases[] = {{0, 100},  {1, 300},    {2, 500},  {3, 1000},
                                         {4, 2000}, {17, 15000}, {18, 100}, {255, 100}};
    for (auto [index, ms] : cases)
        EXPECT_EQ(pauseMilliseconds(static_cast<std::uint8_t>(index)), ms) << index;
}
