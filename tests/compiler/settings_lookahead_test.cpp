/*
 * Compares SettingsLookahead, made once for a whole document, with a plain loop that scans forward
 * anew from each item. Random documents are built, and both are asked about every item. The loop
 * takes its roles from compiler::lookaheadRole, so the test bears on the scan and not on how items
 * are classified.
 */
#include "editor/compiler/settings_lookahead.h"
#include "editor/document/document_items.h"
#include "tests/compiler/doc_builder.h"

#include <gtest/gtest.h>
#include <random>

namespace lum::test {
namespace {

using compiler::LookaheadRole;

// The look-ahead as a setting marker does it, item by item from itself: with
// a record open, does it close the record?
bool closesItemByItem(const document::ItemSource& doc, std::size_t i) {
    const std::size_t n = doc.itemCount();
    bool open = true;
    for (std::size_t j = i; j < n; ++j) {
        const LookaheadRole role = compiler::lookaheadRole(doc, j);
        // Content ends the scan. The record stays open unless a boundary came first, and content
        // in the last place leaves it open too, as this test precedes the one for the end.
        if (role == LookaheadRole::Content)
            break;
        // The scan goes on after a boundary, but nothing sets open back to true, so the answer is
        // settled.
        if (role == LookaheadRole::Boundary || j == n - 1)
            open = false;
    }
    return !open;
}

TEST(SettingsLookahead, AgreesWithTheItemByItemLookAhead) {
    // The seed is fixed and the standard defines this generator's output, so a reported round and
    // item can be reproduced.
    std::mt19937 random(12345);
    for (int round = 0; round < 300; ++round) {
        DocBuilder b;
        // From 0 to 24 items; an empty document only has to survive construction.
        const int count = static_cast<int>(random() % 25);
        for (int k = 0; k < count; ++k) {
            switch (random() % 11) {
            case 0:
                b.effect(1);
                break;
            case 1:
                b.clear(1);
                break;
            // Two of the eleven numbers give a pause, so runs of settings come up more often.
            case 2:
            case 3:
                b.pause(1);
                break;
            case 4:
                b.speed(1);
                break;
            case 5:
                b.font(0);
                break;
            case 6:
                b.info(0);
                break;
            case 7:
                // Empty text comes up about half the time, so both kinds of text are scanned past
                // or stopped at.
                b.text(random() % 2 ? "" : "A");
                break;
            case 8:
                b.photo();
                break;
            case 9:
                b.control("TButton");
                break;
            default:
                b.lineBreak();
                break;
            }
        }
        const document::DocumentItems items(b.doc);
        const compiler::SettingsLookahead lookahead(items);
        // Asks about every item, not just the setting markers.
        for (std::size_t i = 0; i < items.itemCount(); ++i)
            ASSERT_EQ(lookahead.closesRecord(i), closesItemByItem(items, i))
                << "round " << round << " item " << i;
    }
}

} // namespace
} // namespace lum::test
