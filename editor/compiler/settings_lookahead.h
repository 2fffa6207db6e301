#pragma once

#include "editor/document/item_source.h"

#include <cstddef>
#include <vector>

// Whether a pause, speed or font marker closes the open record before it is
// written: it does when, looking from the marker on, an output or clear
// effect marker, or the end of the document, comes before the next content
// (non-empty text, a picture or an information marker).
//
// Looking ahead item by item from every setting would make a long run of
// settings quadratic, so one pass from the last item back answers the
// question for every item at once.
namespace lum::compiler {

// What an item means to the look-ahead.
enum class LookaheadRole { Content, Boundary, Passed };

LookaheadRole lookaheadRole(const document::ItemSource& doc, std::size_t item);

class SettingsLookahead {
public:
    explicit SettingsLookahead(const document::ItemSource& doc);

    // True when a setting at `item` comes after the last content of its
    // record, so that the record is closed first.
    bool closesRecord(std::size_t item) const { return closes_[item]; }

private:
    std::vector<bool> closes_;
};

} // namespace lum::compiler
