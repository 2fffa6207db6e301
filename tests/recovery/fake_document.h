#pragma once

#include "editor/document/document.h"
#include "editor/recovery/recovery_keeper.h"

#include <filesystem>

namespace lum::recovery::fakes {

// A document with text, a marker, a picture and a style of its own: what a
// restored copy must bring back whole.
inline document::Document richDocument(const std::string& text) {
    document::Document doc;
    const int yellow = doc.textStyleFor(image::Colour{0x00FFFF}, image::kNoColour);
    doc.append(document::MarkerItem::standard(effectprogram::MarkerKind::Effect, 3));
    doc.append(document::TextItem{text, yellow});
    doc.newParagraph(1);
    doc.append(document::PictureItem::fromBitmap(image::Bitmap(3, 8, image::kRed)));
    return doc;
}

class FakeDocument final : public RecoveredDocument {
public:
    bool hasUnsavedChanges() const override { return modified; }
    document::Document snapshot() const override { return doc; }
    std::filesystem::path documentFile() const override { return file; }

    bool modified = false;
    document::Document doc;
    std::filesystem::path file;
};

} // namespace lum::recovery::fakes
