#pragma once

#include "common/effectprogram/marker_kinds.h"
#include "editor/document/document.h"

#include <string>

// The large message the editor's benchmarks share: 10 000 markers of all six
// kinds in turn, a 12-character text after each but the clear effect (8 334
// runs, 100 008 characters), a new paragraph every 120 markers. A clear
// effect ends the output record, so the next text waits for the output
// effect that starts the cycle again: the whole message compiles.
namespace lum::bench {

inline document::Document largeMarkerDocument() {
    using effectprogram::MarkerKind;
    constexpr MarkerKind kCycle[] = {MarkerKind::Effect, MarkerKind::Speed,
                                     MarkerKind::Font,   MarkerKind::Pause,
                                     MarkerKind::Info,   MarkerKind::EffectClear};
    constexpr int kMarkers = 10'000;
    const std::string text(12, 'x');
    document::Document doc;
    for (int i = 0; i < kMarkers; ++i) {
        const MarkerKind kind = kCycle[i % 6];
        doc.append(document::MarkerItem::standard(kind, 1));
        if (kind != MarkerKind::EffectClear)
            doc.append(document::TextItem{text, 0});
        if (i % 120 == 119)
            doc.newParagraph();
    }
    return doc;
}

} // namespace lum::bench
