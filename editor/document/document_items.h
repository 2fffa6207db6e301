#pragma once

#include "editor/document/document.h"
#include "editor/document/item_source.h"

#include <string>
#include <vector>

namespace lum::document {

// The items of a Document as one run, with the texts converted to
// Windows-1251 once. The document must outlive this view and stay unchanged
// while it is in use.
class DocumentItems final : public ItemSource {
public:
    explicit DocumentItems(const Document& doc);

    std::size_t itemCount() const override { return items_.size(); }
    ItemKind itemKind(std::size_t item) const override;
    int itemStyle(std::size_t item) const override;
    std::string_view itemText(std::size_t item) const override { return texts_[item]; }
    StyleColours styleColours(int style) const override;
    ControlOfItem controlOfItem(std::size_t item) const override;
    const image::Bitmap* pictureOfItem(std::size_t item) const override;

private:
    const Document& doc_;
    std::vector<const Item*> items_;
    std::vector<std::string> texts_; // Windows-1251, empty for other kinds
};

} // namespace lum::document
