/*
 * Sorts document items into content, boundaries and items passed over, and works out from that, in
 * one backward pass, where a setting closes the open record. The constructor asks lookaheadRole
 * once about each item and keeps one flag per item, which closesRecord reads by index.
 */
#include "editor/compiler/settings_lookahead.h"

namespace lum::compiler {

using document::ItemKind;
using effectprogram::MarkerKind;

LookaheadRole lookaheadRole(const document::ItemSource& doc, std::size_t item) {
    switch (doc.itemKind(item)) {
    case ItemKind::Text:
        return doc.itemText(item).empty() ? LookaheadRole::Passed : LookaheadRole::Content;
    case ItemKind::Picture:
    case ItemKind::Field: // with no value: the check stops there
        return LookaheadRole::Content;
    case ItemKind::Control: {
        const auto marker = doc.controlOfItem(item).marker;
        if (marker == MarkerKind::Info)
            return LookaheadRole::Content;
        if (marker == MarkerKind::Effect || marker == MarkerKind::EffectClear)
            return LookaheadRole::Boundary;
        return LookaheadRole::Passed;
    }
    default:
        return LookaheadRole::Passed;
    }
}

SettingsLookahead::SettingsLookahead(const document::ItemSource& doc) {
    const std::size_t n = doc.itemCount();
    closes_.assign(n, false);
    std::size_t nextContent = n;
    std::size_t nextBoundary = n;
    // Going down, nextContent and nextBoundary hold the nearest of their kind at or after j, with
    // n for none. Setting 0, effect marker 1, text 2 gives 1 < 2, so item 0 closes.
    for (std::size_t j = n; j-- > 0;) {
        switch (lookaheadRole(doc, j)) {
        case LookaheadRole::Content:
            nextContent = j;
            break;
        case LookaheadRole::Boundary:
            nextBoundary = j;
            break;
        case LookaheadRole::Passed:
            break;
        }
        // With no content ahead the look-ahead reaches the last item, which
        // closes the record as a boundary does.
        closes_[j] = nextContent == n || nextBoundary < nextContent;
    }
}

} // namespace lum::compiler
