#pragma once

#include "editor/compiler/compiler.h"
#include "editor/document/document.h"
#include "editor/document/item_source.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Playing a message from one of its paragraphs: the program of the items
// from there to the end, with the settings that the items before put in
// force, so that it plays as the whole message plays from that point on.
namespace lum::compiler {

// What the items before `first` leave in force there.
struct SettingsInForce {
    // Markers before `first`, in document order, that a walk from `first`
    // reads again first: the last font and speed markers; the output effect
    // whose record the items from `first` continue; and every marker but a
    // pause after the last content (text, picture, information) before
    // `first`: the settings, clear effects and output effects still to act
    // on what follows.
    std::vector<std::size_t> markers;
    // The colour code of the last text before `first`, in which information
    // items are shown until the next text.
    std::uint8_t colour = effectprogram::COLOR_NORMAL;

    bool operator==(const SettingsInForce&) const = default;
};

SettingsInForce settingsInForce(const document::ItemSource& doc, std::size_t first);

// The number of the first item of paragraph `paragraph` among the items of
// the whole document (DocumentItems numbering); the item count past the last.
std::size_t firstItemOfParagraph(const document::Document& doc, std::size_t paragraph);

// The items a walk from `first` reads: the markers in force, then every item
// from `first` to the end. `doc` must outlive the view.
class ItemsFrom final : public document::ItemSource {
public:
    ItemsFrom(const document::ItemSource& doc, std::size_t first);

    // The item of the whole document that item `item` of the view is.
    std::size_t documentItem(std::size_t item) const {
        return item < prefix_.size() ? prefix_[item] : first_ + (item - prefix_.size());
    }
    std::uint8_t colourInForce() const { return colour_; }

    std::size_t itemCount() const override;
    document::ItemKind itemKind(std::size_t item) const override {
        return doc_.itemKind(documentItem(item));
    }
    int itemStyle(std::size_t item) const override { return doc_.itemStyle(documentItem(item)); }
    std::string_view itemText(std::size_t item) const override {
        return doc_.itemText(documentItem(item));
    }
    document::StyleColours styleColours(int style) const override {
        return doc_.styleColours(style);
    }
    document::ControlOfItem controlOfItem(std::size_t item) const override {
        return doc_.controlOfItem(documentItem(item));
    }
    const image::Bitmap* pictureOfItem(std::size_t item) const override {
        return doc_.pictureOfItem(documentItem(item));
    }
    std::string_view fieldName(std::size_t item) const override {
        return doc_.fieldName(documentItem(item));
    }

private:
    const document::ItemSource& doc_;
    std::size_t first_;
    std::vector<std::size_t> prefix_;
    std::uint8_t colour_;
};

// Checks the items from `first` to the end with the settings in force there,
// through `host` (a MemoryHost keeps the program in memory). The faulty item
// of a failed check is numbered in the whole document.
CheckResult compileFrom(const document::ItemSource& doc, std::size_t first, CompilerHost& host);

} // namespace lum::compiler
