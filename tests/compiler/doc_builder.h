/*
 * Lets tests write a Document as one chain of calls. Calls add to the public doc in the order they
 * are made and return the builder, so the source reads like the document. The marker, text and
 * column shorthands all pass through marker, styled and picture. Text styles are looked up in the
 * same doc that receives the item, so a style number belongs to the document it came from.
 */
#pragma once

#include "editor/document/document.h"

#include <cstdint>
#include <string>
#include <vector>

// Source documents for tests, item by item.
namespace lum::test {

using document::Document;
using effectprogram::MarkerKind;

// An 8-high bitmap whose columns are the given column bytes (bit 7 the top
// row, a set bit red).
inline image::Bitmap columnsBitmap(const std::vector<std::uint8_t>& columns, int height = 8) {
    image::Bitmap b(static_cast<int>(columns.size()), height);
    for (std::size_t x = 0; x < columns.size(); ++x) {
        // A byte holds eight rows, so rows past the eighth are left as the Bitmap constructor made
        // them, and a smaller height drops the low bits.
        for (int y = 0; y < height && y < 8; ++y) {
            // Row y tests bit 7 - y: for 0x60, rows 1 and 2 are set.
            if (columns[x] & (0x80 >> y))
                b.setPixel(static_cast<int>(x), y, image::kRed);
        }
    }
    return b;
}

class DocBuilder {
public:
    DocBuilder& effect(int i) { return marker(MarkerKind::Effect, i); }
    DocBuilder& clear(int i) { return marker(MarkerKind::EffectClear, i); }
    DocBuilder& pause(int i) { return marker(MarkerKind::Pause, i); }
    DocBuilder& speed(int i) { return marker(MarkerKind::Speed, i); }
    DocBuilder& font(int i) { return marker(MarkerKind::Font, i); }
    DocBuilder& info(int i) { return marker(MarkerKind::Info, i); }
    DocBuilder& marker(MarkerKind kind, int i) {
        doc.append(document::MarkerItem::standard(kind, i));
        return *this;
    }
    DocBuilder& text(std::string t) { return styled(std::move(t), image::kRed, image::kNoColour); }
    DocBuilder& inverse(std::string t) { return styled(std::move(t), image::kBlack, image::kRed); }
    DocBuilder& styled(std::string t, image::Colour colour, image::Colour background) {
        doc.append(document::TextItem{std::move(t), doc.textStyleFor(colour, background)});
        return *this;
    }
    DocBuilder& picture(const image::Bitmap& b) {
        doc.append(document::PictureItem::fromBitmap(b));
        return *this;
    }
    DocBuilder& columns(const std::vector<std::uint8_t>& c) { return picture(columnsBitmap(c)); }
    DocBuilder& photo() {
        // Goes in through fromFile, from raw bytes, and not through a Bitmap as picture does.
        doc.append(document::PictureItem::fromFile("jpeg", {0xFF, 0xD8, 0xFF, 0xD9}));
        return *this;
    }
    DocBuilder& control(std::string cls) {
        doc.append(document::ControlItem{std::move(cls)});
        return *this;
    }
    DocBuilder& lineBreak() {
        doc.append(document::BreakItem{});
        return *this;
    }
    DocBuilder& paragraph() {
        doc.newParagraph();
        return *this;
    }

    // Public so that tests can append items the builder has no call for, such as fields, between
    // chained calls.
    Document doc;
};

} // namespace lum::test
