#pragma once

#include "common/effectprogram/marker_kinds.h"
#include "editor/bmp/bitmap.h"
#include "editor/bmp/colour.h"

#include <cstddef>
#include <optional>
#include <string_view>

// What the compiler reads of a source document, item by item. The editor
// provides it over the document it shows; DocumentItems provides it over a
// Document held in memory. Items are numbered 0 to itemCount() - 1 across all
// paragraphs.
namespace lum::document {

// A field whose value is known reads as the text item it compiles as; only a
// field with no value reads as a field.
enum class ItemKind : std::uint8_t { Text, Control, Picture, Other, Field };

struct StyleColours {
    image::Colour text;
    image::Colour background; // image::kNoColour: no background
};

struct ControlOfItem {
    std::string_view className;
    std::optional<effectprogram::MarkerKind> marker; // set for the six marker classes
    int selected = -1;                               // markers only; -1: nothing selected
};

class ItemSource {
public:
    virtual ~ItemSource() = default;

    virtual std::size_t itemCount() const = 0;
    virtual ItemKind itemKind(std::size_t item) const = 0;
    // Text items (and fields): the text style number and the characters in
    // Windows-1251.
    virtual int itemStyle(std::size_t item) const = 0;
    virtual std::string_view itemText(std::size_t item) const = 0;
    virtual StyleColours styleColours(int style) const = 0;
    // Control items.
    virtual ControlOfItem controlOfItem(std::size_t item) const = 0;
    // Picture items: the bitmap, or null when the graphic is not a bitmap.
    virtual const image::Bitmap* pictureOfItem(std::size_t item) const = 0;
    // Field items with no value: the field's name.
    virtual std::string_view fieldName(std::size_t) const { return {}; }
};

} // namespace lum::document
