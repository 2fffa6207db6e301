/*
 * Makes marker and picture items, looks up and extends the text style table, and appends items to
 * a document.
 */
#include "editor/document/document.h"

#include "editor/bmp/bmp_codec.h"
#include "editor/document/png_codec.h"

namespace lum::document {

MarkerItem MarkerItem::standard(effectprogram::MarkerKind kind, int selected) {
    return MarkerItem{kind, selected, effectprogram::prefixedEntries(kind),
                      effectprogram::markerKindInfo(kind).width};
}

PictureItem PictureItem::fromFile(std::string format, std::vector<std::uint8_t> data) {
    PictureItem p;
    p.format = std::move(format);
    p.data = std::move(data);
    // The format is matched exactly, so "BMP" would be kept undecoded with a null bitmap.
    if (p.format == "bmp")
        p.bitmap = std::make_shared<const image::Bitmap>(image::decodeBmp(p.data));
    else if (p.format == "png")
        p.bitmap = std::make_shared<const image::Bitmap>(image::decodePng(p.data));
    if (p.bitmap && p.bitmap->empty())
        throw image::ImageError(p.format + ": width or height is 0");
    return p;
}

// Going through fromFile makes the shown bitmap come from the encoded bytes that are stored.
PictureItem PictureItem::fromBitmap(const image::Bitmap& bitmap) {
    return fromFile("bmp", image::encodeBmp4(bitmap));
}

TextStyle Document::normalTextStyle() {
    TextStyle s;
    s.name = "Normal text";
    s.standard = true;
    return s;
}

const TextStyle& Document::textStyle(int n) const {
    if (n >= 0 && static_cast<std::size_t>(n) < textStyles.size())
        return textStyles[static_cast<std::size_t>(n)];
    // Style 0 is the fallback; with an empty table at() throws std::out_of_range.
    return textStyles.at(0);
}

// Only the two colours are compared and the first match wins, whatever its font. A new style
// copies the rest from style 0.
int Document::textStyleFor(Colour color, Colour bg) {
    for (std::size_t i = 0; i < textStyles.size(); ++i) {
        if (textStyles[i].color == color && textStyles[i].background == bg)
            return static_cast<int>(i);
    }
    TextStyle s = textStyles.empty() ? normalTextStyle() : textStyles[0];
    // The size is read before the push, so the name carries the new style's own number: "Text
    // style 1" at index 1.
    s.name = "Text style " + std::to_string(textStyles.size());
    s.color = color;
    s.background = bg;
    s.standard = false;
    textStyles.push_back(s);
    return static_cast<int>(textStyles.size() - 1);
}

void Document::append(Item item) {
    if (paragraphs.empty())
        newParagraph();
    paragraphs.back().items.push_back(std::move(item));
}

} // namespace lum::document
