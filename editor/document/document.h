#pragma once

#include "common/effectprogram/marker_kinds.h"
#include "editor/bmp/bitmap.h"
#include "editor/bmp/colour.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The source document: one message as the user composes it, an ordered run of
// items laid out in paragraphs, with its text and paragraph style tables.
// Paragraphs only group items for display; the compiler reads the items of
// all paragraphs as one run (see DocumentItems).
namespace lum::document {

using image::Colour;

struct TextStyle {
    std::string name;
    std::string font = "Times New Roman";
    int size = 14;
    Colour color = image::kRed;
    Colour background = image::kNoColour;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    bool standard = false;

    bool operator==(const TextStyle&) const = default;
};

enum class Align : std::uint8_t { Left, Center, Right, Justify };

struct ParagraphStyle {
    std::string name;
    Align align = Align::Left;

    bool operator==(const ParagraphStyle&) const = default;
};

// A run of characters (UTF-8) in one text style. May be empty.
struct TextItem {
    std::string text;
    int style = 0; // a number the table does not hold reads as style 0

    bool operator==(const TextItem&) const = default;
};

// An embedded drop-down list of one of the six marker kinds.
struct MarkerItem {
    effectprogram::MarkerKind kind = effectprogram::MarkerKind::Effect;
    int selected = 0; // -1: nothing selected
    std::vector<std::string> entries;
    int width = 0;

    // A marker as the editor inserts it: the kind's prefixed entries and width.
    static MarkerItem standard(effectprogram::MarkerKind kind, int selected);

    bool operator==(const MarkerItem&) const = default;
};

// One graphic: the stored file bytes and their format name. "bmp" and "png"
// are bitmaps, decoded when the item is made; anything else is kept as it
// stands and is not a bitmap.
struct PictureItem {
    std::string format;
    std::vector<std::uint8_t> data;
    std::optional<int> displayWidth;
    std::optional<int> displayHeight;
    std::shared_ptr<const image::Bitmap> bitmap; // null when not a bitmap

    // Decodes "bmp" and "png" data; throws image::ImageError when it cannot,
    // or when the picture has no pixels.
    static PictureItem fromFile(std::string format, std::vector<std::uint8_t> data);
    // A "bmp" picture holding the bitmap as a 4-bit BMP file.
    static PictureItem fromBitmap(const image::Bitmap& bitmap);

    // The bitmap follows from the data, so it takes no part in comparing.
    bool operator==(const PictureItem& o) const {
        return format == o.format && data == o.data && displayWidth == o.displayWidth &&
               displayHeight == o.displayHeight;
    }
};

// An embedded control of a class other than the six marker kinds.
struct ControlItem {
    std::string className;

    bool operator==(const ControlItem&) const = default;
};

// Any other item kind (line breaks and the like).
struct BreakItem {
    bool operator==(const BreakItem&) const = default;
};

// A text whose characters are given at check time: the value named `name`
// (see field_values.h). It compiles as a text item of its style holding the
// value.
struct FieldItem {
    std::string name; // a field name (isFieldName)
    int style = 0;    // as TextItem::style

    bool operator==(const FieldItem&) const = default;
};

using Item = std::variant<TextItem, MarkerItem, PictureItem, ControlItem, BreakItem, FieldItem>;

struct Paragraph {
    int style = 0;
    std::vector<Item> items;

    bool operator==(const Paragraph&) const = default;
};

struct Document {
    Colour background = image::kBlack;
    std::vector<TextStyle> textStyles = {normalTextStyle()};
    std::vector<ParagraphStyle> paragraphStyles = {{"Paragraph Style", Align::Left},
                                                   {"Centered", Align::Center}};
    std::vector<Paragraph> paragraphs;

    // Style 0 of every new document.
    static TextStyle normalTextStyle();

    // The style an item of style number n shows in: n itself, or style 0 when
    // the table does not hold n.
    const TextStyle& textStyle(int n) const;
    // The number of a style with these colours, added to the table when there
    // is none yet (the editor's colour commands work so).
    int textStyleFor(Colour color, Colour background);

    // Appends an item to the last paragraph, starting one if there is none.
    void append(Item item);
    void newParagraph(int style = 0) { paragraphs.push_back({style, {}}); }

    bool operator==(const Document&) const = default;
};

} // namespace lum::document
