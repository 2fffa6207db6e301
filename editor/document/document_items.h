#pragma once

#include "editor/document/document.h"
#include "editor/document/field_values.h"
#include "editor/document/item_source.h"

#include <string>
#include <vector>

namespace lum::document {

// The items of a Document as one run, with the texts converted to
// Windows-1251 once. A field with a value in `values` reads as the text item
// it compiles as: its style and the value, converted as typed text is; a
// field with none reads as a field. The document must outlive this view and
// stay unchanged while it is in use; the values are copied.
class DocumentItems final : public ItemSource {
public:
    explicit DocumentItems(const Document& doc, const FieldValues& values = {});

    std::size_t itemCount() const override { return items_.size(); }
    ItemKind itemKind(std::size_t item) const override;
    int itemStyle(std::size_t item) const override;
    std::string_view itemText(std::size_t item) const override;
    StyleColours styleColours(int style) const override;
    ControlOfItem controlOfItem(std::size_t item) const override;
    const image::Bitmap* pictureOfItem(std::size_t item) const override;
    std::string_view fieldName(std::size_t item) const override;

private:
    const Document& doc_;
    std::vector<const Item*> items_;
    std::vector<std::string> texts_; // Windows-1251, empty for other kinds and fields
    std::vector<bool> filled_;       // a field with a value
    // The values in Windows-1251, converted once each: a document may hold
    // a field many times over, and a value is long next to the item.
    FieldValues fieldTexts_;
};

} // namespace lum::document
