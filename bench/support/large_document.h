#pragma once

#include "common/effectprogram/marker_kinds.h"
#include "editor/document/document.h"

#include <string>

// The large documents the editor's benchmarks share.
namespace lum::bench {

// The large message: 10 000 markers of all six kinds in turn, a 12-character
// text after each but the clear effect (8 334 runs, 100 008 characters),
// every third run in a second text style (black on red), a new paragraph
// every `markersPerParagraph` markers (one paragraph when it is 10 000). A
// clear effect ends the output record, so the next text waits for the output
// effect that starts the cycle again: the whole message compiles.
inline document::Document largeMarkerDocument(int markersPerParagraph = 120) {
    using effectprogram::MarkerKind;
    constexpr MarkerKind kCycle[] = {MarkerKind::Effect, MarkerKind::Speed,
                                     MarkerKind::Font,   MarkerKind::Pause,
                                     MarkerKind::Info,   MarkerKind::EffectClear};
    constexpr int kMarkers = 10'000;
    const std::string text = "Текст 123456";
    document::Document doc;
    const int inverse = doc.textStyleFor(image::kBlack, image::kRed);
    int runs = 0;
    for (int i = 0; i < kMarkers; ++i) {
        const MarkerKind kind = kCycle[i % 6];
        doc.append(document::MarkerItem::standard(kind, 1));
        if (kind != MarkerKind::EffectClear)
            doc.append(document::TextItem{text, runs++ % 3 == 2 ? inverse : 0});
        if (i % markersPerParagraph == markersPerParagraph - 1 && i + 1 < kMarkers)
            doc.newParagraph();
    }
    return doc;
}

// `count` pictures of 64 x 8 pixels in one paragraph, each its own when
// `distinct`, else all the same picture.
inline document::Document largePictureDocument(int count, bool distinct) {
    document::Document doc;
    doc.newParagraph();
    for (int n = 0; n < count; ++n) {
        image::Bitmap b(64, 8);
        const int seed = distinct ? n : 0;
        for (int x = 0; x < 64; ++x) {
            for (int y = 0; y < 8; ++y)
                b.setPixel(x, y,
                           ((seed >> (x % 16)) ^ x ^ y) % 3 == 0 ? image::kRed : image::kBlack);
        }
        doc.append(document::PictureItem::fromBitmap(b));
    }
    return doc;
}

} // namespace lum::bench
