#include "editor/document/document_items.h"

#include "common/encoding/cp1251.h"

namespace lum::document {

DocumentItems::DocumentItems(const Document& doc) : doc_(doc) {
    for (const Paragraph& p : doc.paragraphs) {
        for (const Item& item : p.items) {
            items_.push_back(&item);
            const auto* text = std::get_if<TextItem>(&item);
            texts_.push_back(text ? encoding::utf8ToCp1251(text->text) : std::string());
        }
    }
}

ItemKind DocumentItems::itemKind(std::size_t item) const {
    switch (items_[item]->index()) {
    case 0:
        return ItemKind::Text;
    case 1:
    case 3:
        return ItemKind::Control;
    case 2:
        return ItemKind::Picture;
    default:
        return ItemKind::Other;
    }
}

int DocumentItems::itemStyle(std::size_t item) const {
    const auto* text = std::get_if<TextItem>(items_[item]);
    return text ? text->style : 0;
}

StyleColours DocumentItems::styleColours(int style) const {
    const TextStyle& s = doc_.textStyle(style);
    return {s.color, s.background};
}

ControlOfItem DocumentItems::controlOfItem(std::size_t item) const {
    if (const auto* marker = std::get_if<MarkerItem>(items_[item])) {
        return {effectprogram::markerKindInfo(marker->kind).className, marker->kind,
                marker->selected};
    }
    if (const auto* control = std::get_if<ControlItem>(items_[item]))
        return {control->className, std::nullopt, -1};
    return {};
}

const image::Bitmap* DocumentItems::pictureOfItem(std::size_t item) const {
    const auto* picture = std::get_if<PictureItem>(items_[item]);
    return picture ? picture->bitmap.get() : nullptr;
}

} // namespace lum::document
