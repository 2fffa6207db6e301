/*
 * Flattens the paragraphs into one run of items and answers questions about each by its index. The
 * constructor fills items_, texts_ and filled_ in step, and the accessors index them without a
 * range check. Item pointers refer into the document passed in, so it must outlive this object
 * with its items unmoved.
 */
#include "editor/document/document_items.h"

#include "common/encoding/cp1251.h"

namespace lum::document {

DocumentItems::DocumentItems(const Document& doc, const FieldValues& values) : doc_(doc) {
    for (const Paragraph& p : doc.paragraphs) {
        for (const Item& item : p.items) {
            items_.push_back(&item);
            const auto* text = std::get_if<TextItem>(&item);
            // Other kinds get an empty string, so that the indexes stay in step.
            texts_.push_back(text ? encoding::utf8ToCp1251(text->text) : std::string());
            bool filled = false;
            if (const auto* field = std::get_if<FieldItem>(&item)) {
                const auto value = values.find(field->name);
                filled = value != values.end();
                // A field used several times is converted once and shared by name.
                if (filled && !fieldTexts_.contains(field->name))
                    fieldTexts_.emplace(field->name, encoding::utf8ToCp1251(value->second));
            }
            filled_.push_back(filled);
        }
    }
}

ItemKind DocumentItems::itemKind(std::size_t item) const {
    const Item& i = *items_[item];
    // A filled field counts as text, so this test must come before the one for Field.
    if (std::holds_alternative<TextItem>(i) || filled_[item])
        return ItemKind::Text;
    if (std::holds_alternative<FieldItem>(i))
        return ItemKind::Field;
    if (std::holds_alternative<MarkerItem>(i) || std::holds_alternative<ControlItem>(i))
        return ItemKind::Control;
    if (std::holds_alternative<PictureItem>(i))
        return ItemKind::Picture;
    return ItemKind::Other;
}

std::string_view DocumentItems::itemText(std::size_t item) const {
    if (!filled_[item])
        return texts_[item];
    // filled_ is set only when the name has an entry in fieldTexts_, so find succeeds here.
    return fieldTexts_.find(std::get<FieldItem>(*items_[item]).name)->second;
}

int DocumentItems::itemStyle(std::size_t item) const {
    if (const auto* text = std::get_if<TextItem>(items_[item]))
        return text->style;
    if (const auto* field = std::get_if<FieldItem>(items_[item]))
        return field->style;
    return 0;
}

std::string_view DocumentItems::fieldName(std::size_t item) const {
    const auto* field = std::get_if<FieldItem>(items_[item]);
    // The name is given only while the field has no value; a filled one passes as plain text.
    return field && !filled_[item] ? std::string_view(field->name) : std::string_view();
}

StyleColours DocumentItems::styleColours(int style) const {
    // A style number outside the table gives the colours of style 0.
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
    // Null for items that are not pictures and also for pictures in a format that is not decoded.
    return picture ? picture->bitmap.get() : nullptr;
}

} // namespace lum::document
